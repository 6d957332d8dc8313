// The line printer (see line_printer.h): one logical line goes through the
// re-entry guard, the redirection of windows without text, the separator
// check, URL catching and the highlight rules, is split into pieces stored
// as window lines (each logged, marked and painted as it comes), and then
// settles the scroll position, the activity level, the beep and the alert.
#include "frame/line_printer.h"

#include <cstring>

#include "chrome/chrome_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/error_sound.h"
#include "foundation/general_settings.h"
#include "foundation/local_time.h"
#include "foundation/option_vectors.h"
#include "foundation/text_utils.h"
#include "foundation/window_lines.h"
#include "frame/colours.h"
#include "frame/frame_standins.h"
#include "frame/frame_window.h"
#include "frame/highlight_rules.h"
#include "frame/line_marker.h"
#include "frame/text_painting.h"
#include "frame/window_list.h"
#include "media/media_standins.h"

// The same values ResetPrintOptions sets, so the first print starts out as one after a reset does.
PrintOptionSet PrintOptions = {kDefaultWrapWidth, 0, 0, 0, 0, 0, 1};
int PrintBusy = 0;
int PaintBatchingOption = 0;
int PaintBatchCounter = 0;
int PrintedLineCount = 0;
int PrintedLineCounting = 0;
int MessageContextFlag = 0;
char HighlightSenderNick[kSenderNickSize];

void ResetPrintOptions() { PrintOptions = {kDefaultWrapWidth, 0, 0, 0, 0, 0, 1}; }

// ---- measuring ----

int GetTextWidth(HDC dc, const char *text, int length)
{
    // A failed measurement counts as width 0, the same as an empty text; callers get no separate
    // error value.
    SIZE size = {0, 0};
    if (!dc || !text || length <= 0 || !GetTextExtentPoint32A(dc, text, length, &size)) return 0;
    return size.cx;
}

int GetFontOverhang(HDC dc)
{
    TEXTMETRICA tm;
    if (!dc || !GetTextMetricsA(dc, &tm)) return 0;
    return tm.tmOverhang;
}

namespace {

// The colour of a code's number: 99 the default, else modulo the palette.
int CodeColour(const char *digits, int count, int defaultColour)
{
    // With a palette of 16, the digits 17 give 17 % 16 = 1. The check for 99 must come before the
    // modulo, which would turn it into colour 3.
    int n = digits[0] - '0';
    if (count == 2) n = n * 10 + (digits[1] - '0');
    if (n == 99) return defaultColour;
    return n % (PaletteSize > 0 ? PaletteSize : kPaletteColours);
}

} // namespace

int ParseColourCode(const char *codeAt, int *foreground, int *background, int defaultForeground,
                    int defaultBackground)
{
    // The length counts the characters after the code character, and 0 means a bare code, which
    // resets both colours. A null codeAt is handled like a bare code.
    int n = codeAt ? ColourCodeLength(codeAt) : 0;
    if (n == 0) {
        if (foreground) *foreground = defaultForeground;
        if (background) *background = defaultBackground;
        return 0;
    }
    const char *digits = codeAt + 1;
    // For 12,5 the length n is 4 and the second character is a digit, so the foreground takes two
    // digits. The background then begins at offset 3 with 4 - 2 - 1 = 1 digit. For 4,5 the second
    // character is the comma and the foreground takes one.
    int foregroundDigits = n >= 2 && digits[1] >= '0' && digits[1] <= '9' ? 2 : 1;
    if (foreground) *foreground = CodeColour(digits, foregroundDigits, defaultForeground);
    if (n > foregroundDigits && background)
        *background = CodeColour(digits + foregroundDigits + 1, n - foregroundDigits - 1, defaultBackground);
    return n;
}

