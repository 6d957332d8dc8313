// Script and command errors (see script_errors.h). Message templates come
// from the string table, or from a language module, so they are outside
// input: they are expanded by FormatMessageText, which knows only its own
// placeholders and copies every argument as plain text.
#include "script/script_errors.h"

#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/program_version.h"
#include "foundation/resource_strings.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "frame/colours.h"
#include "frame/line_printer.h"
#include "frame/window_list.h"
#include "script/script_file_record.h"
#include "script/script_standins.h"
#include "script/script_text.h"

// Turns failures into readable messages and brings them to the user. The two reporters format a
// string-table text into the shared ScriptErrorText and return 0, so a caller can report and fail
// in one expression. Given a window, ReportCommandError prints at once; otherwise the text waits
// until the end of the run, when PrintScriptError adds the file and line found by LocateScriptLine
// and prints it. An empty buffer means that no error waits, so the code that prints a text also
// clears it.
char ScriptErrorText[kScriptErrorSize];

namespace {

// MessageBoxA returns after the user has closed the box. Callers go through the ShowErrorBox
// pointer, so this wait can be replaced.
void DefaultErrorBox(HWND owner, const char *text, const char *caption)
{
    MessageBoxA(owner, text, caption, MB_OK | MB_ICONERROR);
}

// A message box runs its own message loop, so another fatal error can be reported while it is up.
// That second one is dropped: its text is cleared and 0 is returned.
int ErrorBoxOpen = 0; // a fatal-error box is shown; no second one opens

bool Present(const char *text) { return text && text[0]; }

// Appends length bytes of text to out (size bytes in all).
void AppendBytes(char *out, size_t size, size_t &used, const char *text, size_t length)
{
    // used counts the characters before the terminator. Written as an addition, the test keeps
    // size - used - 1 from wrapping. With size 10 and used 7 there is room for 2: a 5-byte text is
    // cut to 2 and the terminator lands at index 9.
    if (used + 1 >= size) return;
    size_t room = size - used - 1;
    if (length > room) length = room;
    memcpy(out + used, text, length);
    used += length;
    out[used] = 0;
}

} // namespace

ErrorBoxFunction ShowErrorBox = DefaultErrorBox;

// Neither argument may point into out, because out is emptied before they are read. Numbered
// placeholders do not move the "%s" counter: "%2: %s" with "a" and "b" gives "b: a". A third "%s"
// gives nothing, and a null argument counts as empty.
char *FormatMessageText(char *out, size_t size, const char *format, const char *first, const char *second)
{
    if (!out || !size) return out;
    out[0] = 0;
    if (!format) return out;
    const char *arguments[2] = {first ? first : "", second ? second : ""};
    int nextArgument = 0;
    size_t used = 0;
    for (const char *p = format; *p; p++) {
        if (*p != '%') {
            AppendBytes(out, size, used, p, 1);
            continue;
        }
        const char *value = nullptr;
        if (p[1] == 's') {
            value = nextArgument < 2 ? arguments[nextArgument++] : "";
            p++;
        } else if (p[1] == '1' || p[1] == '2') {
            value = arguments[p[1] - '1'];
            p++;
            if (p[1] == 's') p++; // "%1s" reads as "%1"
        } else if (p[1] == '%') {
            value = "%";
            p++;
        } else {
            // Only the '%' is consumed here. The character after it is handled by the next turn,
            // and when that is the terminator, the loop ends without stepping past it.
            AppendBytes(out, size, used, p, 1);
            continue;
        }
        // The value goes straight to the output and is not scanned again, so a "%s" inside an
        // argument comes out as those two characters.
        AppendBytes(out, size, used, value, strlen(value));
    }
    return out;
}

char *FormatStringMessage(char *out, size_t size, int messageId, const char *first, const char *second)
{
    char format[kValueBuffer];
    LoadResString(messageId, format);
    return FormatMessageText(out, size, format, first, second);
}

