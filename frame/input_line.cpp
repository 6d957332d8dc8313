// The input line (see input_line.h).
#include "frame/input_line.h"

#include <cstdlib>
#include <cstring>

#include "dcc/dcc_standins.h"
#include "dialogs/dialogs_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/error_sound.h"
#include "foundation/general_settings.h"
#include "foundation/option_vectors.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "foundation/window_helpers.h"
#include "frame/frame_standins.h"
#include "frame/input_history.h"
#include "frame/one_second_tick.h"
#include "frame/window_list.h"
#include "irc/irc_standins.h"
#include "script/event_ids.h"
#include "script/script_execution.h"
#include "script/script_standins.h"

// Takes what was entered out of a window's input box and runs it line by line, and puts formatting
// codes into edit boxes. SubmitInputLine empties the box and hands the text to SubmitText, which
// deals with recall texts and chats that are not open, then lets ForEachInputLine pass each line
// to RunEnteredLine. There the line is recorded, offered to the input event and, unless that stops
// it, run. A line may close its own window, so the EntryRun carries the record and is tested again
// around the script calls. The Ctrl and Enter flags hold for one entry only.
int InputEnterFlag = 0;
int InputControlFlag = 0;
int InputNoEnterFlag = 0;
char *LastEnteredLine = nullptr;

void FreeLastEnteredLine()
{
    free(LastEnteredLine);
    LastEnteredLine = nullptr;
}

// The copy is made before the old line is freed, so running out of memory keeps the old line and a
// line that points into LastEnteredLine would still be read intact.
static void SetLastEnteredLine(const char *line)
{
    size_t n = strlen(line);
    char *copy = (char *)malloc(n + 1);
    if (!copy) return; // the previous line stays
    memcpy(copy, line, n + 1);
    free(LastEnteredLine);
    LastEnteredLine = copy;
}

static bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

static void Repaint(HWND box)
{
    InvalidateRect(box, nullptr, TRUE);
    UpdateWindow(box);
}

static void CaretToEnd(HWND box, int position)
{
    SendMessageA(box, EM_SETSEL, position, position);
    SendMessageA(box, EM_SCROLLCARET, 0, 0);
}

// The end of the box's selection and the box's text length.
static void SelectionEnd(HWND box, DWORD *end, int *length)
{
    DWORD start = 0;
    *end = 0;
    SendMessageA(box, EM_GETSEL, (WPARAM)&start, (LPARAM)end);
    *length = GetWindowTextLengthA(box);
}

// Text such as "a", CR CR LF, "b", CR LF, CR LF, "c" gives two segments, "ab" and "c": the soft
// break vanishes and the empty line is neither handed on nor counted.
int ForEachInputLine(const char *text, int (*line)(const char *segment, void *context), void *context)
{
    if (!text || !line) return 0;
    int handed = 0;
    const char *p = text;
    while (*p) {
        // The segment runs to the next hard line break.
        const char *end = p;
        for (;;) {
            end += strcspn(end, "\r\n");
            // The tests run left to right and stop at the first mismatch, so the terminator is
            // never passed. The soft break must be recognised before the CR alone is taken as the
            // end of the line.
            if (end[0] == '\r' && end[1] == '\r' && end[2] == '\n') {
                end += 3; // a soft break stays inside the segment, dropped below
                continue;
            }
            break;
        }
        char segment[kLineBuffer];
        size_t kept = 0;
        // What lies beyond the limit is dropped, not handed on as another line, since p moves on
        // to end whatever was kept.
        for (const char *c = p; c < end && kept < (size_t)kMaxNodeText; ++c) {
            if (c[0] == '\r' && c[1] == '\r' && c[2] == '\n') {
                c += 2;
                continue;
            }
            segment[kept++] = *c;
        }
        segment[kept] = 0;
        // CR LF is stepped over as one break; a lone CR or LF takes one character, and at the
        // terminator p stays there and ends the loop.
        if (*end == '\r' && end[1] == '\n') end += 2;
        else if (*end) end += 1;
        p = end;
        if (!segment[0]) continue;
        ++handed;
        // The segment is counted before the call, so one that stops the run is included in the
        // result.
        if (!line(segment, context)) break;
    }
    return handed;
}

// ---- one entry ----

