// Stand-ins for services of this folder's modules that are not built yet
// (see frame_standins.h).
#include "frame/frame_standins.h"

#include "foundation/bounded_text.h"

// Gives the frame's callers working definitions of functions and variables so that they can link
// and run. Many bodies do nothing or answer 0, and functions with output parameters still fill
// them with a defined value. Globals whose names begin with Standin let a test see calls or steer
// answers; nothing here resets the counters, so a test compares against the value it started from.
// A few functions do real work: the main-menu commands drive the server connection and the MDI
// client, a log file name is built from a window name, and bitmap files are loaded.
int DialogOpenRequest = 0;



// ---- used by the settings loader ----
void LoadDoubleClickCommands() {}
void LoadNickColourRules() {}

void CloseWindowLog(WindowRecord *record) {}
int OpenWindowLog(WindowRecord *record) { return 0; }

// ---- used by window creation, the child window procedure and closing ----
#include "frame/window_record.h"
#include "frame/command_line.h"
#include "irc/server_connection.h"

int StandinToggleWindowLogCalls = 0;
int ToggleWindowLog(HWND window, int print, int remember, int ask, const char *file, int replay)
{
    ++StandinToggleWindowLogCalls;
    return 0;
}
int ReadWindowLogSetting(const char *name, char *out, int size)
{
    // The buffer is emptied even though 0 is returned, so a caller that reads it without checking
    // the answer finds a terminated text.
    if (out && size > 0) out[0] = 0;
    return 0;
}
void ResetCompletion() {}
void CompleteInputWord(HWND window) {}
const char PrivateMessagePrefix[] = "/msg ";
int DoWindowCommand(HWND window, WPARAM command) { return 0; }
int OnTextDoubleClick(HWND window, POINT point) { return 0; }
int OnLeftButtonDown(HWND window, POINT point, int keys) { return 0; }
int OnLeftButtonUp(HWND window, POINT point, int keys) { return 0; }
int OnWindowRightClick(HWND window, POINT point) { return 0; }
int OnMouseMove(HWND window, POINT point, int keys) { return 0; }
int OnListSelectionChange(HWND window) { return 0; }
int OnListDoubleClick(HWND window) { return 0; }
void CloseColourPopup() {}
void EndTextSelection() {}
HWND HotSpotWindow = nullptr;
int UpdateHotSpotCursor(int reset) { return 0; }
INT_PTR CALLBACK FindDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Ending the dialog while it is being initialised destroys it before it is ever shown, so a
    // modal call returns 0 at once.
    if (message == WM_INITDIALOG) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

// ---- used by the frame start-up, frame window and one-second tick ----
void DestroyPopupMenu() {}
void RebuildMenuBarPopup(int, int) {}
void DestroyGeneratedMenus() {}
HMENU MenuBarScriptPopup;
int CurrentPopupKind;
void UpdateWindowMenu() {}
void UpdateHelpMenu() {}
void BuildBackgroundMenu(POINT) {}
// Answers 1 for a command it claims and 0 for one that FrameWindowProc should pass on to the
// default frame procedure.
int OnMainMenuCommand(HWND frame, WPARAM wParam, LPARAM lParam)
{
    // The MDI client is found by class name among the frame's direct children, because the bars
    // are children too and may come first. Without a match mdi ends null and the window commands
    // below do nothing, yet still answer 1.
    HWND mdi = GetWindow(frame, GW_CHILD);
    while (mdi) {
        char name[16] = "";
        GetClassNameA(mdi, name, sizeof name);
        if (!lstrcmpiA(name, "MDIClient")) break;
        mdi = GetWindow(mdi, GW_HWNDNEXT);
    }
    switch (LOWORD(wParam)) {
    case 101: // connect or disconnect (the server connection's toggle)
        // One command serves both directions: an open socket, a finished connection, one in
        // progress or a pending retry each count as connected, so choosing it while only a retry
        // is waiting cancels that retry.
        if (ServerRetryPending || ServerSocket != INVALID_SOCKET || ServerConnectedFlag || ServerConnecting) {
            // The start-up server, channels and port are emptied first, so that
            // EndServerConnection already runs without a start-up target.
            StartupServer[0] = StartupChannels[0] = 0;
            StartupPort = 0;
            EndServerConnection();
        } else {
            BeginServerConnection(1);
        }
        return 1;
    // Posted, not sent, so this command has returned before the close sequence begins.
    case 104: PostMessageA(frame, WM_CLOSE, 0, 0); return 1;
    case 122: if (mdi) SendMessageA(mdi, WM_MDICASCADE, 0, 0); return 1;
    case 123: if (mdi) SendMessageA(mdi, WM_MDITILE, 0, 0); return 1;
    case 124: if (mdi) SendMessageA(mdi, WM_MDIICONARRANGE, 0, 0); return 1;
    case 125: {
        HWND active = mdi ? (HWND)SendMessageA(mdi, WM_MDIGETACTIVE, 0, 0) : nullptr;
        if (active) SendMessageA(active, WM_CLOSE, 0, 0);
        return 1;
    }
    // Ids 101 to 134 without a case are claimed but do nothing. Others answer 0, which matters for
    // ids the default frame procedure handles itself, such as the child windows listed in the
    // Window menu.
    default: return (LOWORD(wParam) >= 101 && LOWORD(wParam) <= 134) ? 1 : 0;
    }
}
void ClearHotSpot() {}
void RealizeActivePalette(HWND, HPALETTE) {}
void TrackMouseLeave() {}
void ReopenAllLogs() {}
void SaveNickColourRules() {}
void FreeAllNickColourRules() {}

