// Painting of a window's text buffer (see text_painting.h). The layout runs
// from the bottom line of the view upwards: each display line takes the
// line step S, and with the gap mode a change of serial (a new logical line)
// adds L / 3. Lines that come into view cut for another width or font are
// re-wrapped first and the layout starts again. Drawing then goes down from
// the first visible line, one ExtTextOut per run of equal attributes; in
// opaque mode every pixel of the text area is drawn, so nothing stale stays.
#include "frame/text_painting.h"

#include <cstring>

#include "chrome/chrome_standins.h"
#include "dcc/dcc_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/option_vectors.h"
#include "foundation/string_list.h"
#include "foundation/text_utils.h"
#include "frame/colours.h"
#include "frame/frame_standins.h"
#include "frame/frame_window.h"
#include "frame/line_marker.h"
#include "frame/line_printer.h"
#include "frame/rewrap.h"
#include "frame/window_list.h"
#include "frame/window_record.h"
#include "irc/irc_standins.h"

int PaintingFlag = 0;

LineMetrics TextLineMetrics(const WindowRecord *record)
{
    LineMetrics m;
    m.lineHeight = record->lineHeight > 0 ? record->lineHeight : 1;
    const int global = OptionSetting(OPT_LINE_SPACING);
    const bool dbl = record->lineSpacing == 1 || (record->lineSpacing == 2 && global == 1);
    const bool gap = record->lineSpacing == 3 || (record->lineSpacing == 2 && global == 2);
    m.step = dbl ? 2 * m.lineHeight - 1 : m.lineHeight;
    m.row = dbl ? m.step - (m.lineHeight - 1) : m.step;
    m.gap = gap ? m.lineHeight / 3 : 0;
    return m;
}

namespace {

constexpr int kMaxRewrapPasses = 2000; // a guard: each pass settles one logical line

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    if (right <= left || bottom <= top) return;
    RECT box = {left, top, right, bottom};
    COLORREF old = SetBkColor(dc, colour);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &box, "", 0, nullptr);
    SetBkColor(dc, old);
}

// The bottom line of the view: the newest line, moved up by as many lines
// as the view is scrolled back, at most to the oldest.
StringListNode *BottomLine(const WindowRecord *r)
{
    StringListNode *line = r->lineList->prev;
    int back = r->lastScrollPosition - r->scrollPosition;
    while (back-- > 0 && line != r->lineList) line = line->prev;
    return line;
}

// The attributes of the text being drawn, reset at every logical line.
struct RunState {
    bool bold = false, underline = false, reverse = false;
    int foreground = 0, background = 0; // palette numbers
};

// Draws the display lines of one paint.
class LineDrawer {
public:
    LineDrawer(WindowRecord *r, HDC dc, int xOrigin, int xRight, bool transparent)
        : r_(r), dc_(dc), x0_(xOrigin), xRight_(xRight), transparent_(transparent)
    {
        windowFont_ = r->font;
        oldFont_ = windowFont_ ? SelectObject(dc, windowFont_) : nullptr;
        overhang_ = GetFontOverhang(dc);
        if (windowFont_) GetObjectA(windowFont_, sizeof windowLogFont_, &windowLogFont_);
    }
    ~LineDrawer()
    {
        if (oldFont_) SelectObject(dc_, oldFont_);
        if (tempFont_) DeleteObject(tempFont_);
    }

    // A new logical line starts: plain attributes in the line's colour on
    // the scheme background, the window font.
    void Reset(const StringListNode *line)
    {
        state_ = RunState();
        state_.foreground = line->value;
        state_.background = BackgroundColour;
        ApplyFont();
    }

