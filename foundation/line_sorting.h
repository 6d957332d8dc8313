// Sorting of string lists and of the window list: one stable top-down merge
// sort that relinks the nodes in place (no allocation, recursion depth the
// logarithm of the length), with one comparison of lines that knows the key
// types below and one comparison of windows (switchbar and window lists).
//
// Key types of SortLineList and CompareLines (keys live in the nodes):
//   0, 6 and unknown types: the texts, case-insensitively (CompareListText).
//   1  server-list order: entries with a group (the text after the group
//      marker) first, by group; in a group an entry holding the marker word
//      first; then by text.
//   2  `value` ascending, then the text.
//   3  a token of the line: words1[0] its offset (-1: none), words1[1] flags
//      (1 reverse, 2 numeric, 4 through the comparison script), the low byte
//      of words2[0] the character that ends the token.
//   4, 44  script sort, flags in the low byte of `value`: 1 text, 2 numeric,
//      4 member-prefix order, 8 reverse; 4 folds case, 44 compares bytes.
//   5  file names in the log-files sort order (option OPT_LOG_LIST_SORT).
#pragma once

#include "foundation/string_list.h"

struct WindowRecord;

// The comparison script of token sorts with flag 4, set by the caller before
// SortLineList: the script text (evaluated with the two tokens as its first
// and second parameters; the number it yields is the comparison) and a
// result buffer of at least 999 bytes. Null text or buffer: no script. A
// sort takes its own copy of the text when it starts, so a script that sorts
// again (and changes these) does not disturb the sort that called it.
extern const char *SortScriptText;
extern char *SortScriptResult;

// Sorts the list stably by the key type and returns the new head; every
// `prev` link is rebuilt (the head's points at the tail).
StringListNode *SortLineList(StringListNode *head, int keyType);

// Negative when a goes first, positive when b goes first, 0 when equal. A
// node with a null text compares equal to everything.
int CompareLines(const StringListNode *a, const StringListNode *b, int keyType);

// Splits a log file name into name, extension and number, cutting `name` in
// place at its dots: the part after the last '.' is dropped; the part after
// the next '.' from the end is the number when it is an integer, else the
// extension; after a number the part after the next '.' is the extension.
// "log.txt.10.x" gives name "log", extension "txt", number "10". The out
// pointers point into name, or at an empty text.
void SplitFileNameParts(char *name, const char **base, const char **extension, const char **number);

// Sorts the window-record chain (linked by `next`) stably in window order and
// returns the new head.
WindowRecord *SortWindowList(WindowRecord *head);

// The window order: the status window; channels by name; private windows by
// subtype (query, message window, chat, file server), then name; transfers,
// sends before receives, then by their record's progress value and file name
// (equal when a record is not found); other types by type, then name.
int CompareWindows(const WindowRecord *a, const WindowRecord *b);
