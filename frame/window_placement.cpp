// The window placement store (see window_placement.h).
#include "frame/window_placement.h"

#include <cstdlib>
#include <cstring>

#include "dialogs/dialogs_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/option_vectors.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "frame/command_ids.h"
#include "frame/frame_standins.h"
#include "frame/startup.h"
#include "frame/window_keys.h"
#include "frame/window_list.h"
#include "frame/window_options.h"

// Keeps window positions in one settings section and finds the screen area they must fit into.
// Saving measures a window, turns its type or name into a key and writes the fields as one line;
// reading goes the other way through the parser, then repairs coordinates that lie off the bounds.
// Restoring builds on reading, falls back to the default of the window's kind, and clamps the
// result before the window is moved. The area comes from the monitor lookup, whose function
// pointers are file-wide state, filled at first need and kept until the library is freed.
int ParsePlacementValue(const char *text, int fields[PLACEMENT_FIELDS])
{
    // Cleared first, so a short value such as "10,300" leaves y, height, state, mdi and on-top at
    // 0 instead of undefined.
    for (int i = 0; i < PLACEMENT_FIELDS; ++i) fields[i] = 0;
    if (!text || !*text) return 0;
    const char *p = text;
    int read = 0;
    for (int i = 0; i < PLACEMENT_FIELDS && *p; ++i) {
        if (i > 0) ++p; // exactly one separator character
        char *end;
        // strtol leaves end at the separator, which the next pass steps over. "5," therefore
        // counts as two fields, 5 and 0, because the comma is still there when the second pass
        // starts.
        fields[i] = (int)strtol(p, &end, 10);
        ++read;
        p = end;
    }
    return read;
}

// The key text of a window name: the part after its first blank, made into
// an INI key.
static char *NameKey(const char *name, char *out, size_t size)
{
    // A null name gives a null key, which the readers and writers below take as having no key.
    if (!name) return nullptr;
    // Splits at the first blank: "a b c" gives the key text "b c", and a name without a blank is
    // used whole.
    const char *blank = strchr(name, ' ');
    if (blank) name = blank + 1;
    return EncodeWindowKey(name, out, size);
}

// A key given by a caller: a fixed key as it is, anything else a name.
static char *GivenKey(const char *key, char *out, size_t size)
{
    if (!key) return nullptr;
    // Fixed keys skip the encoding and the cut at the blank, so they match the keys written by
    // PlacementKeyOf.
    if (IsFixedWindowKey(key)) return CopyText(out, size, key);
    return NameKey(key, out, size);
}

char *PlacementKeyOf(const WindowRecord *record, const char *name, char *out, size_t size)
{
    // Here out is left untouched; a window kind without a key, further down, empties it instead.
    if (!record || !out) return nullptr;
    const char *fixed = nullptr;
    switch (record->type) {
    case WT_STATUS: fixed = kPlacementKeyStatus; break;
    case WT_CHANNEL:
    case WT_CUSTOM: return NameKey(name ? name : record->name, out, size);
    case WT_PRIVATE:
        // The message window shares one fixed key, so a name passed by the caller is ignored for
        // it.
        if (record->subtype == WS_MESSAGE_WINDOW) { fixed = kPlacementKeyMessage; break; }
        return NameKey(name ? name : record->name, out, size);
    case WT_TRANSFER:
        if (record->subtype == WS_SEND) fixed = kPlacementKeySend;
        else if (record->subtype == WS_RECEIVE) fixed = kPlacementKeyReceive;
        break;
    case WT_CHANNEL_LIST: fixed = kPlacementKeyChannelList; break;
    case WT_FINGER: fixed = kPlacementKeyFinger; break;
    case WT_URL_LIST: fixed = kPlacementKeyUrlList; break;
    case WT_NOTIFY_LIST: fixed = kPlacementKeyNotifyList; break;
    case WT_LINKS: fixed = kPlacementKeyLinks; break;
    default: break;
    }
    if (!fixed) { out[0] = 0; return nullptr; }
    return CopyText(out, size, fixed);
}

// Lets callers pass null for values they don't need; with every output null, ReadWindowPlacement
// becomes a plain test for a stored value.
static void SetOut(int *out, int value)
{
    if (out) *out = value;
}