namespace {

struct EntryRun {
    HWND window;
    WindowRecord *record;
    int lineType;
    bool closed; // the window went away: no further line
};

// The record must be known to be alive before its window field is read. The handle alone is not
// enough, as Windows may give a destroyed window's handle to a new one.
bool WindowStillThere(const EntryRun &run)
{
    return IsWindow(run.window) && IsWindowRecordAlive(run.record) && run.record->window == run.window;
}

// Handles one line of the entry. Returning 0 stops ForEachInputLine, which happens only when the
// window is gone; a line held back by the input event still returns 1, so the lines after it run.
int RunEnteredLine(const char *line, void *context)
{
    EntryRun &run = *static_cast<EntryRun *>(context);
    if (!WindowStillThere(run)) {
        run.closed = true;
        return 0;
    }
    SetLastEnteredLine(line);
    // Both records are made before the event fires, so a line the event holds back can still be
    // recalled.
    AddInputHistory(run.window, line);
    int go = 1;
    if (OptionSetting(OPT_SCRIPT_EVENTS_ON)) {
        // The previous event window is put back afterwards, because an entry may be submitted
        // while another event is being handled.
        HWND saved = EventWindow;
        EventWindow = run.window;
        ScriptHaltFlag = 0;
        go = FireScriptEvent(nullptr, line, EVENT_INPUT, 0);
        EventWindow = saved;
    }
    // The event's script may have closed the window, so the record must not be used until it has
    // been tested again.
    if (!WindowStillThere(run)) {
        run.closed = true;
        return 0;
    }
    if (go) RunScriptLine(run.window, line, nullptr, run.lineType, nullptr, nullptr);
    return 1;
}

// Removes every line break (CR LF or a lone LF or CR) from text in place.
void JoinLines(char *text)
{
    char *out = text;
    for (const char *p = text; *p; ++p)
        if (*p != '\r' && *p != '\n') *out++ = *p;
    *out = 0;
}

// The whole text must match, so "!" recalls while "! hello" is sent as usual.
bool IsOneOf(const char *text, const char *const (&texts)[3])
{
    for (const char *t : texts)
        if (strcmp(text, t) == 0) return true;
    return false;
}

} // namespace

// The entry itself, once the text is out of the box (text is owned by the
// caller). Returns the result of SubmitInputLine.
static int SubmitText(HWND window, WindowRecord *r, char *text)
{
    if (MainWindowLocked && MainWindow && (IsIconic(MainWindow) || !IsWindowVisible(MainWindow))) return 0;
    // In a one-line box the Enter key's own line break lands wherever the caret was, so all breaks
    // are taken out: "ab", CR LF, "cd" becomes "abcd". A paste comes without the flag and keeps
    // its lines.
    if (!r->twoLineInput && InputEnterFlag) {
        JoinLines(text);
        if (!text[0]) {
            PlayErrorSound(0);
            return 0;
        }
    }
    if (IsOneOf(text, kRecallHistoryTexts)) {
        RecallPreviousInput(window);
        return 1;
    }
    if (IsOneOf(text, kRecallLastLineTexts)) {
        if (!LastEnteredLine) {
            PlayErrorSound(0);
            return 0;
        }
        char line[kLineBuffer];
        CopyText(line, LastEnteredLine);
        if (char *br = strstr(line, "\r\n")) *br = 0;
        SetWindowTextA(r->inputBox, line);
        CaretToEnd(r->inputBox, (int)strlen(line));
        return 1;
    }
    for (StringListNode *n = RecentNickList; n; n = n->next) n->value = 0;
    IdleSeconds = 0;
    // Only plain text needs a chat session in state 3; commands go on without one, so they still
    // work in a chat window that has none.
    if (text[0] != '/' && text[0] != CommandPrefix && r->type == WT_PRIVATE &&
        (r->subtype == WS_CHAT || r->subtype == WS_FILE_SERVER)) {
        DccChatSession *session = FindDccChatByWindow(window);
        if (!session || session->state != 3) {
            PlayErrorSound(0);
            return 0;
        }
    }
    // The keys are read once, before any line runs, so every line of the entry has the same type
    // even if Ctrl is released meanwhile.
    InputControlFlag = KeyDown(VK_CONTROL) ? 1 : 0;
    InputNoEnterFlag = KeyDown(VK_RETURN) ? 0 : 1;
    EntryRun run = {window, r, InputControlFlag ? kPlainTextLineType : kInputLineType, false};
    ForEachInputLine(text, RunEnteredLine, &run);
    // The lines may have closed the window, so the box is touched only after a further test. The
    // prefix replaces whatever the lines left in the box.
    if (!run.closed && WindowStillThere(run) && r->inputBox && r->inputPrefix[0]) {
        SetWindowTextA(r->inputBox, r->inputPrefix);
        CaretToEnd(r->inputBox, (int)strlen(r->inputPrefix));
    }
    return 1;
}

