// Stand-ins for services of this folder's modules that are not built yet.
// Each keeps the real name and signature, does the least that lets its
// callers run, and goes when the real module lands.
#pragma once

// Whether a script socket holds the local port, whatever its state; 1 when
// held. OpenSocketOnFreePort skips such ports.
int ScriptSocketHoldsPort(unsigned short port);
// The stand-in has no sockets: it answers from this table, which tests fill.
extern unsigned short StandinScriptSocketPorts[16];
extern int StandinScriptSocketPortCount;

#include <windows.h>

// A script dialog's record: its window, the optional reference window it is
// placed against, its window region (0 when none), the next record.
struct ScriptDialog {
    HWND window;
    HWND reference;
    HRGN region;
    ScriptDialog *next;
};
// The record of a script dialog window, or null. The stand-in searches
// StandinScriptDialogs.
ScriptDialog *FindScriptDialogByHwnd(HWND window);
extern ScriptDialog *StandinScriptDialogs;

// ---- used by the window records, window creation and the child windows ----
struct WindowRecord;
// 1 when the bitmap belongs to the picture cache (the stand-in has none).
int IsCachedPicture(HBITMAP bitmap);
// Draws one line with its control codes in the rectangle (the stand-in draws
// the text as it is, opaque with the flag, clipped).
void DrawFormattedText(HDC dc, const char *text, RECT *rect, int textColour, int backColour, const char *face,
                       int size, int weight, int charSet, int selected, int opaque, int custom1, int custom2,
                       int custom3);
// Enlarges a picture window's backing bitmap to the window's size.
void GrowPictureBitmap(WindowRecord *record);
// The playback queue dialog, 0 while closed.
extern HWND PlaybackQueueDialog;

// ---- used by the frame start-up, frame window and one-second tick ----
int IsScriptDialog(ScriptDialog *dialog); // 1 while the record is in the list
struct ScriptSocket;
int IsScriptSocket(ScriptSocket *record);
void FireScriptSocketEvent(const char *text, ScriptSocket *record, int eventNumber, int subCode);
void OnScriptSocketAccept(SOCKET socket, LPARAM lParam);
void OnScriptSocketConnect(SOCKET socket, LPARAM lParam);
void OnScriptSocketRead(SOCKET socket, LPARAM lParam);
void OnScriptSocketWrite(SOCKET socket, LPARAM lParam);
void FreeAllScriptSockets();
void RunHighResScriptTimers();
struct ScriptTimer;
void RunDueScriptTimers(ScriptTimer *timer);
void RemoveScriptTimers(int mode);
extern int ScriptTimersExist;           // second-based script timers exist
struct StringListNode;
extern StringListNode *PlaybackQueue;   // text playback requests, the playing one first
void PlaybackTimerTick();
void EndPlaybackRequest(int mode, char *scratch);
void StartDdeServer();
void StopDdeServer();
void SaveDdeSettings();
void RunDdeQueue();
void DdeDisconnectTopic();
extern int DdeIdleCountdown;            // seconds until the cached DDE conversation ends
void TickPluginDlls(int unloadAll);
extern int PluginDllsLoaded;
void TickScriptTableExpiry(const char *text, int mode);
extern int ScriptTableExpiryPending;   // script-table items have expiry times
void FreeAllScriptTables();
void ClearRegexResults(int freeFlag);
void ReleaseAllComObjects();
void FreePictureCache(int all);

// ---- used by the frame message loop ----
extern HWND PlaybackSettingsDialog;     // the playback settings dialog, 0 while closed

// ---- used by text painting ----
struct WindowRecord;
// Copies a visible picture window's backing bitmap to the window (the
// stand-in counts the calls).
void RepaintPictureWindow(WindowRecord *record);
extern int StandinPictureRepaints;

// ---- used by the desktop-window switch and buffer clearing ----
// Every script socket, script dialog and other script record that refers to
// the old window refers to the new one (the stand-in updates the reference
// windows of StandinScriptDialogs).
void ReplaceScriptWindowHandle(HWND oldWindow, HWND newWindow);
// Clears a picture window: its backing bitmap filled with the background
// colour, the drawn extent reset, optionally repainted, the background
// picture dropped. The stand-in counts the calls.
void ClearPictureWindow(WindowRecord *record, int repaint);
extern int StandinPictureClears;

// ---- used by the host-lookup queue ----
// The answer for script sockets waiting for host: each leaves the lookup
// state and connects to the result, or (empty result) fires its open event
// with error 4 and is freed. The stand-in counts the calls.
void ContinueScriptSocketsAfterLookup(const char *host, const char *result);
extern int StandinScriptSocketLookups;