// A kind whose name or text is missing formats nothing and leaves the buffer as it was. Out of
// memory and file not opened have wordings that need neither.
int ReportCommandError(HWND window, const char *name, const char *text, int kind)
{
    char *error = ScriptErrorText;
    const size_t size = sizeof ScriptErrorText;
    switch (kind) {
    case CMD_ERROR_MISSING_ARGUMENTS:
        if (Present(name)) FormatStringMessage(error, size, MSG_COMMAND_MISSING_ARGUMENTS, name, nullptr);
        break;
    case CMD_ERROR_FILE_NOT_FOUND:
        if (Present(name) && Present(text)) FormatStringMessage(error, size, MSG_COMMAND_FILE_NOT_FOUND, name, text);
        break;
    case CMD_ERROR_OUT_OF_MEMORY:
        if (Present(name)) FormatStringMessage(error, size, MSG_COMMAND_OUT_OF_MEMORY, name, nullptr);
        else if (Present(text)) FormatStringMessage(error, size, MSG_OUT_OF_MEMORY_TEXT, text, nullptr);
        else FormatStringMessage(error, size, MSG_OUT_OF_MEMORY, nullptr, nullptr);
        break;
    case CMD_ERROR_INVALID_ARGUMENTS:
        if (Present(name)) FormatStringMessage(error, size, MSG_COMMAND_INVALID_ARGUMENTS, name, nullptr);
        break;
    case CMD_ERROR_FILE_NOT_OPENED:
        if (Present(name) && Present(text)) FormatStringMessage(error, size, MSG_COMMAND_FILE_NOT_OPENED, name, text);
        else FormatStringMessage(error, size, MSG_FILE_NOT_OPENED, nullptr, nullptr);
        break;
    case CMD_ERROR_FATAL:
        // A fatal error takes its text from the text parameter and is owned by the main window,
        // whatever window was passed.
        if (Present(text) && !ErrorBoxOpen) {
            char message[kValueBuffer];
            FormatStringMessage(message, sizeof message, MSG_FATAL_ERROR, text, nullptr);
            ErrorBoxOpen = 1;
            ShowErrorBox(MainWindow, message, PROGRAM_TITLE);
            ErrorBoxOpen = 0;
        }
        // The box has already told the user, so nothing may be left over for the end of the run to
        // print.
        error[0] = 0;
        return 0;
    case CMD_ERROR_READY_TEXT:
        // The finished message is passed as an argument and not as the template, so percent signs
        // in it stay as they are.
        if (Present(name)) FormatMessageText(error, size, "%s", name, nullptr);
        break;
    case CMD_ERROR_NO_WINDOW:
        if (Present(name)) FormatStringMessage(error, size, MSG_COMMAND_NO_WINDOW, name, nullptr);
        break;
    case CMD_ERROR_SELECTION_MEMORY:
        if (Present(name)) FormatStringMessage(error, size, MSG_COMMAND_SELECTION_MEMORY, name, nullptr);
        break;
    case CMD_ERROR_RESULT_TOO_LONG:
        if (Present(name)) FormatStringMessage(error, size, MSG_COMMAND_RESULT_TOO_LONG, name, nullptr);
        break;
    case CMD_ERROR_SWITCHED_OFF:
        if (Present(name)) FormatStringMessage(error, size, MSG_COMMAND_SWITCHED_OFF, name, nullptr);
        break;
    case CMD_ERROR_NOT_CONNECTED:
        if (Present(name)) FormatStringMessage(error, size, MSG_COMMAND_NOT_CONNECTED, name, nullptr);
        break;
    default: // CMD_ERROR_CLEAR and unknown kinds
        error[0] = 0;
        return 0;
    }
    // Clearing after the print keeps the end of the run from showing the same error a second time.
    if (window && error[0]) {
        PrintOptions.wrapWidth = 0;
        PrintLine(window, error, InfoColour);
        error[0] = 0;
    }
    return 0;
}

