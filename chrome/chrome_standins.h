// Stand-ins for services of this folder's modules that are not built yet.
// Each keeps the real name and signature, does the least that lets its
// callers run, and goes when the real module lands.
#pragma once

// ---- used by the settings loader ----
struct StringListNode;
// Keeps a configured mail program that exists, else fills in a registered
// mail handler's command (the stand-in keeps the path as it is).
void FindMailProgramPath(char *path);
// Start-up loaders of the drop commands and the transparency settings.
void LoadDropCommands();
void LoadTransparencySettings();
// The URL list, loaded from the URL-list file at start-up.
extern StringListNode *UrlList;

// The notification-area icon: operation 7 refreshes only the tip text. The
// stand-in counts the calls in StandinTrayCommandCount and keeps the last
// operation in StandinTrayLastCommand. 1 done, 0 failed.
int TrayIconCommand(int operation);
extern int StandinTrayCommandCount, StandinTrayLastCommand;

// ---- used by the window records, window creation and the child windows ----
#include <windows.h>
#include <shellapi.h>
struct WindowRecord;
// The sort-windows option of the switchbar (the window list is kept sorted).
extern int SortWindowsOption;
void StopWindowAlert(HWND window);
void SetToolbarNotifyGlyph(int state);
void SetToolbarUrlGlyph(int state);
// The switchbar (stand-ins: no buttons; the label is the window name).
void LayoutSwitchbar();
void RedrawSwitchbarButton(WindowRecord *record);
void SwitchbarActivateWindow(HWND window, int flag);
const char *SwitchbarLabel(WindowRecord *record);
int HasSwitchbarButton(HWND window);
void UpdateWindowSystemMenu(HWND window);
void ApplyTransparencyAll(HWND window);
void LoadWindowBackgroundSetting(WindowRecord *record);
void PaintWindowBackground(HWND window, int flag);
// Runs the drop rules for dropped files (the stand-in only frees the drop).
void HandleDroppedFiles(HWND window, HDROP drop);
void DrawActivityFrame(WindowRecord *record, HDC dc);
void RedrawActivityMarks();
// Copies with a transparent key colour (the stand-in uses TransparentBlt):
// 1 copied, 0 not available.
int TransparentBlit(HDC source, int sx, int sy, int sw, int sh, HDC target, int tx, int ty, int tw, int th,
                    COLORREF key);
// The character of a virtual key with the keyboard state (the stand-in maps
// the key without the state).
int KeyToChar(int virtualKey);

// ---- used by the frame start-up, frame window and one-second tick ----
void RunUninstall();
void CreateToolbar();
void CreateSwitchbar();
void SetToolbarConnectGlyph(int connected);
void LoadMainBackground();
extern WindowRecord *MainBackground;    // the main background's record, kept apart from the list
void FreeMainBackground();
extern int AlwaysShowTrayIcon;          // the tray icon is shown also while the frame is
void RegisterAssociations();
LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam);
void FreeSwitchbarLibrary();           // the library of the switchbar (after the loop)
void OnTrayNotify(LPARAM lParam);
void RestoreFromTray(int flag);
void HideToTray();
// One window alert, driven by frame timer 127.
struct WindowAlert {
    HWND window;        // 0 or the frame: the main window
    int flashState;     // 0-3
    int countdown;
    int alertMode;      // 0 none, 1 attention sound, 2 sound file
    char message[1000]; // evaluated into the main window's title
    char soundFile[260];
    WindowAlert *next;
};
extern WindowAlert *WindowAlertList;
extern int WindowAlertTimerRunning;
void FreeAllWindowAlerts();
void SaveUrlList(int flag);
extern HWND ToolbarWindow, SwitchbarWindow; // 0 while not created
extern int ToolbarShown, ToolbarHeight, SwitchbarWidth;
extern int TrayIconWanted, TrayIconLost; // the tray icon is wanted, and was lost

// ---- used by the server connection ----
// Starts blinking the tray icon for an activity (1 sending, 2 receiving;
// timers 130 and 131). The stand-in counts the calls.
void StartTrayBlink(int kind);
extern int StandinTrayBlinkCalls;

// ---- used by the line printer, the activity flashing and the highlight rules ----
struct HighlightRule;
// Starts the alert of a window (0 the main window), with a highlight rule
// or none. The stand-in only counts the calls and keeps the last window and
// rule (StandinAlertCalls, StandinAlertWindow, StandinAlertRule).
void StartWindowAlert(HWND window, HighlightRule *rule);
extern int StandinAlertCalls;
extern HWND StandinAlertWindow;
extern HighlightRule *StandinAlertRule;
// The window's running alert, or null (the stand-in searches WindowAlertList).
WindowAlert *FindWindowAlert(HWND window);
// Catches web and mail addresses of a printed line into the URL list; the
// number found. The stand-in counts the calls and keeps the last text
// (StandinCatchUrlsCalls, StandinCatchUrlsText) and finds nothing.
int CatchUrls(const char *text, char *result, int mode, int urlCatchFlag);
extern int StandinCatchUrlsCalls;
extern char StandinCatchUrlsText[1000];
