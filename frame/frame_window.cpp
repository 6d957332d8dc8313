// The frame window procedure (see frame_window.h). Private frame messages
// (WM_USER + N) and timers are dispatched by table to their owners; owners
// not built yet are stand-ins.
#include "frame/frame_window.h"

#include <mmsystem.h>

#include <cstring>

#include "chrome/chrome_standins.h"
#include "dcc/dcc_standins.h"
#include "dialogs/dialogs_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/error_sound.h"
#include "foundation/local_time.h"
#include "foundation/option_vectors.h"
#include "foundation/resource_strings.h"
#include "foundation/settings_loader.h"
#include "foundation/settings_schema.h"
#include "foundation/text_limits.h"
#include "foundation/window_helpers.h"
#include "frame/colours.h"
#include "frame/command_ids.h"
#include "frame/external_interface.h"
#include "frame/frame_messages.h"
#include "frame/frame_standins.h"
#include "frame/one_second_tick.h"
#include "frame/startup.h"
#include "frame/timer_ids.h"
#include "frame/window_list.h"
#include "frame/window_options.h"
#include "frame/window_placement.h"
#include "irc/irc_standins.h"
#include "media/media_standins.h"
#include "script/event_ids.h"
#include "script/script_standins.h"

// Receives the main window's messages and routes them to the code that owns each job. Messages
// from WM_USER to WM_USER + 300 go by number to the socket, transfer, script and tray modules;
// sizes, activation, timers and commands go to the functions here. Activation is handled in two
// stages, an immediate guess and a check by timer 50 ms later, which share the two window
// variables below. Layout compares itself with its previous run to avoid needless hiding of the
// bars. What nobody claims ends in the MDI default procedure.
HWND AppActiveWindow;
// The state last announced to scripts and the tray. It trails AppActiveWindow until the delayed
// check in TrackActivation, and the difference between the two is what triggers the focus event.
HWND LastAppActiveWindow;
int SpeakingCharactersAvailable;
// Bit 0 (value 1) stands for sending and bit 1 (value 2) for receiving; OnFrameTimer clears each
// when its own timer runs out.
int TrayStateBits;
// 0 until the first connecting tick, afterwards 1 to 9 in a circle.
int TrayAnimationFrame;
// Filled only while the event for a finished sound runs; OnSoundEnded empties it before and after.
char FinishedSoundName[MAX_PATH];

// The frame layout of the last LayoutFrame, compared at the next one.
struct FrameLayoutState {
    int toolbarShown, toolbarHeight;
    int switchbarShown, switchbarPosition, switchbarWidth, switchbarHeight;
    // False in the static copy at the start, so the first layout counts as changed.
    bool valid;
};
static FrameLayoutState LastLayout;

// An MDI frame must use DefFrameProc with its client window, not DefWindowProc, or child menus,
// child activation and keyboard handling of maximised children would fail.
static LRESULT DefaultFrame(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefFrameProcA(window, MdiClient, message, wParam, lParam);
}

// ---- toolbar commands ----

int MapToolbarCommand(int id)
{
    if (id < IDM_TOOLBAR_FIRST || id > IDM_TOOLBAR_LAST) return 0;
    struct Row {
        int toolbar, command, lParam;
    };
    static const Row rows[] = {
        {201, IDM_CONNECT, 0},        {202, IDM_CONNECT, 0},        {205, IDM_SETUP_LAST_PAGE, 0},
        {207, IDM_FAVOURITES, 1},     {208, IDM_CHANNEL_LIST, 1},   {210, IDM_EDIT_ALIASES, 0},
        {211, IDM_EDIT_POPUPS, 0},    {212, IDM_EDIT_SCRIPTS, 0},   {217, IDM_FINGER, 1},
        {219, IDM_DIALOG_780, 1},     {220, IDM_COLOURS, 1},        {221, IDM_ADDRESS_BOOK, 1},
        {223, IDM_DCC_SEND, 2},       {224, IDM_DCC_CHAT, 2},       {225, IDM_SETUP_PAGE_5, 1},
        {227, IDM_NOTIFY_WINDOW, 0},  {229, IDM_URL_WINDOW, 0},     {232, IDM_CASCADE, 1},
        {233, IDM_TILE, 0},           {234, IDM_ARRANGE_ICONS, 0},  {236, IDM_HELP_CONTENTS, 0},
        {237, IDM_ABOUT, 0},
    };
    // The finger button doubles as a stop button: while a request runs, it ends that request
    // instead of posting the finger command.
    if (id == 217 && FingerRequestRunning()) {
        if (FingerWindow) PrintLine(FingerWindow, LoadResString(MSG_FINGER_STOPPED), CtcpColour);
        CloseFingerClient(nullptr);
        return 1;
    }
    for (const Row &r : rows)
        if (r.toolbar == id) {
            // The posted command comes back through FrameWindowProc as an ordinary menu command,
            // after the button's own message has returned.
            PostMessageA(MainWindow, WM_COMMAND, (WPARAM)r.command, (LPARAM)r.lParam);
            break;
        }
    return 1;
}

// ---- layout ----

static HWND TopmostChild() { return MdiClient ? GetWindow(MdiClient, GW_CHILD) : nullptr; }