int NextTabStop(const WindowRecord *record, int start, int position)
{
    if (!record) return position + 1;
    const int unit = record->charUnit > 0 ? record->charUnit : 1;
    int value = start;
    for (;;) {
        // The stops are cumulative, so each step is the difference to the stop before, and after
        // the last stop the first one is added again. With stops 8 and 16, unit 7 and start 2 the
        // walk gives 58, then 114; position 58 therefore yields 114, since the result must lie
        // beyond position.
        for (int i = 0; i < 50; ++i) {
            int step = (i == 0 ? record->tabStops[0] : record->tabStops[i] - record->tabStops[i - 1]) * unit;
            if (step <= 0) step = unit; // equal or falling stops still advance
            value += step;
            if (value > position) return value;
        }
    }
}

WindowTextMeasurer::WindowTextMeasurer(WindowRecord *record, HDC dc, bool readOverhang)
    : record_(record), dc_(dc), readOverhang_(readOverhang)
{
    // Filling with 0xff bytes makes every short -1, the mark ByteWidth takes for not yet measured.
    memset(widths_, 0xff, sizeof widths_);
    if (dc_ && record_ && record_->font) oldFont_ = SelectObject(dc_, record_->font);
    if (readOverhang_) overhang_ = GetFontOverhang(dc_);
}

WindowTextMeasurer::~WindowTextMeasurer()
{
    // The old font goes back first because GDI does not delete a font that is still selected into
    // a device context. The context must therefore still be valid here.
    if (oldFont_) SelectObject(dc_, oldFont_);
    if (boldFont_) DeleteObject(boldFont_);
}

HFONT WindowTextMeasurer::CurrentFont() const
{
    if (bold_ && boldFont_) return boldFont_;
    return record_ ? record_->font : nullptr;
}

void WindowTextMeasurer::ApplyBold(bool bold)
{
    // The bold font is created at the first request and kept until destruction. If creation fails,
    // CurrentFont falls back to the window's font and ByteWidth keeps using the normal row of the
    // cache.
    bold_ = bold;
    if (bold && !boldFont_ && record_ && record_->font) {
        // The bold variant: the window font's height, face and character set,
        // 700 for a normal font and 400 for a font heavier than normal.
        LOGFONTA lf;
        if (GetObjectA(record_->font, sizeof lf, &lf)) {
            lf.lfWeight = lf.lfWeight > 400 ? 400 : 700;
            boldFont_ = CreateFontIndirectA(&lf);
        }
    }
    Reselect();
    // The bold variant can have another overhang, and ByteWidth subtracts the value belonging to
    // the font now selected.
    if (readOverhang_) overhang_ = GetFontOverhang(dc_);
}

void WindowTextMeasurer::Reselect()
{
    HFONT font = CurrentFont();
    if (dc_ && font) SelectObject(dc_, font);
}

int WindowTextMeasurer::ByteWidth(unsigned char c)
{
    short &cached = widths_[bold_ && boldFont_ ? 1 : 0][c];
    if (cached < 0) {
        char ch = (char)c;
        // The overhang is taken off each byte: an extent of 9 with overhang 1 is cached as 8. The
        // clamp keeps the result within a short and never negative, since a negative entry would
        // be taken for unmeasured and queried again.
        int w = GetTextWidth(dc_, &ch, 1) - overhang_;
        cached = (short)(w < 0 ? 0 : w > 30000 ? 30000 : w);
    }
    return cached;
}

int WindowTextMeasurer::TabPosition(int x)
{
    // Tab stops apply to custom windows only; -1 tells the caller that there is no stop to move
    // to.
    if (!record_ || record_->type != WT_CUSTOM) return -1;
    return NextTabStop(record_, 2, x);
}

// ---- the buffer ----

int BufferLineLimit()
{
    int &limit = OptionSetting(OPT_BUFFER_LINES);
    if (limit < 200) limit = 200;
    return limit;
}