int ReportIdentifierError(StringListNode *identifier, char *scratch, int kind)
{
    char name[kLineBuffer] = "";
    if (identifier && identifier->text) {
        // The name is cut in a local copy, so the token keeps its arguments: "$left(abc,2)" is
        // reported as "$left".
        CopyText(name, identifier->text);
        char *open = strchr(name, '(');
        if (open) *open = 0;
    }
    if (scratch) CopyText(scratch, kLineBuffer, name);
    int message;
    // These numbers are a set of their own and do not match CommandErrorKind: 3 means an argument
    // that is too long here, but invalid arguments there.
    switch (kind) {
    case 3: message = MSG_IDENT_ARGUMENT_TOO_LONG; break;
    case 4: message = MSG_IDENT_TOO_FEW_ARGUMENTS; break;
    case 5: message = MSG_IDENT_TOO_MANY_ARGUMENTS; break;
    case 6: message = MSG_IDENT_INVALID_ARGUMENTS; break;
    case 8: message = MSG_IDENT_OUT_OF_MEMORY; break;
    case 9: message = MSG_IDENT_RESULT_TOO_LONG; break;
    case 10: message = MSG_IDENT_SWITCHED_OFF; break;
    default: message = MSG_IDENT_ERROR; break;
    }
    LoadResString(message, ScriptErrorText);
    AppendText(ScriptErrorText, name);
    return 0;
}

namespace {

// Searches one list of files; see LocateScriptLine.
ScriptFileRecord *LocateInList(ScriptFileRecord *files, const ScriptErrorLocation *location, StringListNode **line,
                               int *number)
{
    for (ScriptFileRecord *file = files; file; file = file->next) {
        StringListNode *remembered = nullptr;
        int rememberedNumber = 0, n = 0;
        for (StringListNode *l = file->lines; l; l = l->next) {
            n++;
            // Nodes are compared by address, so two lines with the same text are not confused. The
            // exact line ends the search at once.
            if (l == location->failedLine) {
                *line = l;
                *number = n;
                return file;
            }
            // A weaker match is only remembered, because the failed line itself may still follow
            // in this file. With the first line at 3 and the failed line at 5, the answer is 5. If
            // both weak candidates occur, the later one is kept.
            if (l == location->firstLine || l == location->aliasLine) {
                remembered = l;
                rememberedNumber = n;
            }
        }
        if (remembered) {
            *line = remembered;
            *number = rememberedNumber;
            return file;
        }
    }
    return nullptr;
}

} // namespace

ScriptFileRecord *LocateScriptLine(const ScriptErrorLocation *location, StringListNode **line, int *number)
{
    StringListNode *dummyLine;
    int dummyNumber;
    if (!line) line = &dummyLine;
    if (!number) number = &dummyNumber;
    *line = nullptr;
    *number = 0;
    if (!location) return nullptr;
    ScriptFileRecord *lists[3] = {AliasFileList, MenuFileList, EventScriptFileList};
    for (ScriptFileRecord *list : lists) {
        ScriptFileRecord *file = LocateInList(list, location, line, number);
        if (file) return file;
    }
    return nullptr;
}

int PrintScriptError(HWND window, const ScriptErrorLocation *location)
{
    StringListNode *line = nullptr;
    int number = 0;
    ScriptFileRecord *file = LocateScriptLine(location, &line, &number);
    if (file && line) {
        const char *name = strrchr(file->path, '\\');
        // "C:\scripts\a.ini" is shown as "a.ini"; a path without a backslash is shown whole.
        name = name ? name + 1 : file->path;
        char numberText[16], place[kValueBuffer];
        FormatText(numberText, sizeof numberText, "%d", number);
        // The number is the first argument and the file name the second, so a template can order
        // them with "%1" and "%2".
        FormatStringMessage(place, sizeof place, MSG_SCRIPT_ERROR_PLACE, numberText, name);
        AppendText(ScriptErrorText, place);
    }
    WindowRecord *record = FindWindowRecord(window);
    if (!record || record->type >= WT_TRANSFER) window = StatusWindow;
    char prefix[kValueBuffer];
    LoadResString(MSG_SCRIPT_STOPPED, prefix);
    // Only the first eight characters of the message are compared, so a text that differs after
    // them is still recognised as a stopped script.
    prefix[8] = 0;
    // The test for an empty prefix is needed because an empty string would match every error and
    // give it the second colour.
    int colour = prefix[0] && strlen(ScriptErrorText) >= strlen(prefix) && StartsWithNoCase(ScriptErrorText, prefix)
                     ? Info2Colour
                     : InfoColour;
    PrintOptions.wrapWidth = 0;
    int result = PrintLine(window, ScriptErrorText, colour);
    ScriptErrorText[0] = 0;
    return result;
}
