// The last-read marker (see line_marker.h): its settings and picture, the
// placing after prints and from the marker key, the jump to the marker and
// back, and the drawing of the dedicated marker line.
#include "frame/line_marker.h"

#include "chrome/chrome_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/error_sound.h"
#include "foundation/file_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "frame/colours.h"
#include "frame/frame_standins.h"
#include "frame/frame_window.h"
#include "frame/line_printer.h"
#include "frame/rewrap.h"
#include "frame/window_list.h"

#include <cstdlib>

// Keeps a last-read marker for each window, either an ordinary line the record points to or a
// separate line inserted into its buffer, as markerMode says. PlaceLineMarker sets, moves or
// converts the marker; JumpToLineMarker scrolls to it and calls PlaceLineMarker to change its
// form; DrawLineMarker paints the band. The record holds bare pointers into its line list, so code
// that removes a line must call ForgetMarkerLine, and the pointers are looked up in the list
// before they are followed. The settings and the picture are shared by all windows, and a changed
// picture path takes effect through ApplyLineMarkerStyle.
int LineMarkerOn = 1;
int LineMarkerWidth = kDefaultMarkerWidth;
int LineMarkerColour = kDefaultMarkerColour;
int LineMarkerStyle = 0;
char LineMarkerPicture[260];
HBITMAP LineMarkerBitmap = nullptr;

// ---- settings ----

void LoadLineMarkerSettings()
{
    char value[kValueBuffer];
    IniReadString(kSectionMarker, kKeyMarkerOn, kWordOn, value, sizeof value, nullptr);
    // A missing entry reads as on, but an entry that is present and empty counts as off.
    LineMarkerOn = value[0] && CompareListText(value, kWordOff) != 0;
    IniReadString(kSectionMarker, kKeyMarkerWidth, "", value, sizeof value, nullptr);
    LineMarkerWidth = value[0] ? atoi(value) : kDefaultMarkerWidth;
    // Text that is no number reads as 0 and so falls back to the default width. For the colour
    // below, 0 is a valid index and stays.
    if (LineMarkerWidth < 1 || LineMarkerWidth > kMaxMarkerWidth) LineMarkerWidth = kDefaultMarkerWidth;
    IniReadString(kSectionMarker, kKeyMarkerColour, "", value, sizeof value, nullptr);
    LineMarkerColour = value[0] ? atoi(value) : kDefaultMarkerColour;
    if (LineMarkerColour < 0 || LineMarkerColour > 15) LineMarkerColour = kDefaultMarkerColour;
    IniReadString(kSectionMarker, kKeyMarkerStyle, "", value, sizeof value, nullptr);
    LineMarkerStyle = atoi(value) == 1 ? 1 : 0;
    IniReadString(kSectionMarker, kKeyMarkerPicture, "", value, sizeof value, nullptr);
    CopyText(LineMarkerPicture, value);
    if (LineMarkerPicture[0]) {
        char full[kPathBuffer];
        CopyText(full, LineMarkerPicture);
        ExpandProgramPath(full);
        // A picture that is not found is forgotten in memory too, so the next save writes an empty
        // name.
        if (!PathExists(full, 1)) LineMarkerPicture[0] = 0;
    }
    ApplyLineMarkerStyle();
}

void SaveLineMarkerSettings()
{
    char value[kPathBuffer];
    IniWriteString(kSectionMarker, kKeyMarkerOn, LineMarkerOn ? kWordOn : kWordOff, nullptr);
    FormatText(value, sizeof value, "%d", LineMarkerWidth);
    IniWriteString(kSectionMarker, kKeyMarkerWidth, value, nullptr);
    FormatText(value, sizeof value, "%d", LineMarkerColour);
    IniWriteString(kSectionMarker, kKeyMarkerColour, value, nullptr);
    FormatText(value, sizeof value, "%d", LineMarkerStyle);
    IniWriteString(kSectionMarker, kKeyMarkerStyle, value, nullptr);
    CopyText(value, LineMarkerPicture);
    IniWriteString(kSectionMarker, kKeyMarkerPicture, PathRelativeToProgramDir(value), nullptr);
}