// Divides the client area: the toolbar takes the top, the switchbar one edge of what remains, and
// the MDI client gets the rest. The order matters, because each step uses the offsets left by the
// one before.
void LayoutFrame()
{
    // Size messages can arrive while the windows are still being created.
    if (!MainWindow || !MdiClient) return;
    int width, height;
    // A minimised window has no useful client area, so the size is worked out from its restored
    // rectangle. With 800 x 600, frames of 4 and a caption and menu of 19 each, that gives 792 x
    // 554.
    if (IsIconic(MainWindow)) {
        WINDOWPLACEMENT wp = {sizeof wp};
        GetWindowPlacement(MainWindow, &wp);
        // A window that will return maximised won't get its normal rectangle, so nothing is laid
        // out now; the WM_SIZE of restoring does it.
        if (wp.flags & WPF_RESTORETOMAXIMIZED) return;
        width = (wp.rcNormalPosition.right - wp.rcNormalPosition.left) - 2 * GetSystemMetrics(SM_CXFRAME);
        height = (wp.rcNormalPosition.bottom - wp.rcNormalPosition.top) -
                 (2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU));
    } else {
        RECT client;
        GetClientRect(MainWindow, &client);
        width = client.right;
        height = client.bottom;
    }
    int top = 0, left = 0, right = 0, bottom = 0;
    FrameLayoutState now = {};
    now.toolbarShown = ToolbarWindow && ToolbarShown;
    now.toolbarHeight = ToolbarHeight;
    now.switchbarShown = SwitchbarWindow && OptionSetting(OPT_SWITCHBAR_SHOWN);
    now.switchbarPosition = OptionSetting(OPT_SWITCHBAR_POSITION);
    // A position outside 0 to 3 is corrected in the stored option too, so other readers of the
    // setting also see 0, the bottom edge.
    if (now.switchbarPosition < 0 || now.switchbarPosition > 3) now.switchbarPosition = OptionSetting(OPT_SWITCHBAR_POSITION) = 0;
    now.switchbarWidth = SwitchbarWidth;
    int rowHeight = OptionSetting(OPT_SWITCHBAR_ROW_HEIGHT);
    // Two rows take one pixel less than double: a row height of 22 gives 43.
    if (OptionSetting(OPT_SWITCHBAR_TWO_ROWS)) rowHeight = 2 * rowHeight - 1;
    now.switchbarHeight = rowHeight;
    now.valid = true;
    // The frame's own width and height aren't part of the comparison, so plain resizing counts as
    // the same layout and the bars stay visible.
    bool same = LastLayout.valid && !memcmp(&LastLayout, &now, sizeof now);
    // When the arrangement changed, the bars are moved hidden and without redrawing, then shown by
    // the loop further down. This avoids painting them at intermediate places.
    UINT placeFlags = same ? (SWP_NOACTIVATE | SWP_SHOWWINDOW) : (SWP_NOACTIVATE | SWP_NOREDRAW | SWP_HIDEWINDOW);

    if (ToolbarWindow) {
        if (now.toolbarShown) {
            // Two pixels wider than the client area, so the bar's right edge lies outside the
            // visible part.
            SetWindowPos(ToolbarWindow, nullptr, 0, 0, width + 2, ToolbarHeight, placeFlags | SWP_NOZORDER);
            top = ToolbarHeight;
        } else {
            ShowWindow(ToolbarWindow, SW_HIDE);
        }
        UpdateWindow(ToolbarWindow);
    }
    if (SwitchbarWindow) {
        if (now.switchbarShown) {
            int barWidth = SwitchbarWidth;
            switch (now.switchbarPosition) {
            case 3:
                // Side bars begin below the toolbar and use the height that is left; top is
                // already set at this point.
                SetWindowPos(SwitchbarWindow, nullptr, width - barWidth, top, barWidth, height - top,
                             placeFlags | SWP_NOZORDER);
                right = barWidth;
                break;
            case 2:
                SetWindowPos(SwitchbarWindow, nullptr, 0, top, barWidth, height - top, placeFlags | SWP_NOZORDER);
                left = barWidth;
                break;
            case 1:
                SetWindowPos(SwitchbarWindow, nullptr, 0, top, width + 2, rowHeight + 1, placeFlags | SWP_NOZORDER);
                // Added to the toolbar's height, since this bar sits directly beneath it.
                top += rowHeight + 1;
                break;
            default:
                // With a height of 500 and a row of 22 the bar starts at 477 and is 23 high, and
                // the same 23 is reserved in bottom.
                SetWindowPos(SwitchbarWindow, nullptr, 0, height - rowHeight - 1, width + 2, rowHeight + 1,
                             placeFlags | SWP_NOZORDER);
                bottom = rowHeight + 1;
                break;
            }
        } else {
            ShowWindow(SwitchbarWindow, SW_HIDE);
        }
        UpdateWindow(SwitchbarWindow);
    }
    int mdiWidth = width - left - right, mdiHeight = height - top - bottom;
    // The frame may be dragged smaller than its bars, as WM_GETMINMAXINFO allows 10 x 10, and the
    // difference would then be negative.
    if (mdiWidth < 0) mdiWidth = 0;
    if (mdiHeight < 0) mdiHeight = 0;
    // Placed at the bottom of the z-order so that the client never covers the bars, which are its
    // siblings.
    SetWindowPos(MdiClient, HWND_BOTTOM, left, top, mdiWidth, mdiHeight, SWP_NOACTIVATE);
    // Second half of the hidden move: the bars that belong on screen are shown in their final
    // place and painted completely.
    if (!same) {
        HWND bars[2] = {now.toolbarShown ? ToolbarWindow : nullptr, now.switchbarShown ? SwitchbarWindow : nullptr};
        for (HWND bar : bars) {
            if (!bar) continue;
            SetWindowPos(bar, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOZORDER);
            InvalidateRect(bar, nullptr, TRUE);
            UpdateWindow(bar);
        }
    }
    LastLayout = now;

    HWND topChild = TopmostChild();
    bool maximisedWithRecord = false;
    // A maximised child has changed size along with the MDI client, so its background must be
    // renewed here.
    if (topChild && IsZoomed(topChild)) {
        WindowRecord *record = FindWindowRecord(topChild);
        if (record) {
            maximisedWithRecord = true;
            if (record->backgroundBitmap || record->backgroundFile) {
                if (record->pictureFlag) GrowPictureBitmap(record);
                else PaintWindowBackground(topChild, 0);
            }
        }
    }
    if (MainBackground && MainBackground->backgroundBitmap) {
        PaintWindowBackground(MdiClient, 0);
        // Skipped when a maximised child with a record covers the client, as the erased area would
        // not be seen.
        if (!maximisedWithRecord) InvalidateRect(MdiClient, nullptr, TRUE);
    }
    UpdateWindow(MdiClient);
    UpdateWindow(MainWindow);
    SendMessageA(MdiClient, WM_MDIICONARRANGE, 0, 0);

    // Automatic arranging is left out while the top child is maximised. The commands are posted,
    // so they run once this layout is complete.
    if (!topChild || !IsZoomed(topChild)) {
        if (OptionSetting(OPT_ARRANGE_MODE)) PostMessageA(MainWindow, WM_COMMAND, IDM_ARRANGE_ICONS, 0);
        // Cascading wins when both options are on, because tiling is only looked at in the else
        // branch.
        if (OptionSetting(OPT_CASCADE_MODE)) PostMessageA(MainWindow, WM_COMMAND, IDM_CASCADE, 0);
        else if (OptionSetting(OPT_TILE_MODE)) PostMessageA(MainWindow, WM_COMMAND, IDM_TILE, 0);
    }
}

