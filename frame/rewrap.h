// Re-wrapping of stored lines. Each display line records the text area's
// right edge and the font's character unit it was cut for; after a resize or
// a font change the pieces of an old logical line are joined again (without
// the indent blanks wrapping put before its continuation pieces), split
// anew exactly as the printer splits, and put back in place of the old ones
// with the same serial, colour and indent. Painting does this lazily for
// the lines that come into view; RewrapStaleLines does it for a whole
// buffer (before positions in it must be final).
#pragma once
#include <windows.h>

struct WindowRecord;
struct StringListNode;

// 1 when two display lines belong to one logical line: the same serial.
// Serial 0 is no serial (lines not made by the printer): such a line is a
// logical line of its own.
int SameLogicalLine(const StringListNode *a, const StringListNode *b);

// 1 when the line was cut for another right edge or character unit than
// the record's current ones (right is the text area's right edge).
int LineNeedsRewrap(const WindowRecord *record, const StringListNode *line, int right);

// Re-splits the logical line that holds line for the text area from left to
// right, measuring with the record's font on dc. Returns the line before the
// new pieces (the first new piece when they begin the buffer), or the line
// itself when there was nothing to split (an empty or marker line: only its
// measures are brought up to date); null when given no line. The last-read
// marker and the jump-back position, when they pointed at a piece of the
// line, point at its new first piece. When the new pieces are the old ones
// (the line fits as it was cut), or memory runs out, the old pieces stay and
// only take the new measures, so they are not tried again.
StringListNode *RewrapLogicalLine(HDC dc, WindowRecord *record, StringListNode *line, int right, int left);

// Re-wraps every logical line of the window's buffer whose measures differ
// from the current text area and font, then updates the scroll bar (to the
// end when the view was at the end). Returns the number of lines re-wrapped.
int RewrapStaleLines(WindowRecord *record);
