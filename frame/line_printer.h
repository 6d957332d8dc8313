// The line printer: every module writes text to the user through PrintLine
// and AddWindowLine. A logical line is redirected when its window keeps no
// text, highlighted, time-stamped, cut into display lines (window lines) of
// the window's text buffer, stored and trimmed, logged, painted at once when
// the view is at the end, and marks the window's unseen activity with
// levels, beeps and alerts. PrintOptions steer one call and every call resets
// them. Splitting is line_splitter.h; painting stored lines is the painter's.
#pragma once
#include <windows.h>

#include "foundation/string_list.h"
#include "frame/line_splitter.h"

struct WindowRecord;

// A display line of a text buffer is a StringListNode whose words mean:
//   words1[LINE_SERIAL]     the logical line, 1..9000, shared by its pieces
//   words1[LINE_WRAP_WIDTH] the wrap width it was printed with (0 = pixels)
//   words1[LINE_INDENT]     indent blanks of a continuation piece (0..25)
//   words1[LINE_RIGHT_EDGE] the text area's right edge when printed
//   words1[LINE_CHAR_UNIT]  the font's character unit when printed
//   value                   the line's colour (palette index)
//   words2[0]               LINE_PLAIN, LINE_TIME_STAMPED or LINE_MARKER
//   extra                   always null
using WindowLine = StringListNode;
enum WindowLineWord { LINE_SERIAL = 0, LINE_WRAP_WIDTH = 1, LINE_INDENT = 2, LINE_RIGHT_EDGE = 3, LINE_CHAR_UNIT = 4 };
enum WindowLineFlag {
    LINE_PLAIN = 0,
    LINE_TIME_STAMPED = 1, // first piece of a line that begins with a time stamp
    LINE_MARKER = 2,       // the dedicated last-read marker line
};
inline int &WindowLineFlagOf(WindowLine *line) { return line->words2[0]; }

// The one-shot options of the next print.
struct PrintOptionSet {
    int wrapWidth; // > 0 cut column; 0 the text area's pixel width; < 0 as 0, and each piece its own serial
    int indent;    // blanks before each continuation piece (cut to 25)
    int beepMode;  // 1 the line asks for the attention beep; 2 set by the printer when scrolled back
    int highlight; // apply the highlight rules; 2: the line begins with a nick though it is no message
    int timeStamp; // the line may get a time stamp
    int alert;     // the line may start the window's default alert
    int activity;  // the line marks unseen activity (on after a reset)
};
extern PrintOptionSet PrintOptions;
constexpr int kDefaultWrapWidth = 85;
// Sets wrap width 85, indent 0, beep 0, highlight, time stamp and alert off,
// activity marking on.
void ResetPrintOptions();

// The text between the time stamp and the line.
inline constexpr char kTimeStampSeparator[] = " ";

// Print state, process-wide. The window of a text selection in progress
// (SelectionWindow, owned by the selection) is neither trimmed nor scrolled.
extern int PrintBusy;            // a print runs; a nested one is dropped
extern int PaintBatchingOption;  // 1: invalidate and paint every second line instead of each piece
extern int PaintBatchCounter;    // 0 while batching is off, else cycling 1, 2
extern int PrintedLineCount;     // pieces printed while PrintedLineCounting is set; the tick resets it
extern int PrintedLineCounting;  // set by the socket readers while they hand received lines on
// The message context: the message handlers set these around the printing
// of a message (and clear them afterwards); the printer and the highlight
// rules read them.
extern int MessageContextFlag;
constexpr int kSenderNickSize = 100;
extern char HighlightSenderNick[kSenderNickSize];

// Prints one logical line. Into the status window the line is framed by
// separator lines. The char* form cuts a text over 949 characters in the
// caller's buffer. Returns 0.
int PrintLine(HWND window, char *text, int colour);
int PrintLine(HWND window, const char *text, int colour);
inline int PrintLine(HWND window, decltype(nullptr), int colour) { return PrintLine(window, (const char *)nullptr, colour); }
// The whole printing of one logical line, without separators. Returns 0.
int AddWindowLine(HWND window, char *text, int colour);
int AddWindowLine(HWND window, const char *text, int colour);
// Appends the separator text as a logical line of its own (nothing when it
// is empty or the newest line already is the separator).
void PrintSeparatorLine(HWND window, int colour);
// The separator text is set and the line equals it (case-insensitively).
int IsSeparatorText(const char *text);

// Appends one display line with the current serial, wrap width and indent
// options, the text area's right edge and the font's character unit, then
// trims the buffer (while the view is at the end). 1 stored, 0 out of memory.
int NewWindowLine(WindowRecord *record, char *text, int rightEdge, int colour, int flag);
int NewWindowLine(WindowRecord *record, const char *text, int rightEdge, int colour, int flag);
// The buffer limit in display lines: the option, raised to 200 in the
// option itself when below.
int BufferLineLimit();
// Removes the oldest lines while the buffer holds more than the limit,
// keeping a dedicated marker line at the head.
void TrimWindowBuffer(WindowRecord *record);

// Reads the colour code at codeAt (the code character itself): one or two
// digits of foreground, then, when a comma and a digit follow, one or two
// digits of background. 99 gives the default, other numbers are taken
// modulo the palette. No digit: both defaults. Without the comma-digit pair
// the background is left as it is. Returns the characters after the code
// that belong to it (0-5).
int ParseColourCode(const char *codeAt, int *foreground, int *background, int defaultForeground,
                    int defaultBackground);

// The first tab-stop position beyond position, walking the window's 50
// cumulative stops (in character units) from start and round again. Stops
// that do not advance count as one character unit, so the walk always ends.
int NextTabStop(const WindowRecord *record, int start, int position);
// Thin wrappers of the GDI text-extent and text-metric queries.
int GetTextWidth(HDC dc, const char *text, int length);
int GetFontOverhang(HDC dc);

// Pixel measuring with a window's font on a device context: selects the
// font on construction, makes the bold variant on demand and puts the old
// font back (deleting the bold one) on destruction. Tabs move to the tab
// stops in custom windows.
class WindowTextMeasurer : public PieceMeasurer {
public:
    WindowTextMeasurer(WindowRecord *record, HDC dc, bool readOverhang);
    ~WindowTextMeasurer() override;
    WindowTextMeasurer(const WindowTextMeasurer &) = delete;
    WindowTextMeasurer &operator=(const WindowTextMeasurer &) = delete;
    void ApplyBold(bool bold) override;
    int ByteWidth(unsigned char c) override;
    int TabPosition(int x) override;
    // Selects the font of the current bold state again (after painting
    // changed the device context's font).
    void Reselect();

private:
    HFONT CurrentFont() const;
    WindowRecord *record_;
    HDC dc_;
    HGDIOBJ oldFont_ = nullptr;
    HFONT boldFont_ = nullptr;
    bool readOverhang_;
    bool bold_ = false;
    int overhang_ = 0;
    short widths_[2][256]; // measured byte widths per bold state, -1 unknown
};
