// Stand-ins for services of this folder's modules that are not built yet
// (see chrome_standins.h).
#include "chrome/chrome_standins.h"

// ---- used by the settings loader ----
void FindMailProgramPath(char *path) {}
void LoadDropCommands() {}
void LoadTransparencySettings() {}
StringListNode *UrlList;

// The last operation starts at -1 so that no call yet can be told from a call with operation 0.
int StandinTrayCommandCount = 0, StandinTrayLastCommand = -1;
int TrayIconCommand(int operation)
{
    ++StandinTrayCommandCount;
    StandinTrayLastCommand = operation;
    return 1;
}

// ---- used by the window records, window creation and the child windows ----
#include "frame/window_record.h"

int SortWindowsOption = 0;
void StopWindowAlert(HWND window) {}
void SetToolbarNotifyGlyph(int state) {}
void SetToolbarUrlGlyph(int state) {}
void LayoutSwitchbar() {}
void RedrawSwitchbarButton(WindowRecord *record) {}
// A nonzero flag minimizes the window; 0 shows it without activating it, so the active window
// keeps the focus.
void SwitchbarActivateWindow(HWND window, int flag) { ShowWindow(window, flag ? SW_MINIMIZE : SW_SHOWNOACTIVATE); }
// Hands out the record's own name, not a copy, so the pointer must not outlive the record; a null
// record gives null.
const char *SwitchbarLabel(WindowRecord *record) { return record ? record->name : nullptr; }
int HasSwitchbarButton(HWND window) { return 0; }
void UpdateWindowSystemMenu(HWND window) {}
void ApplyTransparencyAll(HWND window) {}
void LoadWindowBackgroundSetting(WindowRecord *record) {}
void PaintWindowBackground(HWND window, int flag) {}
void HandleDroppedFiles(HWND window, HDROP drop)
{
    // DragFinish releases the memory the system allocated for the drop, so the handle must not be
    // used after this call.
    if (drop) DragFinish(drop);
}
void DrawActivityFrame(WindowRecord *record, HDC dc) {}
void RedrawActivityMarks() {}
int TransparentBlit(HDC source, int sx, int sy, int sw, int sh, HDC target, int tx, int ty, int tw, int th,
                    COLORREF key)
{
    // TransparentBlt takes the target first and the source second, the reverse of this parameter
    // list. The BOOL result is narrowed to 1 or 0.
    return TransparentBlt(target, tx, ty, tw, th, source, sx, sy, sw, sh, key) ? 1 : 0;
}
// Mapping type 2 turns a virtual key into its unshifted character, and 0 means that the key has
// none.
int KeyToChar(int virtualKey) { return (int)MapVirtualKeyA((UINT)virtualKey, 2); }

// ---- used by the frame start-up, frame window and one-second tick ----
void RunUninstall() {}
void CreateToolbar() {}
void CreateSwitchbar() {}
void SetToolbarConnectGlyph(int) {}
void LoadMainBackground() {}
WindowRecord *MainBackground;
void FreeMainBackground() {}
int AlwaysShowTrayIcon;
void RegisterAssociations() {}
// Passes every event down the hook chain and returns that result, so other hooks still see the key
// and can decide about it.
LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam) { return CallNextHookEx(nullptr, code, wParam, lParam); }
void FreeSwitchbarLibrary() {}
void OnTrayNotify(LPARAM) {}
void RestoreFromTray(int) {}
void HideToTray() {}
WindowAlert *WindowAlertList;
int WindowAlertTimerRunning;
void FreeAllWindowAlerts() {}
void SaveUrlList(int) {}
HWND ToolbarWindow, SwitchbarWindow;
// These start nonzero while both window handles start null, so a shown toolbar does not imply that
// ToolbarWindow exists.
int ToolbarShown = 1, ToolbarHeight = 26, SwitchbarWidth = 120;
int TrayIconWanted, TrayIconLost;

// ---- used by the server connection ----
int StandinTrayBlinkCalls;
void StartTrayBlink(int) { StandinTrayBlinkCalls++; }

// ---- used by the line printer, the activity flashing and the highlight rules ----
#include "foundation/bounded_text.h"
int StandinAlertCalls;
HWND StandinAlertWindow;
HighlightRule *StandinAlertRule;
// Adds nothing to WindowAlertList, so FindWindowAlert does not report a window just because it was
// passed here. The rule is kept as a bare pointer and must stay valid for as long as it is read.
void StartWindowAlert(HWND window, HighlightRule *rule)
{
    ++StandinAlertCalls;
    StandinAlertWindow = window;
    StandinAlertRule = rule;
}
WindowAlert *FindWindowAlert(HWND window)
{
    // Compares handles exactly: 0 matches only an alert stored with 0, not one stored with the
    // frame's handle.
    for (WindowAlert *a = WindowAlertList; a; a = a->next)
        if (a->window == window) return a;
    return nullptr;
}
int StandinCatchUrlsCalls;
char StandinCatchUrlsText[1000];
int CatchUrls(const char *text, char *result, int mode, int urlCatchFlag)
{
    // The result buffer is not written, so callers must go by the returned 0 and not read it.
    ++StandinCatchUrlsCalls;
    CopyText(StandinCatchUrlsText, text);
    return 0;
}
