// Stand-ins for services of this folder's modules that are not built yet
// (see frame_standins.h).
#include "frame/frame_standins.h"

#include "foundation/bounded_text.h"

int DialogOpenRequest = 0;

char PrintLineLastText[1000];
int PrintLineLastColour = -1;
HWND PrintLineLastWindow = nullptr;

int PrintLine(HWND window, const char *text, int colour)
{
    CopyText(PrintLineLastText, text);
    PrintLineLastColour = colour;
    PrintLineLastWindow = window;
    return 1;
}


// ---- used by the settings loader ----
void ReadChannelOptionBlock(HWND window) {}
void LoadDoubleClickCommands() {}
void LoadHighlightRules() {}
void LoadLineMarkerSettings() {}
void LoadNickColourRules() {}

void CloseWindowLog(WindowRecord *record) {}
int OpenWindowLog(WindowRecord *record) { return 0; }

// ---- used by window creation, the child window procedure and closing ----
#include "frame/window_record.h"

int StandinChannelListPosition = 0;
void SetMemberListWidth(WindowRecord *record, int mode)
{
    if (!record) return;
    int chars = record->sideListChars > 0 ? record->sideListChars : 10;
    record->sideListWidth = chars * record->charUnit + GetSystemMetrics(SM_CXVSCROLL) + 3;
}
int GetChannelListPosition(HWND window) { return StandinChannelListPosition; }
int ReadWindowOnTop(WindowRecord *record) { return 0; }
int ReadWindowLineSpacing(WindowRecord *record) { return 2; }
int ReadWindowTimestampMode(WindowRecord *record) { return record && record->type <= 2 ? 2 : 0; }
int ReadWindowBeep(const char *name) { return 0; }
int ReadWindowAlert(const char *name) { return 0; }
int ReadWindowUrlCatch(const char *name) { return 0; }
int StandinToggleWindowLogCalls = 0;
int ToggleWindowLog(HWND window, int print, int remember, int ask, const char *file, int replay)
{
    ++StandinToggleWindowLogCalls;
    return 0;
}
int ReadWindowLogSetting(const char *name, char *out, int size)
{
    if (out && size > 0) out[0] = 0;
    return 0;
}
int LineMarkerOn = 1;
int StandinPaintCalls = 0;
void PaintTextWindow(WindowRecord *record, HDC dc, int left, int top, int right, int bottom) { ++StandinPaintCalls; }
void KeepTypedInput(HWND window) {}
void RecallPreviousInput(HWND window) {}
void RecallNextInput(HWND window) {}
int InputEnterFlag = 0;
int StandinSubmitCalls = 0, StandinSubmitLastMode = -1;
int SubmitInputLine(HWND window, int mode)
{
    ++StandinSubmitCalls;
    StandinSubmitLastMode = mode;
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
int OnMainMenuCommand(HWND frame, WPARAM wParam, LPARAM lParam)
{
    HWND mdi = GetWindow(frame, GW_CHILD);
    while (mdi) {
        char name[16] = "";
        GetClassNameA(mdi, name, sizeof name);
        if (!lstrcmpiA(name, "MDIClient")) break;
        mdi = GetWindow(mdi, GW_HWNDNEXT);
    }
    switch (LOWORD(wParam)) {
    case 104: PostMessageA(frame, WM_CLOSE, 0, 0); return 1;
    case 122: if (mdi) SendMessageA(mdi, WM_MDICASCADE, 0, 0); return 1;
    case 123: if (mdi) SendMessageA(mdi, WM_MDITILE, 0, 0); return 1;
    case 124: if (mdi) SendMessageA(mdi, WM_MDIICONARRANGE, 0, 0); return 1;
    case 125: {
        HWND active = mdi ? (HWND)SendMessageA(mdi, WM_MDIGETACTIVE, 0, 0) : nullptr;
        if (active) SendMessageA(active, WM_CLOSE, 0, 0);
        return 1;
    }
    default: return (LOWORD(wParam) >= 101 && LOWORD(wParam) <= 134) ? 1 : 0;
    }
}
void ToggleWindowOnTop(HWND, int) {}
void ClearHotSpot() {}
void RealizeActivePalette(HWND, HPALETTE) {}
void TrackMouseLeave() {}
void StartFlashTimer() {}
void FlashWindowsTick() {}
int FlashTimerRunning;
void ReopenAllLogs() {}
void FreeLastEnteredLine() {}
void FreeHighlightRules() {}
void SaveNickColourRules() {}
void FreeAllNickColourRules() {}
int PrintedLineCount;