    void DrawText(const StringListNode *line, int top, int row)
    {
        top_ = top;
        bottom_ = top + row;
        x_ = x0_ + 2;
        const unsigned char *t = (const unsigned char *)(line->text ? line->text : "");
        const bool tabs = r_->type == WT_CUSTOM;
        int run = 0;
        int i = 0;
        while (t[i]) {
            unsigned char c = t[i];
            if (DoubleByteTextOption && t[i + 1] && IsDBCSLeadByte(c)) {
                i += 2;
                continue;
            }
            if (c != kCodeBold && c != kCodeUnderline && c != kCodeReverse && c != kCodePlain && c != kCodeColour &&
                !(tabs && c == '\t')) {
                ++i;
                continue;
            }
            DrawRun((const char *)t + run, i - run);
            if (c == '\t') {
                int n = 0;
                while (t[i] == '\t') ++n, ++i;
                DrawTabs(n);
                run = i;
                continue;
            }
            ++i;
            switch (c) {
            case kCodeBold:
                state_.bold = !state_.bold;
                ApplyFont();
                break;
            case kCodeUnderline:
                state_.underline = !state_.underline;
                ApplyFont();
                break;
            case kCodeReverse: state_.reverse = !state_.reverse; break;
            case kCodePlain: Reset(line); break;
            case kCodeColour:
                i += ParseColourCode((const char *)t + i - 1, &state_.foreground, &state_.background, line->value,
                                     BackgroundColour);
                break;
            }
            run = i;
        }
        DrawRun((const char *)t + run, i - run);
    }

    // The rest of the line after the text (from the x reached to the right
    // edge), in opaque mode.
    int TextEnd() const { return x_ < xRight_ ? x_ : xRight_; }

private:
    COLORREF TextColour() const
    {
        return state_.reverse ? PaletteColour(BackgroundColour) : PaletteColour(state_.foreground);
    }
    COLORREF BackColour() const
    {
        return state_.reverse ? PaletteColour(NormalColour) : PaletteColour(state_.background);
    }
    // Runs paint their background in opaque mode; over a background picture
    // only reversed runs and runs with a background colour of their own do.
    bool Opaque() const { return !transparent_ || state_.reverse || state_.background != BackgroundColour; }

    void DrawRun(const char *s, int n)
    {
        if (n <= 0 || x_ >= xRight_) return;
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc_, s, n, &size);
        RECT box = {x_, top_, x_ + size.cx < xRight_ ? x_ + size.cx : xRight_, bottom_};
        SetTextColor(dc_, TextColour());
        SetBkColor(dc_, BackColour());
        ExtTextOutA(dc_, x_, top_, ETO_CLIPPED | (Opaque() ? ETO_OPAQUE : 0), &box, s, n, nullptr);
        x_ += size.cx - overhang_;
    }

    // n tabs: on to the n-th next tab stop, the gap in the background (and
    // underlined while underline is on).
    void DrawTabs(int n)
    {
        int to = x_;
        for (int k = 0; k < n; k++) to = NextTabStop(r_, x0_ + 2, to);
        int end = to < xRight_ ? to : xRight_;
        if (Opaque()) Fill(dc_, x_, top_, end, bottom_, BackColour());
        if (state_.underline && end > x_) {
            HPEN pen = CreatePen(PS_SOLID, 1, TextColour());
            HGDIOBJ old = SelectObject(dc_, pen);
            MoveToEx(dc_, x_, bottom_ - 2, nullptr);
            LineTo(dc_, end, bottom_ - 2);
            SelectObject(dc_, old);
            DeleteObject(pen);
        }
        x_ = to;
    }

    // The font of the bold and underline state: the window font, or one
    // made from it (weight 400 for a font heavier than 400, else 700 when
    // bold; underlined); the window font when it cannot be made.
    void ApplyFont()
    {
        HFONT font = windowFont_;
        HFONT made = nullptr;
        if ((state_.bold || state_.underline) && windowFont_) {
            LOGFONTA lf = windowLogFont_;
            if (state_.bold) lf.lfWeight = windowLogFont_.lfWeight > 400 ? 400 : 700;
            lf.lfUnderline = state_.underline ? TRUE : FALSE;
            made = CreateFontIndirectA(&lf);
            if (made) font = made;
        }
        if (font) SelectObject(dc_, font);
        if (tempFont_) DeleteObject(tempFont_);
        tempFont_ = made;
        overhang_ = GetFontOverhang(dc_);
    }

    WindowRecord *r_;
    HDC dc_;
    int x0_, xRight_;
    bool transparent_;
    HFONT windowFont_;
    LOGFONTA windowLogFont_ = {};
    HGDIOBJ oldFont_ = nullptr;
    HFONT tempFont_ = nullptr;
    int overhang_ = 0;
    RunState state_;
    int x_ = 0, top_ = 0, bottom_ = 0;
};