// ---- activation ----

void TrackActivation(int active, int queryMode)
{
    // Makes the timer a single shot. Callers that want the later check must therefore start it
    // after this call, not before.
    if (MainWindow) KillTimer(MainWindow, TIMER_ACTIVATION);
    if (queryMode == 1) {
        // GetFocus sees only windows of the calling thread's input queue, so null usually means
        // that another program is in front.
        HWND focus = GetFocus();
        active = focus && GetWindowThreadProcessId(focus, nullptr) == GetCurrentThreadId();
    }
    if (active) {
        AppActiveWindow = MainWindow;
        if (!ActiveChild && MdiClient) {
            HWND w = GetWindow(MdiClient, GW_CHILD);
            // Looks down the z-order for a child that is visible and not minimised, for at most
            // 200 steps.
            for (int steps = 0; w && steps < 200 && (IsIconic(w) || !IsWindowVisible(w)); steps++)
                w = GetWindow(w, GW_HWNDNEXT);
            if (w) {
                ActiveChild = w;
                // Tested again because the search may also have stopped at its step limit, on a
                // child that is hidden or minimised.
                if (!IsIconic(w) && IsWindowVisible(w)) SetFocus(w);
            }
        }
        StopWindowAlert(MainWindow);
        RealizeActivePalette(nullptr, nullptr);
    } else {
        AppActiveWindow = nullptr;
        EndTextSelection();
        if (ToolbarWindow) SendMessageA(ToolbarWindow, WM_MOUSEMOVE, 0, 0);
        ClearHotSpot();
    }
    // A short loss of focus leaves no trace: if the window is active again before the timer fires,
    // both variables are equal and no event runs.
    if (queryMode == 1 && AppActiveWindow != LastAppActiveWindow) {
        LastAppActiveWindow = AppActiveWindow;
        if (!AppActiveWindow) ForgetFocusedWindow();
        TrayIconCommand(5);
        if (EventScriptsSwitch) FireScriptEvent(nullptr, kAppFocusEventText, EVENT_APP_FOCUS, 0);
    }
}

// ---- input boxes ----

void ScrollWindowBuffer(HWND window, int scrollCode)
{
    WindowRecord *record = FindWindowRecord(window);
    if (!record) return;
    SendMessageA(window, WM_VSCROLL, (WPARAM)scrollCode, (LPARAM)record->scrollBar);
}

