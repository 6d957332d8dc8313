// Stand-ins for services of this folder's modules that are not built yet
// (see extensions_standins.h).
#include "extensions/extensions_standins.h"

unsigned short StandinScriptSocketPorts[16];
int StandinScriptSocketPortCount;

int ScriptSocketHoldsPort(unsigned short port)
{
    for (int i = 0; i < StandinScriptSocketPortCount && i < 16; i++)
        if (StandinScriptSocketPorts[i] == port) return 1;
    return 0;
}

ScriptDialog *StandinScriptDialogs = nullptr;
ScriptDialog *FindScriptDialogByHwnd(HWND window)
{
    for (ScriptDialog *d = StandinScriptDialogs; window && d; d = d->next)
        if (d->window == window) return d;
    return nullptr;
}

// ---- used by the window records, window creation and the child windows ----
#include <cstring>
int IsCachedPicture(HBITMAP bitmap) { return 0; }
void DrawFormattedText(HDC dc, const char *text, RECT *rect, int textColour, int backColour, const char *face,
                       int size, int weight, int charSet, int selected, int opaque, int custom1, int custom2,
                       int custom3)
{
    if (!dc || !rect || !text) return;
    ExtTextOutA(dc, rect->left, rect->top, (opaque ? ETO_OPAQUE : 0) | ETO_CLIPPED, rect, text,
                (UINT)strlen(text), nullptr);
}
void GrowPictureBitmap(WindowRecord *record) {}
HWND PlaybackQueueDialog = nullptr;

// ---- used by the frame start-up, frame window and one-second tick ----
int IsScriptDialog(ScriptDialog *dialog)
{
    for (ScriptDialog *d = StandinScriptDialogs; d; d = d->next)
        if (d == dialog) return 1;
    return 0;
}

int IsScriptSocket(ScriptSocket *) { return 0; }
void FireScriptSocketEvent(const char *, ScriptSocket *, int, int) {}
void OnScriptSocketAccept(SOCKET, LPARAM) {}
void OnScriptSocketConnect(SOCKET, LPARAM) {}
void OnScriptSocketRead(SOCKET, LPARAM) {}
void OnScriptSocketWrite(SOCKET, LPARAM) {}
void FreeAllScriptSockets() {}
void RunHighResScriptTimers() {}
void RunDueScriptTimers(ScriptTimer *) {}
void RemoveScriptTimers(int) {}
int ScriptTimersExist;
StringListNode *PlaybackQueue;
void PlaybackTimerTick() {}
void EndPlaybackRequest(int, char *) {}
void StartDdeServer() {}
void StopDdeServer() {}
void SaveDdeSettings() {}
void RunDdeQueue() {}
void DdeDisconnectTopic() {}
int DdeIdleCountdown;
void TickPluginDlls(int) {}
int PluginDllsLoaded;
void TickScriptTableExpiry(const char *, int) {}
int ScriptTableExpiryPending;
void FreeAllScriptTables() {}
void ClearRegexResults(int) {}
void ReleaseAllComObjects() {}
void FreePictureCache(int) {}

// ---- used by the frame message loop ----
HWND PlaybackSettingsDialog;

// ---- used by text painting ----
int StandinPictureRepaints;
void RepaintPictureWindow(WindowRecord *) { ++StandinPictureRepaints; }

// ---- used by the desktop-window switch and buffer clearing ----
void ReplaceScriptWindowHandle(HWND oldWindow, HWND newWindow)
{
    for (ScriptDialog *d = StandinScriptDialogs; d; d = d->next)
        if (d->reference == oldWindow) d->reference = newWindow;
}
int StandinPictureClears;
void ClearPictureWindow(WindowRecord *, int) { ++StandinPictureClears; }

// ---- used by the host-lookup queue ----
int StandinScriptSocketLookups;
void ContinueScriptSocketsAfterLookup(const char *, const char *) { ++StandinScriptSocketLookups; }