// Types whose lines painting re-wraps.
bool RewrapsLines(const WindowRecord *r)
{
    return r->type == WT_STATUS || r->type == WT_CHANNEL || r->type == WT_PRIVATE || r->type == WT_CUSTOM;
}

// Re-wraps the first stale line of the view (walking up from the bottom
// line while lines are visible); true when one was re-wrapped.
bool RewrapOneVisibleLine(WindowRecord *r, HDC dc, int left, int right, int bottom, const LineMetrics &m)
{
    StringListNode *line = BottomLine(r);
    int y = bottom - m.step - 1;
    for (;;) {
        if (LineNeedsRewrap(r, line, right)) {
            RewrapLogicalLine(dc, r, line, right, left);
            return true;
        }
        if (line == r->lineList) return false;
        StringListNode *up = line->prev;
        y -= m.step;
        if (m.gap && !SameLogicalLine(up, line)) y -= m.gap;
        if (y < -m.step) return false;
        line = up;
    }
}

// The first line to draw and its top, walking up from the bottom line.
StringListNode *FirstVisibleLine(WindowRecord *r, int bottom, const LineMetrics &m, int *top)
{
    StringListNode *line = BottomLine(r);
    int y = bottom - m.step - 1;
    while (line != r->lineList) {
        StringListNode *up = line->prev;
        int next = y - m.step - (m.gap && !SameLogicalLine(up, line) ? m.gap : 0);
        if (next < -m.step) break;
        y = next;
        line = up;
    }
    *top = y;
    return line;
}

// Step 1: windows that do not show a text buffer.
bool PaintsElsewhere(WindowRecord *r)
{
    switch (r->type) {
    case WT_TRANSFER:
        if (r->subtype == WS_SEND) UpdateDccSendWindow(r, 1, 1, 1, 1, nullptr);
        else UpdateDccGetWindow(r, 1, 1, 1, 1, nullptr);
        return true;
    case WT_CHANNEL_LIST: return true;
    case WT_LINKS: return LinksAsList != 0;
    case WT_CUSTOM:
        if (r->subtype == WS_CUSTOM_LIST) return true;
        if (r->pictureFlag) {
            RepaintPictureWindow(r);
            return true;
        }
        return false;
    default: return false;
    }
}

// Another maximised MDI child covers the window.
bool HiddenBehindMaximised(HWND window)
{
    if (!IsMdiChild(window) || !MdiClient) return false;
    BOOL maximised = FALSE;
    HWND top = (HWND)SendMessageA(MdiClient, WM_MDIGETACTIVE, 0, (LPARAM)&maximised);
    return maximised && top && top != window;
}

} // namespace

