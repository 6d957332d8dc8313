// Errors of scripts and commands: one shared error text that a failing
// command or identifier fills and the run that ends first prints once, with
// the file and line of the statement that failed; the standard formatters
// of command and identifier errors; and the safe formatter every message of
// the string table goes through (a template, possibly from a language module,
// never sees user text as a format).
#pragma once
#include <windows.h>

#include <cstddef>

struct StringListNode;
struct ScriptFileRecord;

constexpr int kScriptErrorSize = 1000; // up to 999 characters
// The waiting error; empty when none waits.
extern char ScriptErrorText[kScriptErrorSize];

// Where a run stood when it failed (filled by the executor).
struct ScriptErrorLocation {
    StringListNode *failedLine; // the line whose statement failed
    StringListNode *firstLine;  // the first line of the running list
    StringListNode *aliasLine;  // the alias definition the run belongs to, or none
};

// Kinds of ReportCommandError.
enum CommandErrorKind {
    CMD_ERROR_MISSING_ARGUMENTS = 0, // 2201 (name)
    CMD_ERROR_FILE_NOT_FOUND = 1,    // 2202 (name, file)
    CMD_ERROR_OUT_OF_MEMORY = 2,     // 2203 (name), 2204 (text), 2205
    CMD_ERROR_INVALID_ARGUMENTS = 3, // 2206 (name)
    CMD_ERROR_FILE_NOT_OPENED = 4,   // 2207 (name, file), 2208
    CMD_ERROR_FATAL = 5,             // 2209 (text) in an error message box
    CMD_ERROR_READY_TEXT = 6,        // the name is the message
    CMD_ERROR_NO_WINDOW = 7,         // 2210 (name)
    CMD_ERROR_CLEAR = 8,             // clears the waiting error
    CMD_ERROR_SELECTION_MEMORY = 9,  // 2211 (name)
    CMD_ERROR_RESULT_TOO_LONG = 10,  // 2212 (name)
    CMD_ERROR_SWITCHED_OFF = 11,     // 2222 (name)
    CMD_ERROR_NOT_CONNECTED = 12,    // 2225 (name)
};

// Formats the standard error of kind for a command (name, normally the
// command word; text, a file or a detail) into ScriptErrorText. With a
// window (and a kind other than 5 and 8) the text is printed there at once
// and cleared; without one it waits for the run's end. Always 0, so that a
// handler can report and fail in one step.
int ReportCommandError(HWND window, const char *name, const char *text, int kind);

// Formats an identifier error into ScriptErrorText: the message of kind
// (3 argument too long, 4 too few, 5 too many, 6 invalid, 8 out of memory,
// 9 result too long, 10 switched off, other: general) followed by the
// identifier's name, the token's text before its '(' (copied into scratch,
// kLineBuffer bytes). Always 0.
int ReportIdentifierError(StringListNode *identifier, char *scratch, int kind);

// The loaded script file that holds the failing line (alias files, then
// popup-menu files, then event-script files), with that line and its number
// from 1; a line run from a temporary list is located at the first line of
// the running list or at its alias line when one of them is in a file.
// Null when no file holds any of them.
ScriptFileRecord *LocateScriptLine(const ScriptErrorLocation *location, StringListNode **line, int *number);

// Prints ScriptErrorText, followed by its place when LocateScriptLine finds
// one, into the window (the status window for windows without a record and
// for transfer, list and custom windows), then clears it.
int PrintScriptError(HWND window, const ScriptErrorLocation *location);

// Formats a message template into out (size bytes, always cut to fit):
// "%s" takes the next of the two arguments, "%1" and "%2" a given one,
// "%%" is a percent sign; any other '%' stays as it is. Arguments are never
// read as formats. Returns out.
char *FormatMessageText(char *out, size_t size, const char *format, const char *first, const char *second);
// The same with the template of a string-table message.
char *FormatStringMessage(char *out, size_t size, int messageId, const char *first, const char *second);

// Shows the fatal-error box (kind 5); tests replace it so nothing blocks.
using ErrorBoxFunction = void (*)(HWND owner, const char *text, const char *caption);
extern ErrorBoxFunction ShowErrorBox;
