// The one-second tick (see one_second_tick.h). The duties run in a fixed
// order; those that walk another module's records are that module's tick
// functions, called here at their place in the order.
#include "frame/one_second_tick.h"

#include <windows.h>

#include "chrome/chrome_standins.h"
#include "dcc/dcc_standins.h"
#include "dialogs/dialogs_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/option_vectors.h"
#include "foundation/resource_strings.h"
#include "foundation/window_helpers.h"
#include "frame/colours.h"
#include "frame/frame_messages.h"
#include "frame/frame_standins.h"
#include "frame/frame_window.h"
#include "frame/startup.h"
#include "frame/window_list.h"
#include "irc/irc_standins.h"
#include "script/script_standins.h"

// Runs the periodic duties once per tick behind a re-entry guard, first those that need no
// connection, then, past an early return, those that do. Countdowns and flags kept elsewhere
// decide which duties act on a given tick. The date and online-timer arithmetic sits in helpers
// that take the time as an argument, while the tick reads the clock and acts on their results.
int IdleSeconds;
LogDate CurrentLogDate;
int OnlineTimerOn;
long OnlineTimerLastStep;
void *OnlineTimerDialog;

static int TickGuard;

void ResetSecondTick()
{
    TickGuard = 0;
    IdleSeconds = 0;
    CurrentLogDate = LogDate{};
}

int StepOnlineTimer(long now, long *lastStep, int *hours, int *minutes, int *seconds)
{
    long step = now - *lastStep;
    // A step of 10 counts as 10, but 0, -5 or 3600 counts as 1, so time spent disconnected, when
    // no steps run, is not added.
    if (step < 1 || step > 10) step = 1; // clock jumps count one second
    *lastStep = now;
    int carried = 0;
    *seconds += (int)step;
    // For example, 58 seconds plus a step of 5 gives 63, which becomes 3 with one minute carried.
    while (*seconds >= 60) {
        *seconds -= 60;
        (*minutes)++;
        carried = 1;
    }
    while (*minutes >= 60) {
        *minutes -= 60;
        (*hours)++;
    }
    if (*hours < 0 || *minutes < 0 || *seconds < 0) *hours = *minutes = *seconds = 0;
    return carried;
}

int LogDateChanged(LogDate *logDate, const struct tm &today)
{
    // The initialiser follows the member order of LogDate: year, day, month.
    LogDate now = {today.tm_year, today.tm_mday, today.tm_mon};
    // Day 0 means no date yet: today is adopted without reporting a change, so the first tick does
    // not reopen the logs.
    if (logDate->day == 0) {
        *logDate = now;
        return 0;
    }
    if (today.tm_mday == logDate->day) return 0;
    *logDate = now;
    return 1;
}

// The connection attempt's time-out: counted while an attempt is under way
// and retries are on; past the limit the retry is scheduled and the attempt
// torn down.
static void TickConnectTimeout()
{
    // Zero ConnectSeconds means no count is running; this function never starts one, it only
    // advances it.
    if (!ServerConnecting || !OptionSetting(OPT_RETRY_CONNECT) || !ConnectSeconds) return;
    ConnectSeconds++;
    // The limit itself is still allowed: with 30, the attempt ends when the count reaches 31.
    if (ConnectSeconds <= OptionSetting(OPT_CONNECT_TIMEOUT)) return;
    if (StatusWindow) PrintLine(StatusWindow, LoadResString(MSG_CONNECT_TIMED_OUT), InfoColour);
    ScheduleServerRetry(0);
    DisconnectServer("timeout");
}

static void TickOnlineTimer()
{
    if (!OnlineTimerOn) return;
    // These are references into the option storage, so the step below updates the stored values
    // directly.
    int &hours = OptionSetting(OPT_ONLINE_HOURS);
    int &minutes = OptionSetting(OPT_ONLINE_MINUTES);
    int &seconds = OptionSetting(OPT_ONLINE_SECONDS);
    int carried = StepOnlineTimer((long)time(nullptr), &OnlineTimerLastStep, &hours, &minutes, &seconds);
    if (OnlineTimerDialog) {
        char text[40];
        FormatText(text, sizeof text, kOnlineTimerFormat, hours, minutes, seconds);
        SetDlgItemTextA((HWND)OnlineTimerDialog, kOnlineTimerTextItem, text);
    }
    if (carried) UpdateStatusCaption(1);
}