int ReadWindowPlacement(HWND window, const char *key, int *x, int *width, int *y, int *height, int *state,
                        int *mdi, int *onTop)
{
    // The pointers stand in PlacementField order, so the closing loop can copy by index.
    // Parameters, enum and this array must change together.
    int *outs[PLACEMENT_FIELDS] = {x, width, y, height, state, mdi, onTop};
    for (int *o : outs) SetOut(o, 0);
    char iniKey[kWindowKeyBuffer];
    const char *used;
    // A window without a record gives a null key here, and the read ends with 0.
    if (window) used = PlacementKeyOf(FindWindowRecord(window), key, iniKey, sizeof iniKey);
    else used = GivenKey(key, iniKey, sizeof iniKey);
    if (!used || !*used) return 0;

    char value[kValueBuffer];
    IniReadString(kSectionPlacements, used, nullptr, value, sizeof value, SettingsPath);
    int f[PLACEMENT_FIELDS];
    ParsePlacementValue(value, f);
    // Four zeros count as nothing stored, even when state, mdi or on-top is set. A window at 0,0
    // with a real size still passes.
    if (!f[PF_X] && !f[PF_WIDTH] && !f[PF_Y] && !f[PF_HEIGHT]) return 0;

    // Both must be -1 to mean a stored size without a position; a single -1 is an ordinary
    // coordinate just off the edge.
    if (f[PF_X] == -1 && f[PF_Y] == -1) {
        f[PF_X] = f[PF_Y] = CW_USEDEFAULT;
    } else {
        RECT bounds;
        // MDI children are placed relative to the MDI client area, desktop windows in screen
        // coordinates, so each kind needs its own bounds.
        if (f[PF_MDI] == 1 && MdiClient) {
            GetClientRect(MdiClient, &bounds);
        } else {
            POINT at = {f[PF_X], f[PF_Y]};
            GetMonitorWorkArea(nullptr, &at, &bounds, 0);
        }
        // With an area of no width the test below would reject good coordinates, so they are kept
        // as stored.
        if (bounds.right - bounds.left > 0) {
            // With bounds from 0 to 1024, x = -10 and x = 1013 are kept, while -11 and 1014 become
            // 0.
            if (f[PF_X] < bounds.left - 10 || f[PF_X] >= bounds.right - 10) f[PF_X] = 0;
            if (f[PF_Y] < bounds.top - 10 || f[PF_Y] >= bounds.bottom - 10) f[PF_Y] = 0;
        }
    }
    for (int i = 0; i < PLACEMENT_FIELDS; ++i) SetOut(outs[i], f[i]);
    return 1;
}