int SubmitInputLine(HWND window, int mode)
{
    if (SelectionWindow && SelectionWindow == window) EndTextSelection();
    WindowRecord *r = FindWindowRecord(window);
    if (!r || !r->inputBox) return 0;
    HWND box = r->inputBox;
    DWORD selectionEnd;
    int length;
    SelectionEnd(box, &selectionEnd, &length);

    if (mode == 2) {
        if (!r->twoLineInput) return 1;
        if ((int)selectionEnd < length || length <= 0) return 0;
        // 60000 stands for a position past the text; the edit control limits it to the end.
        CaretToEnd(box, 60000);
        SendMessageA(box, EM_REPLACESEL, TRUE, (LPARAM) "\r\n");
        Repaint(box);
        CaretToEnd(box, 60000);
        return 2;
    }
    // In a two-line box, a break typed in the middle of the text is ordinary editing and does not
    // submit.
    if (r->twoLineInput && (int)selectionEnd < length) return 0;
    if (length <= 0) return 0;
    char *text = (char *)malloc((size_t)length + 10);
    if (!text) return 0;
    int read = GetWindowTextA(box, text, length + 5);
    if (read < 0) read = 0;
    text[read] = 0;
    // The box is emptied before the text is handled, so that a recalled line, the prefix or text
    // set by a script is not wiped afterwards.
    SetWindowTextA(box, "");
    Repaint(box);
    int result = 1;
    if (read == 0) {
        if (mode == 1) PlayErrorSound(0);
    } else {
        result = SubmitText(window, r, text);
    }
    free(text);
    InputControlFlag = 0;
    InputNoEnterFlag = 0;
    return result;
}

// ---- control codes ----

// 1 for an edit box of a chat window, 2 for one of the dialogs that take
// codes, else 0.
static int ControlCodeOwner(HWND parent)
{
    // The result also goes to OpenColourPopup, so the two kinds of owner must stay distinct.
    // Testing the parent's owner as well covers edit boxes on windows that a dialog owns.
    if (!parent) return 0;
    if (FindWindowRecord(parent)) return 1;
    HWND owner = GetWindow(parent, GW_OWNER);
    auto isOrOwns = [&](HWND dialog) { return dialog && (parent == dialog || owner == dialog); };
    if (parent == ScriptEditorWindow && ScriptEditorWindow) return 2;
    if (isOrOwns(ChannelDialogState.dialog)) return 2;
    if (parent == MessageDialogWindow && MessageDialogWindow) return 2;
    if (isOrOwns(FindReplaceWindow)) return 2;
    if (parent == FindDialogWindow && FindDialogWindow) return 2;
    if (FindScriptDialogByHwnd(parent) || (owner && FindScriptDialogByHwnd(owner))) return 2;
    return 0;
}

// Puts text at position: the selection set there, scrolled into view, and
// replaced by the text.
static void InsertAt(HWND edit, DWORD position, const char *text)
{
    SendMessageA(edit, EM_SETSEL, position, position);
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    SendMessageA(edit, EM_REPLACESEL, TRUE, (LPARAM)text);
}

int InsertControlCode(int code)
{
    HWND edit = GetFocus();
    char className[64] = "";
    if (edit) GetClassNameA(edit, className, sizeof className);
    if (!edit || !GetEditClassKind(className)) {
        PlayErrorSound(0);
        return 0;
    }
    if (GetWindowLongA(edit, GWL_STYLE) & ES_READONLY) return 0;
    int owner = ControlCodeOwner(GetParent(edit));
    if (!owner) return 0;
    char c = (char)(code & 0xFF);
    if (c != 2 && c != 3 && c != 15 && c != 22 && c != 31) return 0;
    // The popup is given the edit box and owner kind before the code is inserted and the caret
    // moved.
    if (c == 3 && OptionSetting(OPT_COLOUR_POPUP_ON_CODE)) OpenColourPopup(edit, owner);

    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    char one[2] = {c, 0};
    if (start == end) {
        char twice[3] = {c, c, 0};
        InsertAt(edit, start, KeyDown(VK_SHIFT) ? twice : one);
        // With Shift both codes go in at the caret, and start + 1 lies between them, ready for the
        // text to be formatted. Without Shift it is simply behind the one code.
        SendMessageA(edit, EM_SETSEL, start + 1, start + 1);
    } else if (c == 3) {
        // The end goes first, so that start is still right for the second insertion.
        InsertAt(edit, end, one);
        InsertAt(edit, start, one);
        SendMessageA(edit, EM_SETSEL, start + 1, start + 1);
    } else {
        // The first code shifts the rest by one, hence end + 1: with 3 to 7 selected, the codes go
        // in at 3 and 8.
        InsertAt(edit, start, one);
        InsertAt(edit, end + 1, one);
    }
    return 1;
}