void TrimWindowBuffer(WindowRecord *record)
{
    if (!record) return;
    const int limit = BufferLineLimit();
    // The loop removes the whole surplus in one call, which matters after a window has grown past
    // the limit while it was scrolled back.
    while (record->lineCount > limit && record->lineList) {
        StringListNode *head = record->lineList;
        StringListNode *victim = head;
        if (record->markerLine == head) {
            if (WindowLineFlagOf(head) == LINE_MARKER) {
                // The dedicated marker line stays at the top.
                victim = head->next;
                // Only the marker line is left, so there is nothing more to remove.
                if (!victim) break;
            } else {
                // A plain pointer marker moves on to the next line, which becomes the oldest one,
                // before the line it points at is removed.
                record->markerLine = head->next;
            }
        }
        // The jump-back position must be cleared before the node goes, or the marker key would
        // follow a pointer to a removed line.
        if (record->markerJumpBack == victim) record->markerJumpBack = nullptr;
        if (record->markerLine == victim) record->markerLine = nullptr;
        record->lineList = ListRemoveNode(record->lineList, victim);
        --record->lineCount;
    }
    if (!record->lineList) record->lineCount = 0;
}

int NewWindowLine(WindowRecord *record, const char *text, int rightEdge, int colour, int flag)
{
    if (!record) return 0;
    bool wasEmpty = record->lineList == nullptr;
    StringListNode *node = ListAddNode(record->lineList, text ? text : "", 0, colour);
    if (!node) return 0;
    node->words1[LINE_SERIAL] = LineSerial;
    // A negative width is stored as 0, since both mean pixel wrapping; the separate serials of
    // that mode are made in StorePiece.
    node->words1[LINE_WRAP_WIDTH] = PrintOptions.wrapWidth < 0 ? 0 : PrintOptions.wrapWidth;
    node->words1[LINE_INDENT] = PrintOptions.indent;
    node->words1[LINE_RIGHT_EDGE] = rightEdge;
    node->words1[LINE_CHAR_UNIT] = record->charUnit;
    WindowLineFlagOf(node) = flag;
    record->lineCount = wasEmpty ? 1 : record->lineCount + 1;
    // While the user is scrolled back or selecting text, old lines stay, so nothing being read or
    // selected disappears. The buffer may then exceed its limit until a later line arrives with
    // the view at the end.
    if (record->scrollPosition == record->lastScrollPosition && record->window != SelectionWindow)
        TrimWindowBuffer(record);
    return 1;
}

int NewWindowLine(WindowRecord *record, char *text, int rightEdge, int colour, int flag)
{
    // The cast picks the const overload; with a plain char pointer the call would come back to
    // this function.
    return NewWindowLine(record, (const char *)CutNodeText(text), rightEdge, colour, flag);
}

int IsSeparatorText(const char *text)
{
    return SeparatorText[0] && text && CompareListText(text, SeparatorText) == 0;
}

namespace {

// The newest line is the separator.
bool EndsWithSeparator(const WindowRecord *record)
{
    // The head's prev link leads to the newest line, so the list need not be walked.
    return record->lineList && IsSeparatorText(record->lineList->prev->text);
}

// Windows whose text goes to the status window.
bool KeepsNoText(const WindowRecord *record)
{
    switch (record->type) {
    case WT_TRANSFER:
    case WT_CHANNEL_LIST:
    case WT_URL_LIST:
    case WT_NOTIFY_LIST:
    case WT_LINKS: return true;
    // Other custom windows do keep their text and are printed into directly.
    case WT_CUSTOM: return record->pictureFlag || record->subtype == WS_CUSTOM_LIST;
    default: return false;
    }
}

// The record a print into window lands in (the status window's for windows
// without text), or null.
WindowRecord *PrintTarget(HWND window)
{
    // The record found may belong to the status window, so code after this must use record->window
    // and not the handle it was given.
    WindowRecord *record = FindWindowRecord(window);
    if (record && KeepsNoText(record)) record = FindWindowRecord(StatusWindow);
    return record;
}

// Windows still reports a minimised window as visible, so both tests are needed.
bool ShownNormally(HWND window) { return IsWindowVisible(window) && !IsIconic(window); }

// Stores, logs, marks and paints each piece of one logical line.
class PrintSink : public PieceSink {
public:
    // PrintLogicalLine fills in these members before the split starts. The pointers are borrowed
    // and need to stay valid only until SplitDisplayPieces returns.
    WindowRecord *record;
    HDC dc;
    RECT area;
    int colour;
    bool viewAtEnd;
    const char *stamp; // the time stamp with its separator, or ""
    const char *text;  // the whole logical line
    WindowTextMeasurer *measurer;
    int pieces = 0;

