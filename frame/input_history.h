// The input history of a window's input box: the last 30 distinct lines
// entered, oldest first, recalled with the Up and Down keys. The entry now
// shown in the box carries the recall mark (node value 1); at most one does.
// A half-typed line is kept as the newest entry before an older one is
// recalled, so Up and then Down brings it back.
#pragma once
#include <windows.h>

struct StringListNode;

constexpr int kInputHistoryEntries = 30;
// The most an input box's text is read for the history (characters).
constexpr int kInputHistoryRead = 998;

// Adds text to the window's history: an empty text does nothing; all marks
// are cleared; an equal entry (case-sensitive) moves to the newest end, else
// the oldest goes when 30 are kept and the text is appended. Returns the
// history head (null for an unknown window).
StringListNode *AddInputHistory(HWND window, const char *text);
// Before a recall: with no entry marked, the box's text (cut at its first
// line break) is added when not empty and the newest entry marked.
void KeepTypedInput(HWND window);
// Shows the entry before the marked one (with none marked, the newest); the
// error sound at the oldest entry, before an empty one or with no history.
void RecallPreviousInput(HWND window);
// Shows the entry after the marked one; after the newest the marks go and
// the box is emptied. With none marked the box's text is kept in the
// history (the error sound when it is empty) and the box emptied.
void RecallNextInput(HWND window);
