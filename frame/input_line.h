// The input line of a chat window: SubmitInputLine takes the text out of the
// input box, splits it into lines, keeps each in the window's input history
// and as the last line entered, fires the input event and hands each line to
// RunScriptLine with the window. Typed and pasted text take the same road:
// every line runs once, in order; blank lines are skipped. Also the
// formatting control codes put into the focused input box (InsertControlCode).
#pragma once
#include <windows.h>

// Set by the keyboard hook when Enter is pressed in an input box, read by
// SubmitInputLine, cleared by the child window procedure after its call.
extern int InputEnterFlag;
// While the lines of one entry run: Ctrl was down (the lines are sent as
// plain text), and the Enter key was not down (a paste or another path).
// Both are 0 outside SubmitInputLine.
extern int InputControlFlag;
extern int InputNoEnterFlag;
// The last line entered in any window (owned; null until the first line).
extern char *LastEnteredLine;
// Frees LastEnteredLine (shut-down).
void FreeLastEnteredLine();

// The whole texts that recall instead of being sent: the previous line of
// the window's history, and the last line entered in any window.
inline constexpr const char *kRecallHistoryTexts[3] = {"!", "/!!", "!!"};
inline constexpr const char *kRecallLastLineTexts[3] = {"/!", "/!!!", "!!!"};
// The line types handed to RunScriptLine: a command or text for the window,
// and plain text.
constexpr int kInputLineType = 0;
constexpr int kPlainTextLineType = 3;

// Mode 0 a line break arrived in the box (Enter or a paste), 1 the forwarded
// Enter key, 2 the Alt+Enter check. Returns 1 handled (mode 2: submit
// normally), 2 (mode 2) a line break was added to a two-line box, 0 nothing
// taken (empty box, caret not at the end of a two-line box, no record, no
// last line to recall, a closed chat, or the main window locked and hidden).
int SubmitInputLine(HWND window, int mode);

// Splits text into its lines: every CR LF, lone LF and lone CR ends one, a
// soft line break of the edit control (CR CR LF) is no break. Calls line
// with each segment that is not empty, cut at 949 characters, until it returns
// 0. Returns the number of segments handed on.
int ForEachInputLine(const char *text, int (*line)(const char *segment, void *context), void *context);

// Puts control code 2, 3, 15, 22 or 31 (low byte) into the focused edit box
// of a chat window or of the script editor, channel, message, find and
// script dialogs: at the caret (twice with Shift, the caret between), or
// around the selection (code 3: the caret after the first code, where the
// colour number goes); code 3 also opens the colour popup when that option
// is on. 1 inserted; 0 not (the error sound when no edit box has the focus).
int InsertControlCode(int code);