    void StorePiece(char *piece, int index, int indent, bool timeStamped) override
    {
        // NewWindowLine reads the indent from PrintOptions, so the splitter's value for a
        // continuation piece has to be put there before the piece is stored.
        if (index > 0) PrintOptions.indent = indent;
        NewWindowLine(record, piece, area.right, colour, timeStamped ? LINE_TIME_STAMPED : LINE_PLAIN);
        // The log gets the whole logical line once, with the first piece, however many pieces
        // follow. A line that is empty after stripping its control codes is not written.
        if (index == 0 && record->logPath[0]) {
            char log[kPieceBuffer];
            CopyText(log, stamp);
            AppendText(log, text);
            if (OptionSetting(OPT_STRIP_PRINTED)) StripControlCodes(log, kStripAllCodes);
            if (log[0]) WriteWindowLog(record, log, stamp[0] ? 1 : 0);
        }
        // This comes after storing, as the marker may have to go before the new line, and before
        // painting, so that the paint includes it.
        PlaceLineMarker(record, 0);
        if (viewAtEnd && !PaintBatchingOption && record->window != SelectionWindow) {
            PaintTextWindow(record, dc, area.left, area.top, area.right, area.bottom);
            // Painting leaves another font in the device context, and the splitter may still have
            // pieces to measure.
            measurer->Reselect();
        }
        if (PrintOptions.wrapWidth < 0) NextLineSerial();
        ++pieces;
        if (PrintedLineCounting) ++PrintedLineCount;
    }
};

// Raises the window's activity level for a line of the given level.
void MarkActivity(WindowRecord *record, int level)
{
    int current = record->activityLevel;
    // Levels rank 0, 3, 1, 2 from lowest to highest: nothing, ordinary text, message, highlight. A
    // window at 1 rises to 2 for a highlight but stays at 1 when ordinary text follows.
    bool raise = current == 0 || (current == 3 && (level == 1 || level == 2)) || (current == 1 && level == 2);
    if (!raise) return;
    HWND w = record->window;
    // A minimised or hidden window is marked regardless of the options. One that is on screen is
    // marked only when both switchbar options are set and it is not the active child.
    if (IsIconic(w) || !IsWindowVisible(w)) {
        record->activityLevel = (unsigned char)level;
        if (IsIconic(w) && IsWindowVisible(w)) DrawActivityFrame(record, nullptr);
        if (OptionSetting(OPT_SWITCHBAR_SHOWN)) RedrawSwitchbarButton(record);
    } else if (OptionSetting(OPT_SWITCHBAR_SHOWN) && OptionSetting(OPT_ACTIVITY_MARKS_INACTIVE) &&
               w != ActiveChild) {
        record->activityLevel = (unsigned char)level;
        RedrawSwitchbarButton(record);
    }
}

// The printing of one logical line of at most 949 characters (steps 3-13).
void PrintLogicalLine(HWND window, char *text, int colour)
{
    WindowRecord *record = PrintTarget(window);
    if (!record || !record->window) return;
    RECT area;
    GetWindowClientRect(record->window, &area, 0);

    // Two separators in a row collapse into one.
    if (IsSeparatorText(text) && EndsWithSeparator(record)) return;

    if (OptionSetting(OPT_URL_CATCHER_ON) || (OptionSetting(OPT_URL_CATCH_FLAGGED) && MessageContextFlag)) {
        // The catcher works on a copy, so the text to be printed stays as it is.
        char copy[kLineBuffer];
        CopyText(copy, text);
        CatchUrls(copy, nullptr, 2, record->urlCatch);
    }

    bool highlighted = false;
    if (OptionSetting(OPT_HIGHLIGHT_ON) && PrintOptions.highlight) {
        // Matching can run a script that changes PrintOptions, so this print's values are saved
        // and put back. The window handle is also read beforehand, because the record may be gone
        // afterwards.
        PrintOptionSet saved = PrintOptions;
        char copy[kLineBuffer];
        CopyText(copy, text);
        HWND target = record->window;
        HighlightRule *rule = MatchHighlightRules(target, copy, 0);
        PrintOptions = saved;
        // A pattern's script may have closed the window.
        if (!IsWindowRecordAlive(record) || !IsWindow(target)) return;
        if (rule) {
            if (rule->alert) StartWindowAlert(target, rule);
            if (rule->soundMode == 1) {
                PlayErrorSound(1);
            } else if (rule->soundMode == 2 && rule->soundFile[0]) {
                char scratch[kPathBuffer];
                PlaySoundFile(rule->soundFile, scratch, 1);
            }
            // Rule colours count from 1: 5 prints in palette index 4, and 0 leaves the line's own
            // colour.
            if (rule->colour > 0) colour = rule->colour - 1;
            // A matching rule replaces the caller's beep request, though a scrolled-back view can
            // still set mode 2 further down.
            PrintOptions.beepMode = 0;
            highlighted = true;
        }
    }

    if (PrintOptions.indent > kMaxLineIndent) PrintOptions.indent = kMaxLineIndent;
    if (PrintOptions.indent < 0) PrintOptions.indent = 0;

    HDC dc = GetDC(record->window);
    if (!dc) return;
    // Read once before any piece is stored, so that painting and scrolling treat the whole line
    // alike.
    const bool viewAtEnd = record->scrollPosition == record->lastScrollPosition;
    // One advance per logical line, made before the split, gives its pieces a common serial.
    NextLineSerial();

    char stamp[kPathBuffer + 8] = "";
    // Mode 1 stamps regardless of the global option, mode 2 follows it, and other modes give no
    // stamp.
    if (PrintOptions.timeStamp &&
        (record->timeStampMode == 1 || (record->timeStampMode == 2 && OptionSetting(OPT_TIME_STAMP_MODE2)))) {
        FormatTimeStamp(stamp, kPathBuffer);
        if (stamp[0]) AppendText(stamp, kTimeStampSeparator);
    }

    {
        // The enclosing block ends the measurer's life before ReleaseDC, because its destructor
        // selects the old font back into dc.
        WindowTextMeasurer measurer(record, dc, PrintOptions.wrapWidth <= 0);
        PrintSink sink;
        sink.record = record;
        sink.dc = dc;
        sink.area = area;
        sink.colour = colour;
        sink.viewAtEnd = viewAtEnd;
        sink.stamp = stamp;
        sink.text = text;
        sink.measurer = &measurer;
        SplitRequest request;
        request.text = text;
        request.wrapWidth = PrintOptions.wrapWidth;
        request.indent = PrintOptions.indent;
        request.areaWidth = area.right - area.left;
        request.timeStamp = stamp;
        request.measurer = &measurer;
        SplitDisplayPieces(request, sink);
    }

    // Settle the scroll position.
    if (viewAtEnd && record->window == SelectionWindow) {
        UpdateWindowScrollBar(record, 0);
        // The user may not see the new line in a window with a selection, so it asks for the beep
        // just as a scrolled-back view does.
        if (OptionSetting(OPT_EVENT_SOUNDS_ON)) PrintOptions.beepMode = 2;
    } else if (viewAtEnd) {
        if (PaintBatchingOption) {
            InvalidateRect(record->window, &area, FALSE);
            // From 0 the counter goes 1, 2, 3, so the third line paints and sets it to 1; after
            // that every second line paints. The lines between are only invalidated.
            if (++PaintBatchCounter >= 3) {
                PaintBatchCounter = 1;
                PaintTextWindow(record, dc, area.left, area.top, area.right, area.bottom);
            }
        }
        UpdateWindowScrollBar(record, 1);
    } else {
        UpdateWindowScrollBar(record, 0);
        if (OptionSetting(OPT_EVENT_SOUNDS_ON)) PrintOptions.beepMode = 2;
    }
    ReleaseDC(record->window, dc);

    HWND w = record->window;
    if (PrintOptions.activity && record->type != WT_TRANSFER)
        MarkActivity(record, highlighted ? 2 : MessageContextFlag ? 1 : 3);

    if (PrintOptions.beepMode && !record->backgroundFlag && !RepeatedBeepRunning) {
        // Mode 2 in a window shown on screen needs only its option. Otherwise the beep needs event
        // sounds, the window's beepFlag, and a window that is not active or a program in the
        // background.
        if (PrintOptions.beepMode == 2 && OptionSetting(OPT_BEEP_VISIBLE_ONLY) && ShownNormally(w)) {
            PlayErrorSound(1);
        } else if ((w != ActiveChild || !AppActiveWindow) && OptionSetting(OPT_EVENT_SOUNDS_ON) &&
                   record->beepFlag) {
            PlayErrorSound(1);
        }
    }
    // This default alert depends on the caller's option and the window's flag; a highlight rule's
    // alert was started earlier without either.
    if (PrintOptions.alert && record->alertFlag && !record->backgroundFlag) StartWindowAlert(w, nullptr);
}

} // namespace

