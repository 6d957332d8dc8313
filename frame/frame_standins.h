// Stand-ins for services of this folder's modules that are not built yet.
// Each keeps the real name and signature, does the least that lets its
// callers run, and goes when the real module lands.
#pragma once

#include <windows.h>

struct WindowRecord;

// How the dialog being opened by a main-menu command was asked for: 0 menu
// bar, 1 toolbar, 2 a command of the active window, 3 the tray menu.
extern int DialogOpenRequest;

// Prints one logical line into a window's buffer (the stand-in records the
// last line and its colour for tests, in PrintLineLastText / PrintLineLastColour).
int PrintLine(HWND window, const char *text, int colour);
extern char PrintLineLastText[1000];
extern int PrintLineLastColour;
extern HWND PrintLineLastWindow;


// ---- used by the settings loader ----
// Reads the per-channel option block of a channel window, or with null the
// global block (the stand-in reads nothing).
void ReadChannelOptionBlock(HWND window);
// Start-up loaders of the double-click commands, highlight rules, last-read
// marker and nick-colour rules.
void LoadDoubleClickCommands();
void LoadHighlightRules();
void LoadLineMarkerSettings();
void LoadNickColourRules();
// Closes a window's log (session end line) and opens it again from the
// current log folder; the stand-ins only clear and report.
void CloseWindowLog(WindowRecord *record);
int OpenWindowLog(WindowRecord *record);

// ---- used by window creation, the child window procedure and closing ----
// Member list: recomputes the side-list width (the stand-in: the width in
// characters times the character unit, plus a scroll bar and 3 pixels); the
// side of a channel's member list (the stand-in answers
// StandinChannelListPosition).
void SetMemberListWidth(WindowRecord *record, int mode);
int GetChannelListPosition(HWND window);
extern int StandinChannelListPosition;
// Per-window options (stand-ins: nothing stored).
int ReadWindowOnTop(WindowRecord *record);
int ReadWindowLineSpacing(WindowRecord *record);
int ReadWindowTimestampMode(WindowRecord *record);
int ReadWindowBeep(const char *name);
int ReadWindowAlert(const char *name);
int ReadWindowUrlCatch(const char *name);
// Logging: starts or stops a window's log (the stand-in counts the calls);
// the stored log setting of a window name into out, 1 when one is stored.
int ToggleWindowLog(HWND window, int print, int remember, int ask, const char *file, int replay);
int ReadWindowLogSetting(const char *name, char *out, int size);
extern int StandinToggleWindowLogCalls;
// The last-read marker's on setting.
extern int LineMarkerOn;
// Paints the visible text of a window (the stand-in counts the calls).
void PaintTextWindow(WindowRecord *record, HDC dc, int left, int top, int right, int bottom);
extern int StandinPaintCalls;
// Input history and the input line.
void KeepTypedInput(HWND window);
void RecallPreviousInput(HWND window);
void RecallNextInput(HWND window);
int SubmitInputLine(HWND window, int mode);
extern int InputEnterFlag;
extern int StandinSubmitCalls, StandinSubmitLastMode;
// Tab completion; the five-character private-message prefix.
void ResetCompletion();
void CompleteInputWord(HWND window);
extern const char PrivateMessagePrefix[];
// The window system-menu commands (the stand-in handles none: 0).
int DoWindowCommand(HWND window, WPARAM command);
// Mouse handling (stand-ins: nothing handled, 0).
int OnTextDoubleClick(HWND window, POINT point);
int OnLeftButtonDown(HWND window, POINT point, int keys);
int OnLeftButtonUp(HWND window, POINT point, int keys);
int OnWindowRightClick(HWND window, POINT point);
int OnMouseMove(HWND window, POINT point, int keys);
int OnListSelectionChange(HWND window);
int OnListDoubleClick(HWND window);
// The colour-number popup, the text selection and the hot spots.
void CloseColourPopup();
void EndTextSelection();
extern HWND HotSpotWindow;
int UpdateHotSpotCursor(int reset);
// The find dialog's procedure (the stand-in closes at once).
INT_PTR CALLBACK FindDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- used by the frame start-up, frame window and one-second tick ----
void DestroyPopupMenu();
void RebuildMenuBarPopup(int build, int redraw);
void DestroyGeneratedMenus();          // the two generated menus (shut-down)
extern HMENU MenuBarScriptPopup;         // the popup built from the menu-bar definitions
extern int CurrentPopupKind;
void UpdateWindowMenu();
void UpdateHelpMenu();
void BuildBackgroundMenu(POINT point);
// The main-menu commands. The stand-in does exit (104), cascade (122),
// tile (123), arrange icons (124) and close the active child (125).
int OnMainMenuCommand(HWND frame, WPARAM wParam, LPARAM lParam);
void ToggleWindowOnTop(HWND window, int on);
void ClearHotSpot();                    // forget the hot spot under the mouse
void RealizeActivePalette(HWND window, HPALETTE palette);
void TrackMouseLeave();
void StartFlashTimer();
void FlashWindowsTick();
extern int FlashTimerRunning;           // switchbar activity timer 140 runs
void ReopenAllLogs();
void FreeLastEnteredLine();            // LastEnteredLine (shut-down)
void FreeHighlightRules();
void SaveNickColourRules();
void FreeAllNickColourRules();
extern int PrintedLineCount;            // lines printed since the last tick