// Turns a wheel movement into signed steps, positive for down. With 3 lines per notch, a delta of
// 120 gives -3 and -240 gives 6.
void WheelScrollSteps(int delta, int linesPerNotch, int *steps, int *pages)
{
    // An extreme delta counts as a single notch in its direction: 1200 becomes 120, not ten
    // notches.
    if (delta > 1000) delta = 120;
    if (delta < -1000) delta = -120;
    *pages = 0;
    if (linesPerNotch < 1) linesPerNotch = 3;
    // Above 100 lines a notch means one page instead: with 101 lines, a delta of -120 gives one
    // step and sets pages to 1.
    if (linesPerNotch > 100) {
        linesPerNotch = 1;
        *pages = 1;
    }
    // Integer division rounds towards zero, so 180 counts as one notch and 100 as none; nothing is
    // carried over to the next message.
    int notches = delta / 120; // a remainder below one notch is dropped
    // A positive delta turns away from the user: the view goes up.
    *steps = -notches * linesPerNotch;
}

static WindowRecord *RecordOfInputBox(HWND box)
{
    for (WindowRecord *r = WindowList; r; r = r->next)
        if (r->inputBox == box) return r;
    return nullptr;
}

// Sits in front of an input box's own procedure, since the wheel message goes to the focused box
// although the text window should scroll. The scrolling is posted to the window that owns the box.
LRESULT CALLBACK WheelSubclassProc(HWND inputBox, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord *record = RecordOfInputBox(inputBox);
    if (!record) return 0;
    int delta = 0;
    // The standard message carries the delta in the high word, the registered one in the low word.
    // The cast to short restores the sign: 0xFF88 becomes -120.
    if (message == WM_MOUSEWHEEL) delta = (short)HIWORD(wParam);
    else if (WheelMessage && message == WheelMessage) delta = (short)LOWORD(wParam);
    if (delta) {
        UINT lines = 3;
        if (!SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) lines = 3;
        int steps = 0, pages = 0;
        WheelScrollSteps(delta, (int)lines, &steps, &pages);
        // Direction and unit are chosen once; the loop below then posts that code as often as the
        // step count says, and not at all for 0.
        int code = steps > 0 ? (pages ? SB_PAGEDOWN : SB_LINEDOWN) : (pages ? SB_PAGEUP : SB_LINEUP);
        for (int i = 0; i < (steps > 0 ? steps : -steps); i++)
            PostMessageA(record->window, WM_VSCROLL, (WPARAM)code, (LPARAM)record->scrollBar);
    }
    // The box's own procedure sees each message, wheel messages included. CallWindowProcA is
    // required because a saved procedure can be a handle rather than a plain address.
    WNDPROC own = record->inputBoxProc ? record->inputBoxProc : DefWindowProcA;
    return CallWindowProcA(own, inputBox, message, wParam, lParam);
}

// ---- right clicks forwarded to the frame ----

static void ForwardRightClick(WPARAM wParam, LPARAM lParam)
{
    // Taken as a screen point. The casts keep negative coordinates, which occur on monitors left
    // of or above the main one.
    POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    HWND target = WindowFromPoint(pt);
    if (!target) return;
    DWORD process = 0;
    GetWindowThreadProcessId(target, &process);
    if (process != GetCurrentProcessId()) return; // a window of another program
    // Room for ten characters, so longer class names arrive cut.
    char className[11] = "";
    GetClassNameA(target, className, sizeof className);
    // Class names beginning with '#' belong to system windows such as dialogs (#32770) and menus
    // (#32768).
    if (className[0] == '#') return;
    // Ends a menu or mouse capture still in progress before the new click is delivered.
    SendMessageA(MainWindow, WM_CANCELMODE, 0, 0);
    if (target == MdiClient) {
        POINT c = pt;
        ScreenToClient(MainWindow, &c);
        // Sent round through the frame's own WM_PARENTNOTIFY case, which checks the point again
        // and asks for the background menu.
        PostMessageA(MainWindow, WM_PARENTNOTIFY, WM_RBUTTONDOWN, MAKELPARAM(c.x, c.y));
    } else if (!lstrcmpiA(className, kListBoxClassName)) {
        // For a list box the parent is told, with the point in the parent's client coordinates,
        // just as a real child notification would arrive.
        HWND parent = GetParent(target);
        if (!parent) return;
        POINT c = pt;
        ScreenToClient(parent, &c);
        PostMessageA(parent, WM_PARENTNOTIFY, WM_RBUTTONDOWN, MAKELPARAM(c.x, c.y));
    } else {
        POINT c = pt;
        ScreenToClient(target, &c);
        // A point above the client area lies on the title bar or border and isn't a click on the
        // content.
        if (c.y < 0) return;
        PostMessageA(target, WM_RBUTTONDOWN, wParam, MAKELPARAM(c.x, c.y));
    }
}

// ---- the end of a sound ----