void PaintTextWindow(WindowRecord *record, HDC dc, int left, int top, int right, int bottom)
{
    if (!record || !dc) return;
    WindowRecord *r = record;
    if (PaintsElsewhere(r)) return;
    HWND window = r->window;
    if (!window || IsIconic(window) || !IsWindowVisible(window) || HiddenBehindMaximised(window)) return;
    if (PaintingFlag) return;
    PaintingFlag = 1;
    if (HotSpotWindow && HotSpotWindow == window) UpdateHotSpotCursor(1);

    // The target: a memory bitmap with a background picture or a selection.
    const int width = right - left;
    const bool selection = SelectionWindow && SelectionWindow == window;
    HDC target = dc;
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    bool transparent = false;
    int x0 = left, xRight = right;
    const COLORREF background = PaletteColour(BackgroundColour);
    if ((r->backgroundBitmap || selection) && width > 0 && bottom > 0) {
        memory = CreateCompatibleDC(dc);
        bitmap = memory ? CreateCompatibleBitmap(dc, width, bottom) : nullptr;
        if (memory && bitmap) {
            oldBitmap = SelectObject(memory, bitmap);
            target = memory;
            x0 = 0;
            xRight = width;
            bool copied = false;
            if (r->backgroundBitmap) {
                HDC picture = CreateCompatibleDC(dc);
                if (picture) {
                    HGDIOBJ old = SelectObject(picture, r->backgroundBitmap);
                    copied = BitBlt(memory, 0, 0, width, bottom, picture, left, 0, SRCCOPY) != 0;
                    SelectObject(picture, old);
                    DeleteDC(picture);
                }
            }
            if (copied) transparent = true;
            else Fill(memory, 0, 0, width, bottom, background);
        } else {
            if (memory) DeleteDC(memory);
            memory = nullptr;
            bitmap = nullptr;
        }
    }

    // A member list on the left gets a black line along its edge.
    if (r->type == WT_CHANNEL && r->sideListPosition == 1) {
        Fill(target, x0, 0, x0 + 1, bottom, RGB(0, 0, 0));
        x0 += 1;
    }

    const LineMetrics m = TextLineMetrics(r);
    int oldMode = SetBkMode(target, TRANSPARENT);
    if (r->lineList) {
        // Re-wrap what will be seen, one logical line at a time.
        if (!selection && RewrapsLines(r)) {
            const bool atEnd = r->scrollPosition == r->lastScrollPosition;
            for (int pass = 0; pass < kMaxRewrapPasses && RewrapOneVisibleLine(r, dc, left, right, bottom, m); pass++)
                UpdateWindowScrollBar(r, atEnd ? 1 : 0);
        }

        int y;
        StringListNode *line = FirstVisibleLine(r, bottom, m, &y);
        {
            LineDrawer drawer(r, target, x0, xRight, transparent);
            if (!transparent) {
                if (y > 0) Fill(target, x0, 0, xRight, y, background);
                Fill(target, x0, bottom - 1, xRight, bottom, background);
            }
            const bool looking = AppActiveWindow && IsWindowVisible(window) && !IsIconic(window) &&
                                 ActiveChild == window;
            const StringListNode *previous = nullptr;
            for (; line; line = line->next) {
                if (!SameLogicalLine(previous, line)) drawer.Reset(line);
                previous = line;
                if (WindowLineFlagOf(line) == LINE_MARKER) {
                    RECT box = {x0, y, xRight, y + m.row};
                    DrawLineMarker(r, target, &box, x0, transparent ? TRANSPARENT : OPAQUE);
                } else {
                    drawer.DrawText(line, y, m.row);
                    if (!transparent) {
                        Fill(target, drawer.TextEnd(), y, xRight, y + m.row, background);
                        Fill(target, x0, y, x0 + 2, y + m.row, background);
                    }
                }
                if (!transparent) Fill(target, x0, y + m.row, xRight, y + m.step, background);
                if (line == r->markerLine && looking) r->markerSeen = 1;
                if (line == r->markerJumpBack) r->markerJumpBack = nullptr;
                y += m.step;
                if (m.gap && line->next && !SameLogicalLine(line, line->next)) {
                    if (!transparent) Fill(target, x0, y, xRight, y + m.gap, background);
                    y += m.gap;
                }
                if (y > bottom - m.lineHeight - 1) break;
            }
        }
    }
    SetBkMode(target, oldMode);

    if (selection) {
        // The selection is drawn in window coordinates.
        POINT oldOrigin;
        if (memory) SetViewportOrgEx(memory, -left, 0, &oldOrigin);
        DragTextSelection(window, 0, target);
        DragTextSelection(window, 1, target);
        if (memory) SetViewportOrgEx(memory, oldOrigin.x, oldOrigin.y, nullptr);
    }

    if (memory) {
        HPALETTE palette = r->backgroundPalette && GetObjectType(r->backgroundPalette) == OBJ_PAL
                               ? (HPALETTE)r->backgroundPalette
                               : nullptr;
        HPALETTE oldPalette = nullptr;
        if (palette) {
            oldPalette = SelectPalette(dc, palette, FALSE);
            RealizePalette(dc);
        }
        BitBlt(dc, left, 0, width, bottom, memory, 0, 0, SRCCOPY);
        if (palette) SelectPalette(dc, oldPalette, FALSE);
        SelectObject(memory, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
    (void)top;
    PaintingFlag = 0;
}