void ApplyLineMarkerStyle()
{
    // The old bitmap is released first and the handle cleared, so with no picture set
    // DrawLineMarker falls back to the plain colour band.
    if (LineMarkerBitmap) DeleteObject(LineMarkerBitmap);
    LineMarkerBitmap = nullptr;
    if (!LineMarkerPicture[0]) return;
    char file[kPathBuffer];
    CopyText(file, LineMarkerPicture);
    ExpandProgramPath(file);
    HPALETTE palette = nullptr;
    LoadPictureFile(file, nullptr, &LineMarkerBitmap, &palette);
    // Only the bitmap is kept; a palette delivered with it belongs to this function and would
    // otherwise leak.
    if (palette) DeleteObject(palette);
}

// ---- lines ----

int WindowLineIndex(const WindowRecord *record, const StringListNode *line)
{
    // The line is only compared, never followed, so a pointer to a line that has already gone
    // gives -1 and does no harm. The search takes time in proportion to the buffer.
    if (!record || !line) return -1;
    int i = 0;
    for (const StringListNode *p = record->lineList; p; p = p->next, ++i)
        if (p == line) return i;
    return -1;
}

// A null line drops both pointers, as is needed when the whole buffer goes. It must run before the
// node is freed, or the pointers would be left hanging.
void ForgetMarkerLine(WindowRecord *record, StringListNode *line)
{
    if (!record) return;
    if (!line || record->markerLine == line) record->markerLine = nullptr;
    if (!line || record->markerJumpBack == line) record->markerJumpBack = nullptr;
}

namespace {

// The line at index i (0 = oldest), or null.
StringListNode *LineAt(const WindowRecord *record, int i)
{
    StringListNode *p = record->lineList;
    for (; p && i > 0; --i) p = p->next;
    // A negative index skips the loop and fails this test, and an index past the end leaves p
    // null, so both give null.
    return i == 0 ? p : nullptr;
}

// Removes one line from the buffer, clearing marker pointers to it.
void RemoveLine(WindowRecord *record, StringListNode *line)
{
    ForgetMarkerLine(record, line);
    record->lineList = ListRemoveNode(record->lineList, line);
    --record->lineCount;
    // The count is set afresh when the list is empty or the count has gone below zero, so it
    // cannot stay negative.
    if (!record->lineList || record->lineCount < 0) record->lineCount = record->lineList ? ListCount(record->lineList) : 0;
}

// A new dedicated marker line inserted before line.
StringListNode *InsertMarkerLine(WindowRecord *record, StringListNode *before)
{
    StringListNode *lone = nullptr;
    // The node is built in a list of its own and spliced in once its fields are set, so running
    // out of memory leaves the buffer untouched.
    StringListNode *node = ListAddNode(lone, kMarkerLineText, 0, LineMarkerColour);
    if (!node) return nullptr;
    // Serial, right edge and character unit come from the line the marker will precede, so before
    // must not be null.
    node->words1[LINE_SERIAL] = before->words1[LINE_SERIAL] + kMarkerSerialOffset;
    node->words1[LINE_WRAP_WIDTH] = 0;
    node->words1[LINE_RIGHT_EDGE] = before->words1[LINE_RIGHT_EDGE];
    node->words1[LINE_CHAR_UNIT] = before->words1[LINE_CHAR_UNIT];
    WindowLineFlagOf(node) = LINE_MARKER;
    record->lineList = ListSplice(record->lineList, before, node);
    ++record->lineCount;
    return node;
}

// Must be asked before lines are added or removed and the scroll bar is updated, since the answer
// decides whether the view follows the end.
bool ViewAtEnd(const WindowRecord *record) { return record->scrollPosition == record->lastScrollPosition; }

// The user is looking at the window.
bool WindowBeingRead(const WindowRecord *record)
{
    // The program must be active and the window the active child, visible and not minimised;
    // failing any of these, new lines count as unread.
    HWND w = record->window;
    return AppActiveWindow && w && IsWindowVisible(w) && !IsIconic(w) && w == ActiveChild;
}

void Repaint(WindowRecord *record)
{
    if (!record->window) return;
    InvalidateRect(record->window, nullptr, FALSE);
    UpdateWindow(record->window);
}

// Sets the field the painting works from and moves the scroll bar's thumb, but repaints nothing;
// the caller does that.
void SetScrollPosition(WindowRecord *record, int position)
{
    record->scrollPosition = position;
    if (record->scrollBar) SetScrollPos(record->scrollBar, SB_CTL, position, TRUE);
}

// Scrolls the view's bottom line to target in steps of half the distance
// left, repainting each step.
void ScrollInSteps(WindowRecord *record, int target)
{
    int position = record->scrollPosition;
    while (position != target) {
        int step = (target - position) / 2;
        // Halving a distance of 1 gives 0, which would loop for ever, so the last step is forced.
        // From 100 to 110 the view passes 105, 107, 108 and 109.
        if (step == 0) step = target > position ? 1 : -1;
        position += step;
        SetScrollPosition(record, position);
        Repaint(record);
    }
}

} // namespace