static void OnSoundEnded(WPARAM wParam, LPARAM lParam)
{
    // Neither case is a natural end: the sound was replaced or stopped, so no event runs and the
    // queue isn't advanced.
    if (wParam == MCI_NOTIFY_SUPERSEDED || wParam == MCI_NOTIFY_ABORTED) return;
    static const int events[3] = {EVENT_WAVE_FINISHED, EVENT_MIDI_FINISHED, EVENT_MP3_FINISHED};
    // Must stay in the same order as events and as the alias, close-command and event-text tables,
    // since one index serves them all.
    static const int kinds[3] = {6, 7, 8};
    int which = -1;
    for (int i = 0; i < 3; i++) {
        // The notification names only a device id, so it is compared with the id now open under
        // each alias. An id of 0 means that the alias isn't open and must not match.
        MCIDEVICEID id = mciGetDeviceIDA(kMultimediaAliases[i]);
        if (id && (LPARAM)id == lParam) which = i;
    }
    if (which < 0) return;
    if (which == 0) mciSendStringA(kMultimediaCloseCommands[0], nullptr, 0, nullptr);
    int kind = kinds[which];
    FinishedSoundName[0] = 0;
    char name[MAX_PATH];
    // The name has to be fetched before RemoveQueuedSounds takes the finished entry away.
    if (QueuedSoundName(name, kind)) CopyText(FinishedSoundName, name);
    RemoveQueuedSounds(kind);
    if (EventScriptsSwitch) FireScriptEvent(nullptr, kMultimediaEventTexts[which], events[which], 0);
    FinishedSoundName[0] = 0;
    // The next sound starts after the event handlers, so they run while FinishedSoundName still
    // describes the old one, and it starts even when events are switched off.
    PlayNextQueuedSound(kind);
}

// ---- timers ----

void WindowAlertStep()
{
    // The timer stops itself here once the list is empty, and clearing the flag records that it
    // must be started again for a new alert.
    if (!WindowAlertList) {
        if (MainWindow) KillTimer(MainWindow, TIMER_WINDOW_ALERTS);
        WindowAlertTimerRunning = 0;
        return;
    }
    for (WindowAlert *a = WindowAlertList; a; a = a->next) {
        // Counts whole rounds, not ticks. A countdown of 3 falls to 2 and then 1, which silences
        // the alert while the flashing goes on; a countdown that starts at 1 or below is never
        // changed.
        if (a->flashState == 3 && a->countdown > 1) {
            a->countdown--;
            if (a->countdown == 1) a->alertMode = 0;
        }
        // An alert without a window belongs to the main window.
        bool main = a->window == MainWindow || a->window == nullptr;
        if (main) {
            if (a->flashState == 0) {
                char text[kValueBuffer];
                // The text is evaluated in the buffer it stands in, so a copy is used and the
                // stored message can be evaluated afresh in the next round.
                CopyText(text, a->message);
                if (EvaluateScriptText(StatusWindow, text, nullptr, nullptr, 0, nullptr) && text[0])
                    SetWindowTextA(MainWindow, text);
            } else if (a->flashState == 3) {
                UpdateMainTitle();
            }
        }
        FlashWindow(main ? MainWindow : a->window, TRUE);
        if (main) TrayIconCommand((a->flashState == 0 || a->flashState == 2) ? 4 : 3);
        if (a->flashState == 0) {
            if (a->alertMode == 1) PlayErrorSound(0);
            else if (a->alertMode == 2) {
                char scratch[MAX_PATH];
                PlaySoundFile(a->soundFile, scratch, 1);
            }
        }
        a->flashState = (a->flashState + 1) % 4;
    }
}

// Forwards each timer to its owner. Timers meant to run once are stopped in their case; the others
// keep running until their owner stops them.
void OnFrameTimer(UINT_PTR id)
{
    HWND frame = MainWindow;
    switch (id) {
    case TIMER_ONE_SECOND: OnSecondTick(); break;
    case TIMER_REPEATED_BEEP: RepeatedBeepTick(); break;
    case TIMER_PLAYBACK: PlaybackTimerTick(); break;
    case TIMER_DDE_QUEUE: RunDdeQueue(); break;
    case TIMER_SERVER_RESTART:
        // A timer message already in the queue can still arrive after KillTimer, so the flag
        // decides whether a restart is still wanted; the retry case does the same.
        if (ServerRestartTimer) BeginServerConnection(1);
        break;
    case TIMER_SERVER_RETRY:
        if (ServerRetryTimer) BeginServerConnection(0);
        break;
    case TIMER_POPUP_CLEANUP: DestroyPopupMenu(); break;
    case TIMER_WINDOW_ALERTS: WindowAlertStep(); break;
    case TIMER_DCC_SEND_THROTTLE: OnDccSendThrottleTimer(); break;
    case TIMER_MOUSE_LEAVE: TrackMouseLeave(); break;
    case TIMER_TRAY_SENDING:
    case TIMER_TRAY_RECEIVING:
        KillTimer(frame, id);
        // Clears only the direction whose timer ran out: with both bits set (3), the sending timer
        // leaves 2.
        TrayStateBits &= ~(id == TIMER_TRAY_SENDING ? 1 : 2);
        if (OptionSetting(OPT_TRAY_BLINK)) TrayIconCommand(5);
        break;
    case TIMER_TRAY_CONNECTING:
        // Setting the same id again replaces the first interval, so from the first tick on the
        // animation runs every 100 ms.
        if (TrayAnimationFrame == 0) SetTimer(frame, TIMER_TRAY_CONNECTING, 100, nullptr);
        // Goes from 0 to 1, then up to 9 and back to 1; 0 doesn't come back.
        TrayAnimationFrame = (TrayAnimationFrame >= 1 && TrayAnimationFrame < 9) ? TrayAnimationFrame + 1 : 1;
        if (OptionSetting(OPT_TRAY_BLINK)) TrayIconCommand(5);
        break;
    case TIMER_DCC_SEND_OFFER: OnDccSendOfferTimer(); break;
    case TIMER_AGENT_A: AgentTimerTick(0); break;
    case TIMER_AGENT_B: AgentTimerTick(1); break;
    case TIMER_TRAY_DEFERRED:
        KillTimer(frame, TIMER_TRAY_DEFERRED);
        // Posted as a tray command of its own, so the work happens outside the timer message.
        PostMessageA(frame, FrameMessage(FM_TRAY_COMMAND), 2, 0);
        break;
    case TIMER_ACTIVATION: TrackActivation(0, 1); break;
    case TIMER_ACTIVITY_BLINK: FlashWindowsTick(); break;
    default: break; // 135, 136 and unknown ids do nothing
    }
}