int AddWindowLine(HWND window, char *text, int colour)
{
    // Returning before the reset matters: a nested print must not wipe the options of the print
    // still running.
    if (PrintBusy) return 0;
    PrintBusy = 1;
    if (text && *text) {
        CutNodeText(text);
        PrintLogicalLine(window, text, colour);
    }
    // The options are reset even for an empty text, so they never carry over to the next print.
    ResetPrintOptions();
    PrintBusy = 0;
    return 0;
}

int AddWindowLine(HWND window, const char *text, int colour)
{
    // The char pointer form cuts the text in place, so a constant text needs a buffer of its own.
    char copy[kLineBuffer];
    CopyText(copy, text);
    return AddWindowLine(window, copy, colour);
}

void PrintSeparatorLine(HWND window, int colour)
{
    if (!SeparatorText[0]) return;
    // The window is looked up directly, without the redirection PrintTarget makes.
    WindowRecord *record = FindWindowRecord(window);
    if (!record || EndsWithSeparator(record)) return;
    RECT area;
    GetWindowClientRect(window, &area, 0);
    NextLineSerial();
    NewWindowLine(record, (const char *)SeparatorText, area.right, colour, LINE_PLAIN);
    PlaceLineMarker(record, 0);
    if (record->scrollPosition != record->lastScrollPosition || window == SelectionWindow) {
        UpdateWindowScrollBar(record, 0);
    } else {
        // 0 stays 0 because it means batching is off; a running count restarts at 1, as it does
        // after a batched paint.
        if (PaintBatchCounter) PaintBatchCounter = 1;
        if (ShownNormally(window)) {
            HDC dc = GetDC(window);
            if (dc) {
                PaintTextWindow(record, dc, area.left, area.top, area.right, area.bottom);
                ReleaseDC(window, dc);
            }
        }
        UpdateWindowScrollBar(record, 1);
    }
    if (record->logPath[0]) {
        char log[kLineBuffer];
        CopyText(log, SeparatorText);
        WriteWindowLog(record, log, 1);
    }
}

int PrintLine(HWND window, char *text, int colour)
{
    if (PrintBusy) return 0; // a nested print is dropped, separators and all
    // An empty text gets no separators but still goes on to AddWindowLine, which resets the
    // options.
    WindowRecord *target = (text && *text) ? PrintTarget(window) : nullptr;
    if (target && target->window == StatusWindow) {
        PrintSeparatorLine(StatusWindow, InfoColour);
        AddWindowLine(window, text, colour);
        // The closing separator also serves as the opening one of the next line: A and then B give
        // separator, A, separator, B, separator.
        PrintSeparatorLine(StatusWindow, InfoColour);
        return 0;
    }
    return AddWindowLine(window, text, colour);
}

int PrintLine(HWND window, const char *text, int colour)
{
    char copy[kLineBuffer];
    CopyText(copy, text);
    return PrintLine(window, copy, colour);
}
