// Window text lines: the two string-list operations that work on the line
// list of a window record (its text buffer) and the line serial counter that
// all windows share. The printer that wraps and paints the lines lives in the
// frame; these serve the script commands that fill window buffers directly.
#pragma once
#include <cstdint>

#include "foundation/string_list.h"

struct WindowRecord;

// The line serial counter: 0 at start, and NextLineSerial adds 1 first and
// goes back to 1 after 9000, so serials run 1..9000 and wrap. All pieces of
// one wrapped logical line share a serial. Code that re-wraps a line may save
// and restore LineSerial around its work.
extern int LineSerial;
int NextLineSerial();

// What a continuation piece that holds nothing but its indent blanks adds to
// a joined logical line.
inline constexpr char kBlankPieceText[] = " ";

// Adds one display line (one logical line of its own, with the next serial)
// to the window's line list: appended, or with `sorted` inserted as ListAdd
// mode 1; the line count grows by 1 (is 1 for the first line). Words of the
// line: serial, indent and value (the colour); a plain line records wrap
// width 0 and no measures, any other wrap width 999 (wider than any line),
// the text area's current width and the font's character unit.
// Returns the window's line-list head, unchanged when memory ran out (or the
// window is null); `failed` tells which. The char* form cuts the caller's
// text at 949 characters too.
StringListNode *WindowLineAdd(WindowRecord *window, char *text, int sorted, int32_t value,
                              int plain, int indent, bool *failed = nullptr);
StringListNode *WindowLineAdd(WindowRecord *window, const char *text, int sorted, int32_t value,
                              int plain, int indent, bool *failed = nullptr);

// 1 when some logical line from `first` on, joined from its pieces (up to the
// indent blanks of each continuation piece skipped, at most 949 characters),
// equals text case-insensitively; every continuation piece is also tried as
// a start. buffer is a work buffer of kLineBuffer (950) bytes.
int WindowLineFindJoined(const StringListNode *first, const char *text, char *buffer);