// ---- frame messages ----

static bool OnFrameMessage(HWND window, unsigned n, WPARAM wParam, LPARAM lParam)
{
    // For socket messages wParam is the socket and lParam holds the event in its low word and an
    // error code in its high word. Lookups use both parameters differently and therefore get them
    // unchanged.
    SOCKET socket = (SOCKET)wParam;
    unsigned event = LOWORD(lParam);
    switch (n) {
    case FM_LOCAL_HOST_LOOKUP:
        OnLocalHostLookup(lParam);
        // A connection attempt may have been waiting for the local address and goes on as soon as
        // one is known.
        if (LocalAddressNumber && ServerConnecting) ConnectToServer();
        return true;
    case FM_LOOKUP_QUEUE_REPLY: OnHostLookupReply(lParam, wParam); return true;
    case FM_SERVER_LOOKUP: OnServerLookup(lParam); return true;
    case FM_SERVER_CONNECTED: OnServerConnected(lParam); return true;
    case FM_SERVER_SOCKET:
        // The socket can take data again, so sending resumes, but only if lines are waiting.
        if (event == FD_WRITE) {
            if (SendQueue) SendServerLine(nullptr, 0);
        } else {
            OnServerSocketEvent(lParam);
        }
        return true;
    case FM_DCC_GET_CONNECT: {
        DccGetTransfer *get = FindDccGetBySocket(socket);
        // The whole lParam is compared, not just the event: a connect that failed has an error in
        // the high word, matches neither value and ends the transfer.
        if (lParam == FD_CONNECT || lParam == FD_READ) StartDccGetData(get);
        else CompleteDccGet(get, 0);
        return true;
    }
    case FM_DCC_GET_OFFERS: ProcessDccGetOffers(); return true;
    case FM_DCC_GET_LISTEN: {
        DccGetTransfer *get = FindDccGetBySocket(socket);
        // Here too the full value is compared, so an accept reported with an error ends the
        // transfer.
        if (lParam == FD_ACCEPT) AcceptDccGetConnection(get);
        else CompleteDccGet(get, 0);
        return true;
    }
    case FM_DCC_GET_DATA: {
        DccGetTransfer *get = FindDccGetBySocket(socket);
        if (event == FD_READ) ReadDccGetData(get);
        else if (event == FD_WRITE) SendDccGetAck(get);
        else CompleteDccGet(get, 0);
        return true;
    }
    case FM_DCC_SEND_CONNECT: {
        DccSendSession *send = FindDccSendBySocket(socket);
        if (event == FD_CONNECT || event == FD_READ) HandleDccSendHandshake(send);
        else FinishDccSend(send, 0);
        return true;
    }
    case FM_DCC_SEND_LISTEN: {
        DccSendSession *send = FindDccSendBySocket(socket);
        if (event == FD_ACCEPT) StartDccSendData(send);
        else FinishDccSend(send, 0);
        return true;
    }
    case FM_DCC_SEND_DATA: {
        DccSendSession *send = FindDccSendBySocket(socket);
        if (event == FD_READ) ReadDccSendAcks(send);
        else if (event == FD_WRITE) SendDccFileBlocks(send);
        else FinishDccSend(send, 0);
        return true;
    }
    case FM_DCC_CHAT_CONNECT: {
        DccChatSession *chat = FindDccChatBySocket(socket);
        if (event == FD_CONNECT) DccChatConnected(chat);
        else DccChatClosedByPeer(chat);
        return true;
    }
    case FM_DCC_CHAT_DATA: {
        DccChatSession *chat = FindDccChatBySocket(socket);
        if (event == FD_READ) ReceiveDccChatData(chat);
        else if (event == FD_WRITE) StepFileServerSession(chat);
        else DccChatClosedByPeer(chat);
        return true;
    }
    case FM_DCC_CHAT_LISTEN: {
        DccChatSession *chat = FindDccChatBySocket(socket);
        if (event == FD_ACCEPT) AcceptDccChatConnection(chat);
        else DccChatClosedByPeer(chat);
        return true;
    }
    case FM_DCC_PENDING_CHATS: ProcessPendingDccChats(); return true;
    case FM_FINGER_LOOKUP: OnFingerLookup(wParam, lParam); return true;
    case FM_FINGER_CONNECTED: OnFingerConnected(lParam); return true;
    case FM_FINGER_READABLE: OnFingerReadable(); return true;
    case FM_IDENT_START:
        // With this option on, the ident server starts only during a connection attempt.
        if (!(OptionSetting(OPT_IDENT_UNTIL_REGISTERED) && !ServerConnecting))
            StartIdentServer();
        return true;
    case FM_IDENT_ACCEPT: OnIdentAccept(); return true;
    case FM_IDENT_READ: OnIdentRead(lParam); return true;
    case FM_IDENT_WRITE: OnIdentWrite(lParam); return true;
    case FM_FINGER_SERVER_START: StartFingerServer(); return true;
    case FM_FINGER_SERVER_ACCEPT: OnFingerServerAccept(); return true;
    case FM_FINGER_SERVER_READ: OnFingerServerRead(lParam); return true;
    case FM_FINGER_SERVER_WRITE: OnFingerServerWrite(lParam); return true;
    case FM_PROXY_CONNECTED: OnProxyConnected(wParam, lParam); return true;
    case FM_PROXY_READABLE: OnProxyReadable(wParam, lParam); return true;
    case FM_LISTEN_START: StartListenServer(); return true;
    case FM_LISTEN_ACCEPT: AcceptListenConnection(); return true;
    case FM_LISTEN_REQUEST: HandleListenRequest(lParam); return true;
    case FM_SCRIPT_SOCKET_ACCEPT: OnScriptSocketAccept(socket, lParam); return true;
    case FM_SCRIPT_SOCKET_EVENT:
        if (event == FD_READ || event == FD_CLOSE) OnScriptSocketRead(socket, lParam);
        else if (event == FD_WRITE) OnScriptSocketWrite(socket, lParam);
        return true;
    case FM_SCRIPT_SOCKET_CONNECT: OnScriptSocketConnect(socket, lParam); return true;
    case FM_SCRIPT_SOCKET_DRAINED:
        // The message carries a pointer and may have waited in the queue, so it is checked against
        // the known script sockets before use.
        if (EventScriptsSwitch && IsScriptSocket((ScriptSocket *)lParam))
            FireScriptSocketEvent(kSocketDrainedEventText, (ScriptSocket *)lParam, EVENT_SOCKET_DRAINED, 0);
        return true;
    case FM_CHANNEL_PROPERTIES: RunChannelPropertiesDialog(); return true;
    case FM_ON_CONNECT_COMMANDS: RunOnConnectCommands(); return true;
    case FM_COLOUR_POPUP_CLOSED: CloseColourPopup(); return true;
    case FM_TRAY_NOTIFY: OnTrayNotify(lParam); return true;
    case FM_LOCK:
        if (lParam) {
            // A lock value entered earlier is used again without asking; the dialog appears only
            // when none is remembered, and any result but 1 leaves the lock as it was.
            if (RememberedLockValue) {
                LockState = RememberedLockValue;
            } else if (RunModalDialog(window, 600, LockDialogProc) == 1) {
                LockState = RememberedLockValue = LockDialogValue;
            }
        } else if (ShowLockPasswordDialog()) {
            // Reached only after the password dialog agreed. The lock is lifted before the window
            // is brought back.
            LockState = 0;
            RestoreFromTray(0);
        }
        return true;
    case FM_BACKGROUND_MENU: {
        POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        BuildBackgroundMenu(pt);
        return true;
    }
    case FM_TRAY_COMMAND: TrayIconCommand((int)wParam); return true;
    case FM_SPEAKING_CHARACTERS:
        if (NewShell) {
            if (lParam) {
                AgentFollowMainWindow();
            } else {
                char version[kValueBuffer] = "";
                AgentServerInfo(version, 1);
                // Any version text other than the one for a missing agent counts as available.
                SpeakingCharactersAvailable = strcmp(version, kNoAgentVersionText) ? 1 : 0;
            }
        }
        return true;
    case FM_START_EVENT: RunEventHandlers(EVENT_LOAD); return true;
    case FM_HIGH_RES_TIMERS: RunHighResScriptTimers(); return true;
    case FM_CONTINUE_SENDING:
        // Both queues get their turn in the same message, each only when it holds something.
        if (SendQueue) SendServerLine(nullptr, 0);
        if (FloodQueue) FlushFloodQueue();
        return true;
    case FM_OPEN_ADDRESS: HandleOpenAddressRequest(); return true;
    case FM_SCRIPT_FILES_CHANGED: CheckChangedScriptFiles(); return true;
    default: return false;
    }
}