void OnSecondTick()
{
    // A duty that pumps messages can let another timer tick in. Each exit below must clear the
    // guard, or later ticks would do nothing.
    if (TickGuard) return;
    TickGuard = 1;

    PrintedLineCount = 0;
    IdleSeconds++;
    if (MessageHistory) AgeMessageHistory();
    if (ScriptFileWatcherOn) UpdateScriptFileWatcher();
    if (!FlashTimerRunning) StartFlashTimer();
    if (ScriptTableExpiryPending) TickScriptTableExpiry(nullptr, 0);
    if (PluginDllsLoaded) TickPluginDlls(0);
    if (OptionSetting(OPT_DCC_FILTER_SECONDS_LEFT) > 0) IncomingFileFilterTick();

    if (NewShell) {
        time_t now = time(nullptr);
        struct tm *today = localtime(&now);
        // localtime can return null, in which case the date check waits for a later tick.
        if (today && LogDateChanged(&CurrentLogDate, *today)) ReopenAllLogs();
    }

    // This countdown pattern acts once, on the step from 1 to 0: a value of 3 fires on the third
    // tick, and 0 stays idle.
    if (DdeIdleCountdown > 0 && --DdeIdleCountdown == 0) DdeDisconnectTopic();
    if (TimedVariablesExist) TickTimedVariables(0);
    if (TimedIgnoresExist) IgnoreTimersTick(0);
    TickProxyRequests();
    TickAutoReplyGates();
    TickConnectTimeout();

    if (IdentRequestCountdown > 0 && --IdentRequestCountdown == 0)
        CloseIdentServer((ServerConnecting && OptionSetting(OPT_IDENT_UNTIL_REGISTERED)) ? 0 : 1);
    if (ListenRequestCountdown > 0 && --ListenRequestCountdown == 0) CloseListenServerSockets(1);
    // IDCANCEL is posted, so the prompt handles it from the message queue and not inside this
    // tick; IsWindow skips a prompt that is already gone.
    if (OfferPromptCountdown > 0 && --OfferPromptCountdown == 0 && OfferPromptDialog && IsWindow(OfferPromptDialog))
        PostMessageA(OfferPromptDialog, WM_COMMAND, IDCANCEL, 0);
    if (DccPromptCountdown > 0 && --DccPromptCountdown == 0 && DccPromptDialog && IsWindow(DccPromptDialog))
        PostMessageA(DccPromptDialog, WM_COMMAND, IDCANCEL, 0);

    TickDccSends();
    TickDccGets();
    TickDccChatSessions();
    if (ScriptTimersExist) RunDueScriptTimers(nullptr);

    // The taskbar lookup comes last, so the window search runs only when an icon is wanted and
    // lost.
    if (TrayIconWanted && TrayIconLost && !TrayIconCommand(8) && FindWindowA(kTaskbarClassName, nullptr)) {
        TrayIconLost = 0;
        TrayIconCommand(6);
        TrayIconCommand(1);
    }

    // The connect time-out has to run above this point, because an attempt under way is not yet a
    // connection.
    if (!ServerConnectedFlag || ServerSocket == INVALID_SOCKET) {
        TickGuard = 0;
        return;
    }

    if (SocketReselectPending) {
        SocketReselectPending = 0;
        WSAAsyncSelect(ServerSocket, MainWindow, FrameMessage(FM_SERVER_SOCKET), FD_READ | FD_WRITE | FD_CLOSE);
    }
    // Counting from 0, the pause ends on the 60th connected tick; its counters are cleared before
    // the queue is flushed.
    if (FloodPaused && ++FloodPauseSeconds >= 60) {
        FloodPauseSeconds = 0;
        FloodPaused = 0;
        FloodPauseBytes = 0;
        FlushFloodQueue();
    }
    TickTimedUnbans();
    TickJoinModeActions();
    TickOnlineTimer();
    // The poll counter stands still while a query is in flight or the MOTD is arriving, so those
    // seconds do not count towards the interval.
    if (OptionSetting(OPT_NOTIFY_ON) && !NotifyQueryInFlight && !MotdInProgress) {
        if (NotifyPollCounter >= NotifyPollInterval) SendNotifyQuery(0);
        else NotifyPollCounter++;
    }

    TickGuard = 0;
}