// Mode 0 sets the marker at the newest line; mode 1 puts the existing marker back at its place in
// the form markerMode now asks for. In both, the old marker is taken away first, so a window never
// holds two.
void PlaceLineMarker(WindowRecord *record, int mode)
{
    if (!record) return;
    if (record->type != WT_STATUS && record->type != WT_CHANNEL && record->type != WT_PRIVATE &&
        record->type != WT_CUSTOM) {
        record->markerLine = nullptr;
        record->markerSeen = 0;
        return;
    }
    if (record->markerMode == 2) return;
    // A marker not yet seen stays at the first unread line, however many lines follow, and a
    // window being read needs none.
    if (mode == 0 && ((record->markerLine && !record->markerSeen) || WindowBeingRead(record))) return;

    // Take the old marker away; remember where it was.
    StringListNode *remembered = nullptr;
    StringListNode *old = record->markerLine;
    record->markerLine = nullptr;
    if (old && record->lineList) {
        StringListNode *found = nullptr;
        // The search runs from the newest line backwards, where the marker is likelier to be, and
        // proves that the pointer is still in the list before its node is read.
        for (StringListNode *p = record->lineList->prev;; p = p->prev) {
            if (p == old) {
                found = p;
                break;
            }
            // The head's prev is the tail, so the loop must stop once the head has been tested or
            // it would go round for ever.
            if (p == record->lineList) break;
        }
        if (found && WindowLineFlagOf(found) == LINE_MARKER) {
            // An inserted marker line is about to be freed, so its place is remembered as the line
            // after it. An ordinary line stays and is itself the place.
            remembered = found->next;
            // The head has no line before it; its prev would wrongly give the newest line.
            StringListNode *before = found == record->lineList ? nullptr : found->prev;
            RemoveLine(record, found);
            // The marker no longer keeps two separators apart.
            if (before && remembered && IsSeparatorText(before->text) && IsSeparatorText(remembered->text))
                RemoveLine(record, before);
        } else if (found) {
            remembered = found;
        }
        if (mode == 1) UpdateWindowScrollBar(record, ViewAtEnd(record) ? 1 : 0);
    }

    // Mode 1 only restores, so without a remembered place it leaves the window with no marker.
    if (!record->lineList || (mode == 1 && !remembered)) return;
    StringListNode *at = (mode == 1 && remembered) ? remembered : record->lineList->prev;
    // Any markerMode but 0 inserts a separate line before the chosen one; with 0 the chosen line
    // itself serves as the marker.
    if (record->markerMode) {
        bool atEnd = ViewAtEnd(record);
        record->markerLine = InsertMarkerLine(record, at);
        if (mode == 1) UpdateWindowScrollBar(record, atEnd ? 1 : 0);
    } else {
        record->markerLine = at;
    }
    // Counts as unseen again, which keeps mode 0 from moving it with the next print.
    record->markerSeen = 0;
}