// ---- the procedure ----

static LRESULT OnSystemCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case IDM_SYS_FREE_PLACEMENT:
        OptionSetting(OPT_NO_SAVE_MAIN_PLACEMENT) = 0;
        SaveOptionVectors();
        return 0;
    case IDM_SYS_RESTORE_PLACEMENT: {
        int x, width, y, height;
        // The window is moved and restored only when a stored placement could be read.
        if (ReadWindowPlacement(nullptr, kPlacementKeyMain, &x, &width, &y, &height, nullptr, nullptr, nullptr)) {
            SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_FRAMECHANGED);
            ShowWindow(window, SW_RESTORE);
        }
        return 0;
    }
    case IDM_SYS_FIX_PLACEMENT:
        OptionSetting(OPT_NO_SAVE_MAIN_PLACEMENT) = 1;
        SaveOptionVectors();
        SaveMainWindowPlacement();
        return 0;
    case IDM_SYS_ON_TOP:
        ToggleWindowOnTop(window, !OptionSetting(OPT_ALWAYS_ON_TOP));
        break;
    case SC_MINIMIZE:
        // Hiding may or may not take effect. If the window has vanished, the normal minimising is
        // dropped; if it is still visible, the default procedure minimises it.
        HideToTray();
        if (!IsWindowVisible(window)) return 0;
        break;
    case SC_CLOSE:
        // The order of the tests matters: the password dialog opens only for a locked window that
        // is minimised or hidden, and refusing it cancels the close.
        if (MainWindowLocked && (IsIconic(window) || !IsWindowVisible(window)) && !ShowLockPasswordDialog())
            return 0;
        break;
    default: break;
    }
    return DefaultFrame(window, WM_SYSCOMMAND, wParam, lParam);
}