// ---- used by text painting and the member list ----
HWND SelectionWindow = nullptr;
int StandinSelectionDraws = 0;
void DragTextSelection(HWND, LPARAM, HDC) { ++StandinSelectionDraws; }
int StandinNickColour = -1;
NickColourRule *MatchNickColourRule(HWND, const char *, int, int *colour, int *ruleNumber, int)
{
    // Only 0 to 15 pass through: a StandinNickColour of 4 gives 4, while -1 or 16 gives -1. The
    // null result therefore doesn't mean that no colour was set.
    if (colour) *colour = StandinNickColour >= 0 && StandinNickColour <= 15 ? StandinNickColour : -1;
    if (ruleNumber) *ruleNumber = -1;
    return nullptr;
}

// ---- used by the server-line dispatch and the address list (irc/) ----
#include <cstdint>
#include <cstring>

#include "foundation/hash_table.h"
#include "foundation/string_list.h"
#include "frame/window_list.h"

int StandinRecolourAllCalls = 0, StandinRecolourNickCalls = 0;
void RecolourAllNickLists() { StandinRecolourAllCalls++; }
void RecolourNickEverywhere(const char *) { StandinRecolourNickCalls++; }

// ---- used by buffer saving, the input line and its control codes ----
char *LogNameForWindow(const char *name, char *out, size_t size)
{
    if (!out || size == 0) return out;
    const char *blank = name ? strchr(name, ' ') : nullptr;
    // The limit of 91 counts the terminator, so at most 90 characters of the name remain and a
    // large buffer keeps room for the suffix.
    CopyText(out, size < 91 ? size : 91, blank ? blank + 1 : name);
    // The cast to unsigned char keeps accented letters: as a signed char they would be negative,
    // count as below 32 and turn into '_'.
    for (char *p = out; *p; ++p)
        if (strchr("\\/:*?\"<>|", *p) || (unsigned char)*p < 32) *p = '_';
    // The suffix comes after the replacement loop and is bounded by the full buffer size, not by
    // the limit of 91.
    AppendText(out, size, ".log");
    return out;
}
int StandinColourPopupCalls = 0, StandinColourPopupMode = -1;
HWND StandinColourPopupBox = nullptr;
int OpenColourPopup(HWND inputBox, int mode)
{
    ++StandinColourPopupCalls;
    StandinColourPopupBox = inputBox;
    StandinColourPopupMode = mode;
    return 1;
}
StringListNode *RecentNickList = nullptr;
HWND FindDialogWindow = nullptr;

// ---- used by the server connection ----
char StandinConnectCaption[100];
void SetConnectMenuCaption(const char *text)
{
    // A null caption is kept as an empty text, and a long one is cut at 99 characters plus
    // terminator.
    lstrcpynA(StandinConnectCaption, text ? text : "", sizeof StandinConnectCaption);
}

// ---- used by the line printer and the last-read marker ----
int StandinLogCalls = 0, StandinLogLastFlag = -1;
char StandinLogLastText[1300];
void WriteWindowLog(WindowRecord *record, char *text, int timeStamped)
{
    ++StandinLogCalls;
    StandinLogLastFlag = timeStamped;
    CopyText(StandinLogLastText, text);
}
int LoadPictureFile(char *file, HWND window, HBITMAP *bitmap, HPALETTE *palette)
{
    // Both outputs are cleared before any check, so each failure leaves them null. The palette
    // stays null after a successful load as well.
    if (bitmap) *bitmap = nullptr;
    if (palette) *palette = nullptr;
    if (!file || !*file || !bitmap) return 0;
    // Changes the caller's own buffer, so the name must be writable memory and never a string
    // literal.
    CharLowerA(file);
    *bitmap = (HBITMAP)LoadImageA(nullptr, file, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    return *bitmap ? 1 : 0;
}

// ---- used by the handlers of server commands ----
int StandinRecentNickCalls = 0;
void RememberRecentNick(const char *) { StandinRecentNickCalls++; }
void RenameRecentNick(const char *, const char *) { StandinRecentNickCalls++; }
int ForgetRecentNick(HWND, const char *)
{
    StandinRecentNickCalls++;
    return 0;
}
const char *FormatColouredNick(WindowRecord *, int, const char *nick)
{
    // The result lives in this one buffer: a caller that needs two nicks at once must copy the
    // first before asking for the second.
    static char text[100];
    CopyText(text, nick);
    return text;
}

// ---- used by the unknown-word fallback and plain text (builtins/) ----
int (*StandinOpenCommandHelpHook)(const char *name, const char *topic);
int OpenCommandHelp(const char *name, const char *topic, char *)
{
    // The hook's answer is passed on unchanged, which lets a test play both the opened and the
    // not-found case.
    return StandinOpenCommandHelpHook ? StandinOpenCommandHelpHook(name, topic) : 0;
}
int OwnMessageMark;
char HotSpotNick[100];
int HotSpotNickActive;