int JumpToLineMarker(HWND window)
{
    WindowRecord *record = FindWindowRecord(window);
    if (!record || !record->lineList || !record->markerLine) {
        if (record) record->markerLine = nullptr;
        PlayErrorSound(0);
        return 0;
    }
    // Every line cut for another width or font is re-wrapped first, so that
    // the positions are final.
    RewrapStaleLines(record);
    RECT area;
    GetWindowClientRect(window, &area, 0);
    int marker = WindowLineIndex(record, record->markerLine);
    if (marker < 0) {
        // The marker's line went away meanwhile.
        record->markerLine = nullptr;
        PlayErrorSound(0);
        return 0;
    }
    // Scroll positions are indexes of the view's bottom line, so they compare directly with
    // WindowLineIndex.
    const int bottom = record->scrollPosition;
    const int lastIndex = record->lineCount - 1;
    int jumpBack = WindowLineIndex(record, record->markerJumpBack);
    // The place to return to is dropped when its line has gone or lies above the present bottom
    // line, as there is then no way back down to it.
    if (jumpBack < 0 || jumpBack < bottom) {
        record->markerJumpBack = nullptr;
        jumpBack = -1;
    }
    int rows = (area.bottom - area.top) / WindowRowHeight(record);
    if (rows < 1) rows = 1;
    const bool onScreen = marker < bottom && marker > bottom - rows;
    const bool backAndForth = LineMarkerStyle == 1 && record->markerJumpBack;

    if (!onScreen && !backAndForth) {
        int target = marker + rows / 2;
        if (target > lastIndex) target = lastIndex;
        if (target != bottom) {
            // An earlier return place is kept, so repeated jumps still lead back to where the
            // first one began.
            if (!record->markerJumpBack) record->markerJumpBack = LineAt(record, bottom);
            ScrollInSteps(record, target);
            // A marker that is an ordinary line is hard to spot after the jump, so it becomes a
            // separate line, inserted before that line.
            if (record->markerMode == 0) {
                record->markerMode = 1;
                PlaceLineMarker(record, 1);
            }
            UpdateWindowScrollBar(record, 0);
            Repaint(record);
            return 1;
        }
    }
    if (backAndForth) {
        int back = WindowLineIndex(record, record->markerJumpBack);
        // If the remembered line is the last one, the window's own end position is used, so that
        // ViewAtEnd holds again.
        if (back >= lastIndex) back = record->lastScrollPosition;
        if (back >= 0) SetScrollPosition(record, back);
        record->markerJumpBack = nullptr;
    } else {
        // With no scrolling to do, the call switches the marker between separate line and ordinary
        // line at the same place.
        record->markerMode = record->markerMode ? 0 : 1;
        PlaceLineMarker(record, 1);
    }
    UpdateWindowScrollBar(record, 0);
    Repaint(record);
    return 1;
}

// ---- drawing ----

int LineMarkerBandHeight(int lineHeight)
{
    // At least one pixel stays free above and below where the line allows: a width of 20 in a line
    // of 16 gives 14. A line of 2 would give 0, so 1 is the least.
    int band = LineMarkerWidth;
    if (band > lineHeight - 2) band = lineHeight - 2;
    return band < 1 ? 1 : band;
}

void DrawLineMarker(WindowRecord *record, HDC dc, const RECT *line, int xOrigin, int paintMode)
{
    if (!record || !dc || !line) return;
    const int height = line->bottom - line->top;
    const int lineHeight = record->lineHeight > 0 ? record->lineHeight : height;
    const int band = LineMarkerBandHeight(lineHeight);
    RECT bandRect = *line;
    // Centres the band, an odd pixel going below: height 16 and band 3 leave 6 above and 7 below.
    bandRect.top = line->top + (height - band) / 2;
    bandRect.bottom = bandRect.top + band;
    if (paintMode != TRANSPARENT) {
        HBRUSH background = CreateSolidBrush(PaletteColour(BackgroundColour));
        // The full fill is asked for once and then cleared. Otherwise only the strips around the
        // band are filled, so the band is not blanked before it is painted, which would flicker.
        if (record->markerFullFill) {
            FillRect(dc, line, background);
            record->markerFullFill = 0;
        } else {
            RECT above = *line, below = *line;
            above.bottom = bandRect.top;
            below.top = bandRect.bottom;
            if (above.bottom > above.top) FillRect(dc, &above, background);
            if (below.bottom > below.top) FillRect(dc, &below, background);
        }
        DeleteObject(background);
    }
    bool drawn = false;
    if (LineMarkerBitmap) {
        BITMAP info;
        HDC memory = CreateCompatibleDC(dc);
        if (memory && GetObjectA(LineMarkerBitmap, sizeof info, &info) && info.bmWidth > 0 && info.bmHeight > 0) {
            HGDIOBJ old = SelectObject(memory, LineMarkerBitmap);
            const int rows = band < info.bmHeight ? band : info.bmHeight;
            drawn = true;
            for (int x = xOrigin; x < bandRect.right && drawn; x += info.bmWidth) {
                int w = bandRect.right - x < info.bmWidth ? bandRect.right - x : info.bmWidth;
                drawn = TransparentBlit(memory, 0, 0, w, rows, dc, x, bandRect.top, w, rows, RGB(255, 0, 255)) != 0;
            }
            // The bitmap must be out of the device context before ApplyLineMarkerStyle can delete
            // it.
            SelectObject(memory, old);
        }
        if (memory) DeleteDC(memory);
    }
    if (!drawn) {
        // Without a usable picture the band is filled in the marker colour, so the marker always
        // shows.
        HBRUSH brush = CreateSolidBrush(PaletteColour(LineMarkerColour));
        FillRect(dc, &bandRect, brush);
        DeleteObject(brush);
    }
}