LRESULT CALLBACK FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_USER && message <= WM_USER + 300) {
        unsigned n = message - WM_USER;
        // Kept out of OnFrameMessage because their 1 or 0 must reach the program that sent the
        // message, while messages handled there are answered with 0.
        if (n == FM_EXTERNAL_RUN || n == FM_EXTERNAL_EVAL)
            return HandleExternalRequest(StatusWindow, message, wParam);
        if (OnFrameMessage(window, n, wParam, lParam)) return 0;
        return DefaultFrame(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        LayoutFrame();
        PostMessageA(window, FrameMessage(FM_SPEAKING_CHARACTERS), 0, 1);
        return 0;
    case WM_ACTIVATE:
        TrackActivation(LOWORD(wParam), 0);
        // Must follow TrackActivation, which kills this timer. WM_ACTIVATE and WM_ACTIVATEAPP
        // share the id, so a burst of both leads to one delayed check.
        SetTimer(window, TIMER_ACTIVATION, 50, nullptr);
        return DefaultFrame(window, message, wParam, lParam);
    case WM_ACTIVATEAPP:
        TrackActivation((int)wParam, 0);
        SetTimer(window, TIMER_ACTIVATION, 50, nullptr);
        return DefaultFrame(window, message, wParam, lParam);
    case WM_CLOSE: return RunCloseSequence(window);
    case WM_QUERYOPEN:
        if (MainWindowLocked) {
            // Answering 0 refuses to open the icon. The unlock request is posted so that its
            // dialog doesn't run inside this query, and a correct password then restores the
            // window.
            PostMessageA(window, FrameMessage(FM_LOCK), 0, 0);
            return 0;
        }
        return DefaultFrame(window, message, wParam, lParam);
    case WM_SYSCOLORCHANGE:
        InitColours();
        return 0;
    case WM_SHOWWINDOW:
        PostMessageA(window, FrameMessage(FM_SPEAKING_CHARACTERS), 0, 1);
        return DefaultFrame(window, message, wParam, lParam);
    case WM_TIMECHANGE:
        SetRuntimeTimeZone();
        return 0;
    case WM_GETMINMAXINFO: {
        MINMAXINFO *info = (MINMAXINFO *)lParam;
        info->ptMinTrackSize.x = 10;
        info->ptMinTrackSize.y = 10;
        return 0;
    }
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        // The first handler that claims the id ends the search: toolbar ids, then commands for the
        // active child, then the main menu. The default procedure comes last, for ids such as the
        // child list of the Window menu.
        if (MapToolbarCommand(id)) return 0;
        if (DoWindowCommand(ActiveChild, wParam)) return 0;
        if (OnMainMenuCommand(window, wParam, lParam)) return 0;
        return DefaultFrame(window, message, wParam, lParam);
    }
    case WM_SYSCOMMAND: return OnSystemCommand(window, wParam, lParam);
    case WM_TIMER:
        OnFrameTimer(wParam);
        return 0;
    case WM_INITMENUPOPUP: {
        HMENU popup = (HMENU)wParam;
        // Menus are filled just before they open. The test for null keeps a missing popup from
        // matching a variable that is null itself.
        if (popup && popup == MenuBarScriptPopup) {
            DestroyPopupMenu();
            RebuildMenuBarPopup(1, 0);
            CurrentPopupKind = 11;
        } else if (popup && popup == MenuBarPopups[3]) {
            UpdateWindowMenu();
        } else if (popup && popup == MenuBarPopups[4]) {
            UpdateHelpMenu();
        }
        return 0;
    }
    case WM_EXITMENULOOP:
        // Cleaning up waits half a second, because the command of the chosen item can still arrive
        // after the menu loop has ended.
        SetTimer(window, TIMER_POPUP_CLEANUP, 500, nullptr);
        return 0;
    case WM_RBUTTONDOWN:
        ForwardRightClick(wParam, lParam);
        return 0;
    case WM_PARENTNOTIFY:
        if (LOWORD(wParam) == WM_RBUTTONDOWN) {
            POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
            ClientToScreen(window, &pt);
            // Only a click on the bare MDI background opens the menu. The screen point serves this
            // test alone; the message carries the original client coordinates.
            if (WindowFromPoint(pt) == MdiClient) PostMessageA(window, FrameMessage(FM_BACKGROUND_MENU), 0, lParam);
        }
        return 0;
    case MM_MCINOTIFY:
        OnSoundEnded(wParam, lParam);
        return 0;
    default: break;
    }
    // The registered wheel message is answered here without scrolling; the test for 0 covers a
    // system where it was never registered.
    if (WheelMessage && message == WheelMessage) return 0;
    return DefaultFrame(window, message, wParam, lParam);
}