static int WritePlacement(const char *key, const int f[PLACEMENT_FIELDS])
{
    char value[120];
    // The order must match PlacementField: x 10, width 300, y 20, height 200 in a normal MDI child
    // gives "10,300,20,200,0,1,0". Seven ints of at most 11 characters and six commas need 83
    // characters, so 120 is enough.
    FormatText(value, sizeof value, "%d,%d,%d,%d,%d,%d,%d", f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
    return IniWriteString(kSectionPlacements, key, value, SettingsPath);
}

// The own placements of the two dialogs that keep one: x, width, y, height.
static int SaveDialogPlacement(HWND dialog, const char *key)
{
    RECT r;
    GetWindowRect(dialog, &r);
    char value[80];
    // Just four fields are written; ParsePlacementValue fills the other three with 0, which reads
    // as normal state, not MDI and not on top.
    FormatText(value, sizeof value, "%ld,%ld,%ld,%ld", r.left, r.right - r.left, r.top, r.bottom - r.top);
    return IniWriteString(kSectionPlacements, key, value, SettingsPath);
}

int SaveWindowPlacement(HWND window, const char *key, int mdi, int mode)
{
    if (!window) return 0;
    // The two dialogs are handled before the record lookup, and key, mdi and mode have no effect
    // on them.
    if (ScriptEditorWindow && window == ScriptEditorWindow) return SaveDialogPlacement(window, kPlacementKeyScriptEditor);
    if (PlaybackQueueDialog && window == PlaybackQueueDialog) return SaveDialogPlacement(window, kPlacementKeyPlayback);
    WindowRecord *r = FindWindowRecord(window);
    if (!r) return 0;

    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    // Gives the normal rectangle even while the window is minimized or maximized, so the size
    // stored is the one it returns to.
    GetWindowPlacement(window, &wp);
    RECT n = wp.rcNormalPosition;
    int f[PLACEMENT_FIELDS];
    f[PF_X] = n.left;
    f[PF_Y] = n.top;
    f[PF_WIDTH] = n.right - n.left;
    f[PF_HEIGHT] = n.bottom - n.top;
    bool isMdi = IsMdiChild(window) != 0;
    // Windows reports this rectangle for desktop windows relative to the work area, while moving a
    // window takes screen coordinates. With a 30 pixel taskbar at the top, y = 100 is stored as
    // 130.
    if (NewShell && !isMdi) {
        POINT at = {n.left, n.top};
        RECT work, whole;
        GetMonitorWorkArea(nullptr, &at, &work, 0);
        GetMonitorWorkArea(nullptr, &at, &whole, 1);
        f[PF_X] += work.left - whole.left;
        f[PF_Y] += work.top - whole.top;
    }
    RECT client;
    GetClientRect(window, &client);
    // A window with no client height left is stored with the remembered height, so that it does
    // not come back collapsed.
    if (r->rememberedHeight && client.bottom - client.top < 1) f[PF_HEIGHT] = r->rememberedHeight;

    UINT check = GetMenuState(GetSystemMenu(window, FALSE), IDM_SYS_ON_TOP, MF_BYCOMMAND);
    // GetMenuState returns -1 when the item does not exist, as in an MDI child whose menu was
    // built without it; then the stored setting decides.
    f[PF_ON_TOP] = check != (UINT)-1 ? ((check & MF_CHECKED) ? 1 : 0) : ReadWindowOnTop(r);
    f[PF_MDI] = mdi == -1 ? (isMdi ? 1 : 0) : mdi;
    // 1 is minimized or hidden, 2 maximized, 0 normal; the first test wins when more than one
    // applies.
    f[PF_STATE] = (IsIconic(window) || !IsWindowVisible(window)) ? 1 : IsZoomed(window) ? 2 : 0;

    // Returns before the state resets below, so the default of a kind keeps the measured state.
    // The key argument is not used in this mode.
    if (mode == 1) {
        if (r->type == WT_CHANNEL) return WritePlacement(kPlacementKeyAllChannels, f);
        if (r->type == WT_PRIVATE) return WritePlacement(kPlacementKeyAllQueries, f);
        return 0;
    }
    // Transfers, list windows and custom windows are stored as normal, whatever their state is
    // now.
    if (r->type > WT_PRIVATE) f[PF_STATE] = 0;
    char iniKey[kWindowKeyBuffer];
    const char *used = key ? GivenKey(key, iniKey, sizeof iniKey) : PlacementKeyOf(r, nullptr, iniKey, sizeof iniKey);
    if (!used || !*used) return 0;
    if (CompareListText(used, kPlacementKeyMessage) == 0) f[PF_STATE] = 0;
    // The pair -1,-1 is what ReadWindowPlacement turns into CW_USEDEFAULT; width and height stay
    // as measured.
    if (mode == 2) f[PF_X] = f[PF_Y] = -1;
    return WritePlacement(used, f);
}

void RestoreWindowPlacement(HWND window)
{
    WindowRecord *r = FindWindowRecord(window);
    if (!r) return;
    int x, w, y, h, state, mdi, onTop;
    if (!ReadWindowPlacement(window, nullptr, &x, &w, &y, &h, &state, &mdi, &onTop)) {
        const char *kind = r->type == WT_CHANNEL ? kPlacementKeyAllChannels
                           : r->type == WT_PRIVATE ? kPlacementKeyAllQueries
                                                   : nullptr;
        if (!kind || !ReadWindowPlacement(nullptr, kind, &x, &w, &y, &h, &state, &mdi, &onTop)) return;
    }
    bool isMdi = IsMdiChild(window) != 0;
    // No position was stored, so the window's present one is used and just the size changes.
    if (x == CW_USEDEFAULT && y == CW_USEDEFAULT) {
        RECT now;
        GetWindowRect(window, &now);
        // GetWindowRect gives screen coordinates, but a child is moved relative to its parent. The
        // count of 2 converts both corners of the RECT.
        if (isMdi) MapWindowPoints(nullptr, MdiClient, (POINT *)&now, 2);
        x = now.left;
        y = now.top;
    }
    RECT bounds;
    if (isMdi) {
        GetClientRect(MdiClient, &bounds);
    } else {
        POINT at = {x, y};
        GetMonitorWorkArea(nullptr, &at, &bounds, 0);
    }
    ClampRectToArea(&x, &y, &w, &h, bounds.left, bounds.top, bounds.right, bounds.bottom);
    // Comes before the move, so that the new rectangle applies to a normal window. SW_RESTORE also
    // shows a hidden one.
    if (IsIconic(window) || !IsWindowVisible(window) || IsZoomed(window)) ShowWindow(window, SW_RESTORE);
    if (r->type == WT_TRANSFER) SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    else MoveWindow(window, x, y, w, h, TRUE);
}

void DeleteWindowPlacement(HWND window, int mode)
{
    WindowRecord *r = FindWindowRecord(window);
    if (!r) return;
    if (mode == 1) {
        if (r->type == WT_CHANNEL) IniWriteString(kSectionPlacements, kPlacementKeyAllChannels, nullptr, SettingsPath);
        else if (r->type == WT_PRIVATE) IniWriteString(kSectionPlacements, kPlacementKeyAllQueries, nullptr, SettingsPath);
        return;
    }
    char iniKey[kWindowKeyBuffer];
    // No write is made for a window kind that has no key or whose key is empty.
    if (PlacementKeyOf(r, nullptr, iniKey, sizeof iniKey) && iniKey[0])
        IniWriteString(kSectionPlacements, iniKey, nullptr, SettingsPath);
}

void ClampRectToArea(int *x, int *y, int *width, int *height, int left, int top, int right, int bottom)
{
    // First the rectangle is shifted, then the left and top edges win, then it is shrunk. In an
    // area from 0 to 800, x = 700 with width 300 moves to 500; width 900 gives x = -100, then 0,
    // then width 800.
    if (*x + *width >= right) *x = right - *width;
    if (*y + *height >= bottom) *y = bottom - *height;
    if (*x < left) *x = left;
    if (*y < top) *y = top;
    if (*x + *width >= right) *width = right - *x;
    if (*y + *height >= bottom) *height = bottom - *y;
    // Applied last, so in an area narrower than 10 the result reaches past the edge.
    if (*width < 10) *width = 10;
    if (*height < 10) *height = 10;
}

// The multi-monitor functions, looked up once; the library stays loaded
// until FreeMonitorLibrary.
typedef HMONITOR(WINAPI *MonitorFromPointFn)(POINT, DWORD);
typedef HMONITOR(WINAPI *MonitorFromWindowFn)(HWND, DWORD);
typedef BOOL(WINAPI *GetMonitorInfoFn)(HMONITOR, MONITORINFO *);
static HMODULE MonitorLibrary = nullptr;
static bool MonitorLookupDone = false;
static MonitorFromPointFn MonitorFromPointPtr = nullptr;
static MonitorFromWindowFn MonitorFromWindowPtr = nullptr;
static GetMonitorInfoFn GetMonitorInfoPtr = nullptr;

static bool LoadMonitorFunctions()
{
    if (!MonitorLookupDone) {
        // Set before the attempt, so a failed lookup is not repeated on later calls.
        MonitorLookupDone = true;
        // This takes one more reference on the library, which FreeMonitorLibrary gives back.
        MonitorLibrary = LoadLibraryA("user32.dll");
        if (MonitorLibrary) {
            MonitorFromPointPtr = (MonitorFromPointFn)(void *)GetProcAddress(MonitorLibrary, "MonitorFromPoint");
            MonitorFromWindowPtr = (MonitorFromWindowFn)(void *)GetProcAddress(MonitorLibrary, "MonitorFromWindow");
            GetMonitorInfoPtr = (GetMonitorInfoFn)(void *)GetProcAddress(MonitorLibrary, "GetMonitorInfoA");
        }
    }
    // One missing function disables them all, and the caller uses the single work area.
    return MonitorFromPointPtr && MonitorFromWindowPtr && GetMonitorInfoPtr;
}

int GetMonitorWorkArea(HWND window, const POINT *point, RECT *area, int wholeMonitor)
{
    // The tests run left to right, so the library is not loaded unless the option, the shell and
    // the monitor count ask for it.
    if (OptionSetting(OPT_MULTI_MONITOR) && NewShell && GetSystemMetrics(SM_CMONITORS) > 1 && LoadMonitorFunctions()) {
        HMONITOR monitor = nullptr;
        // The point wins over the window. With neither, monitor stays null and the single-monitor
        // answer below is used.
        if (point) monitor = MonitorFromPointPtr(*point, MONITOR_DEFAULTTONEAREST);
        else if (window) monitor = MonitorFromWindowPtr(window, MONITOR_DEFAULTTONEAREST);
        if (monitor) {
            MONITORINFO info = {};
            // The structure size, two 4-byte values and two 16-byte rectangles; GetMonitorInfo
            // needs it set before the call.
            info.cbSize = 40;
            if (GetMonitorInfoPtr(monitor, &info)) {
                *area = wholeMonitor ? info.rcMonitor : info.rcWork;
                return 1;
            }
        }
    }
    if (wholeMonitor) GetWindowRect(GetDesktopWindow(), area);
    else GetWorkArea(area);
    return 1;
}

void FreeMonitorLibrary()
{
    if (MonitorLibrary) FreeLibrary(MonitorLibrary);
    // Everything is reset, so a later GetMonitorWorkArea looks the functions up again instead of
    // calling through old pointers.
    MonitorLibrary = nullptr;
    MonitorLookupDone = false;
    MonitorFromPointPtr = nullptr;
    MonitorFromWindowPtr = nullptr;
    GetMonitorInfoPtr = nullptr;
}
