// The server connection's life (see server_connection.h): starting an
// attempt, the own host and server lookups, connecting, registering, the
// teardown and the retry decision. The order of every step follows the
// connection's state machine: idle -> connecting -> connected -> registered
// -> lost or ended -> teardown -> idle, possibly with a timer pending.
#include "irc/server_connection.h"

#include <cstring>
#include <ctime>

#include "builtins/builtins_standins.h"
#include "chrome/chrome_standins.h"
#include "dialogs/dialogs_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/error_sound.h"
#include "foundation/event_sounds.h"
#include "foundation/general_settings.h"
#include "foundation/local_time.h"
#include "foundation/option_vectors.h"
#include "foundation/resource_strings.h"
#include "foundation/settings_loader.h"
#include "foundation/socket_helpers.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "foundation/window_helpers.h"
#include "frame/colours.h"
#include "frame/command_ids.h"
#include "frame/frame_messages.h"
#include "frame/frame_standins.h"
#include "frame/line_printer.h"
#include "frame/frame_window.h"
#include "frame/member_list.h"
#include "frame/one_second_tick.h"
#include "frame/startup.h"
#include "frame/timer_ids.h"
#include "frame/window_list.h"
#include "irc/address_list.h"
#include "irc/connection_print.h"
#include "irc/flood_control.h"
#include "irc/irc_standins.h"
#include "irc/prefix_tables.h"
#include "irc/registration_lines.h"
#include "irc/send_queue.h"
#include "irc/server_dispatch.h"
#include "irc/server_reader.h"
#include "media/media_standins.h"
#include "script/event_ids.h"
#include "script/script_standins.h"

int WinsockStarted;
int ServerConnecting;
int ServerConnectedFlag;
int ServerRegistering;
int NickPromptFlag;
int ServerRegistered;
int EndOfMotdState;
int QuitSent;
// Set at the end of a teardown, so a second DisconnectServer changes nothing. A new attempt, a
// scheduled retry and EndServerConnection clear it, because each needs the next teardown to run in
// full.
int ServerDisconnected;
// 1 only while the disconnect event's scripts run. A script that sends a line then finds no
// socket, and SendServerLine calls DisconnectServer again; the guard makes that inner call return
// at once.
int TeardownGuard;
SOCKET ServerSocket = INVALID_SOCKET;
HANDLE ServerLookupHandle;
HANDLE LocalLookupHandle;
int LocalLookupFlag;
char TargetHost[kHostText];
int HostOverridePending;
char HostOverride[kHostText];
int ServerAddressFromOutside;
// Further addresses of the looked-up server as dotted texts. OnServerLookup fills the list,
// TakeNextAddress uses it up from the head, and a teardown with no retry pending frees it.
StringListNode *OtherServerAddresses;
int AttemptCount;
int ConnectSeconds;
int ServerRetryPending;
UINT_PTR ServerRestartTimer;
UINT_PTR ServerRetryTimer;
int ServerRetryDelay;
// Set before the retry decision. A scheduled retry clears it, so the teardown shows its notice
// only when no further attempt follows.
int FailureReason;
// Stretches the next wait to 30 seconds and is cleared when that wait is chosen or a connection is
// made.
int ServerThrottled;
// Tick count of the connection's start; 0 means not connected.
DWORD ConnectTime;
int ServerReading;
int DdeTransactionBusy;
int SocketReselectPending;
// Raised at the start of an attempt and again in the teardown, so code that kept the earlier value
// can tell that its connection is gone.
unsigned ServerConnectionSerial;
char LocalHostName[kHostText];
char LocalAddressText[kHostText];
// In host byte order, unlike ServerNumericAddress. 0 means unknown and makes the next attempt look
// the own host up, unless the option to connect without a lookup is on.
unsigned long LocalAddressNumber;
char CurrentNick[kHostText];
char NetworkName[kHostText];
int OwnAwayFlag;
HWND LocalHostSetupPage;
int SetupOpenedForConnection;

// The host entries the two asynchronous lookups fill, and the numeric
// address of a dotted target host.
static char LocalHostEntry[kHostEntryBuffer];
// Static because an asynchronous lookup writes into it after the function that started it has
// returned. The numeric flag below tells OnServerLookup whether to read this entry or the stored
// number.
static char ServerHostEntry[kHostEntryBuffer];
static int ServerAddressIsNumeric;
static unsigned long ServerNumericAddress; // network byte order

// Only the values are reset: no socket is closed, no lookup cancelled and no timer stopped. It
// therefore belongs where none of these is live; ending a real connection is the work of
// DisconnectServer.
void ResetConnectionState()
{
    ServerConnecting = ServerConnectedFlag = ServerRegistering = NickPromptFlag = ServerRegistered = 0;
    EndOfMotdState = QuitSent = ServerDisconnected = TeardownGuard = 0;
    ServerSocket = INVALID_SOCKET;
    ServerLookupHandle = LocalLookupHandle = nullptr;
    LocalLookupFlag = 0;
    TargetHost[0] = HostOverride[0] = 0;
    HostOverridePending = ServerAddressFromOutside = 0;
    ListFree(OtherServerAddresses);
    OtherServerAddresses = nullptr;
    AttemptCount = ConnectSeconds = ServerRetryPending = 0;
    ServerRestartTimer = ServerRetryTimer = 0;
    ServerRetryDelay = FailureReason = ServerThrottled = 0;
    ConnectTime = 0;
    ServerReading = DdeTransactionBusy = SocketReselectPending = 0;
    CurrentNick[0] = NetworkName[0] = 0;
    OwnAwayFlag = 0;
    ClearServerLineBuffer(&ServerPartialLine);
    ResetFloodState();
}

// ---- small services ----

int InitWinsock()
{
    WSADATA data;
    // Requests Winsock 1.1. The error comes back as the result itself, since WSAGetLastError
    // cannot be relied on before a successful start.
    int result = WSAStartup(0x0101, &data);
    WinsockStarted = 1;
    if (result != 0) {
        MessageBoxA(MainWindow, SocketErrorText(result), PROGRAM_TITLE, MB_OK | MB_ICONHAND);
        return 0;
    }
    return 1;
}

const char *SocketErrorText(int error)
{
    static char text[kPathBuffer];
    text[0] = 0;
    // The error number doubles as the string's resource id. Zero, a negative number or an id
    // without a string falls through to the general text carrying the number. The next call
    // overwrites the static result.
    if (error > 0 && LoadStringA(GetModuleHandleA(nullptr), (UINT)error, text, sizeof text) > 0) return text;
    char format[kValueBuffer];
    FormatText(text, sizeof text, LoadResString(MSG_UNKNOWN_SOCKET_ERROR, format), error);
    return text;
}

int RequireServerConnection(int echo)
{
    // An attempt still under way may already own a socket, so the flag is tested too. Only echo
    // equal to 1 prints the notice.
    if (ServerConnectedFlag && ServerSocket != INVALID_SOCKET) return 1;
    if (echo == 1) StatusPrint(LoadResString(MSG_NOT_CONNECTED), InfoColour, 0);
    return 0;
}

void EnableSocketKeepAlive(SOCKET socket)
{
    BOOL on = TRUE;
    setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, (const char *)&on, 4);
}

char *FormatConnectError(int error, char *out, size_t size)
{
    if (!size) return out;
    out[0] = 0;
    if (error) {
        const char *text = SocketErrorText(error);
        // The first word of the error text is left out: "NAME Connection refused" is shown as
        // "Connection refused". Error 0, a text of one word or an empty result gets the general
        // failure text below.
        const char *blank = std::strchr(text, ' ');
        if (blank && blank[1]) {
            char format[kValueBuffer];
            FormatText(out, size, LoadResString(MSG_CONNECT_FAILED_TEXT, format), blank + 1);
        }
    }
    if (!out[0]) {
        char text[kValueBuffer];
        CopyText(out, size, LoadResString(MSG_CONNECT_FAILED, text));
    }
    return out;
}

void ShowLocalHostFields()
{
    // The setup page may have been closed since its handle was stored, so the handle is checked
    // before any control is addressed.
    if (!LocalHostSetupPage || !IsWindow(LocalHostSetupPage)) return;
    SendDlgItemMessageA(LocalHostSetupPage, kLocalHostNameControl, WM_SETTEXT, 0, (LPARAM)LocalHostName);
    SendDlgItemMessageA(LocalHostSetupPage, kLocalAddressControl, WM_SETTEXT, 0, (LPARAM)LocalAddressText);
}

void PrintLocalAddress()
{
    char line[kLineBuffer], unknown[kValueBuffer];
    LoadResString(MSG_UNKNOWN_LOCAL_HOST, unknown);
    CopyText(line, LoadResString(MSG_LOCAL_ADDRESS_LINE));
    AppendText(line, LocalHostName[0] ? LocalHostName : unknown);
    AppendText(line, kLocalAddressSeparator);
    AppendText(line, LocalAddressText[0] ? LocalAddressText : unknown);
    AppendText(line, kLocalAddressClose);
    StatusPrint(line, Info2Colour, 0);
    SaveLocalHostSetting();
}

static void SetConnectCaption(int id)
{
    char text[kValueBuffer];
    SetConnectMenuCaption(LoadResString(id, text));
}

static void KillServerTimers()
{
    // The timers are stopped by their fixed ids; the variables only tell whether one was started.
    // StartServerTimer keeps them non-zero even when no timer could be set.
    if (ServerRestartTimer) KillTimer(MainWindow, TIMER_SERVER_RESTART);
    if (ServerRetryTimer) KillTimer(MainWindow, TIMER_SERVER_RETRY);
    ServerRestartTimer = ServerRetryTimer = 0;
}

// Closes every channel window, starting from the list's head again after
// each close (a close may change the list). A window that will not close
// is not asked twice.
static void CloseChannelWindows()
{
    for (int guard = 0; guard < 10000; guard++) {
        WindowRecord *channel = nullptr;
        for (WindowRecord *r = WindowList; r; r = r->next)
            if (r->type == WT_CHANNEL && r->window && !r->closingFlag) {
                channel = r;
                break;
            }
        if (!channel) return;
        HWND window = channel->window;
        SendMessageA(window, WM_CLOSE, 0, 0);
        // The close has been handled by now and may have freed the record, so it is checked before
        // it is touched. Marking a window that stayed open lets the next search pass over it
        // instead of asking it again.
        if (IsWindowRecordAlive(channel) && channel->window == window) channel->closingFlag = 1;
    }
}

// The per-connection state of the other modules, reset when an attempt
// starts.
static void ResetHandlerStateForAttempt()
{
    ResetJoinHandlerState();
    FreeTimedUnbans();
    FreeAutoReplyHistory();
    // An open channel dialog still uses its channel and list, so both are left alone until it is
    // closed.
    if (!ChannelDialogState.dialog) {
        ChannelDialogState.channel = nullptr;
        ListFree(ChannelDialogState.list);
        ChannelDialogState.list = nullptr;
    }
    ClearAddressList(0);
    OwnAwayFlag = 0;
    ResetNumericReplyState();
    FreePendingJoins();
    ResetChannelListState();
    FreeLinksEntries();
    ResetNotifyStates();
    FreeNotifyQueryBatch();
}

// Reads "host[:port]" into host and port; no port, or 0, gives the default
// server port.
static void SplitHostAndPort(const char *text, char *host, size_t hostSize, unsigned short *port)
{
    CopyText(host, hostSize, text);
    unsigned long number = 0;
    char *colon = std::strchr(host, ':');
    if (colon) {
        *colon = 0;
        // The loop stops as soon as the number passes 65535, so long digit strings cannot
        // overflow. "host:7000" gives 7000, while "host:70000" falls back to the default port.
        for (const char *p = colon + 1; *p >= '0' && *p <= '9' && number <= 65535; p++) number = number * 10 + (*p - '0');
    }
    if (number == 0 || number > 65535) number = OptionPort(OPT_SERVER_PORT);
    *port = (unsigned short)number;
}

// The one-time host of the next attempt (a command's override, else the
// start-up server of the command line). 0 when the attempt must stop.
static int ApplyHostOverride()
{
    char host[kHostText];
    unsigned short port;
    // The override comes before the command line's server, which stays stored for a later attempt.
    // The pending flag is cleared first, so the override counts for one attempt even when it
    // fails.
    if (HostOverridePending) {
        HostOverridePending = 0;
        SplitHostAndPort(HostOverride[0] ? HostOverride : CurrentServerHost, host, sizeof host, &port);
        // A dot marks a host name. A name without one is taken as a server group, and the first
        // attempt goes to the server NextServerInGroup picks. An empty name skips the collecting
        // but still takes the next server.
        if (std::strchr(host, '.')) {
            CopyText(CurrentServerHost, host);
            ServerPort = port;
            return 1;
        }
        if (host[0] && !CollectGroupServers(host)) {
            StatusPrint(LoadResString(MSG_SERVER_GROUP_EMPTY), InfoColour, 0);
            return 0;
        }
        char entry[kLineBuffer] = "";
        NextServerInGroup(entry);
        return 1;
    }
    if (StartupServer[0]) {
        // The command line's server is a host (a name without '.' such as
        // localhost included); it is used once and then kept as the server.
        SplitHostAndPort(StartupServer, host, sizeof host, &port);
        // A port written in the server text wins over the separately given StartupPort.
        if (!std::strchr(StartupServer, ':') && StartupPort) port = StartupPort;
        CopyText(CurrentServerHost, host);
        ServerPort = port;
        ServerAddressFromOutside = 1;
        StartupServer[0] = 0;
    }
    return 1;
}

// ---- starting an attempt ----

void BeginServerConnection(int firstAttempt)
{
    // A timer left from an earlier failure would otherwise start another attempt in the middle of
    // this one.
    KillServerTimers();
    ServerRetryPending = 0;
    ServerDisconnected = 0;
    ServerReading = SocketReselectPending = DdeTransactionBusy = 0;
    PrintedLineCount = 0;

    if (!WinsockStarted) {
        StatusSeparator(0);
        StatusAdd(LoadResString(MSG_WINSOCK_MISSING), InfoColour, 0);
        return;
    }
    // Without the user's details or a server no attempt starts: the setup dialog is opened
    // instead, and SetupOpenedForConnection remembers why. A command-line server stands in for
    // both the stored host and the stored port.
    if (!FullName[0] || !EmailAddress[0] || !Nick[0] || !(StartupServer[0] || CurrentServerHost[0]) ||
        !(StartupServer[0] || ServerPort)) {
        SetConnectCaption(MSG_MENU_CONNECT_IDLE);
        PlayErrorSound(0);
        SetupOpenedForConnection = 1;
        PostMessageA(MainWindow, WM_COMMAND, IDM_SETUP_LAST_PAGE, 0);
        return;
    }
    if (!OptionSetting(OPT_KEEP_CHANNELS_ON_CONNECT)) CloseChannelWindows();

    SetToolbarConnectGlyph(1);
    StartTrayBlink(1);
    char scratch[kValueBuffer];
    EndPlaybackRequest(5, scratch);

    ResetHandlerStateForAttempt();
    LocalLookupFlag = 0;
    ServerConnectedFlag = 0;
    ServerRegistering = NickPromptFlag = 0;
    QuitSent = 0;
    ServerConnecting = 1;
    ServerConnectionSerial++;
    SetConnectCaption(MSG_MENU_CONNECT_TRYING);
    ConnectTime = 0;
    ServerRegistered = 0;
    EndOfMotdState = 1;

    // ServerConnecting is already 1, so this is a full teardown that also puts the menu caption
    // and the toolbar button back.
    if (!ApplyHostOverride()) {
        DisconnectServer(kTeardownText);
        return;
    }

    ResetFloodState();
    FreeSendQueues();
    RemoveScriptTimers(3);
    FreeAddressActions();

    // The first option forgets name and address, the second only the address and keeps the name.
    // Either way the address number becomes 0, which leads to the lookup at the end of this
    // function.
    if (OptionSetting(OPT_LOOKUP_LOCAL_EACH_CONNECT)) {
        LocalAddressNumber = 0;
        LocalAddressText[0] = LocalHostName[0] = 0;
    } else if (OptionSetting(OPT_LOCAL_LOOKUP)) {
        LocalAddressNumber = 0;
        LocalAddressText[0] = 0;
    }

    CopyText(TargetHost, CurrentServerHost);
    CopyText(ServerName, TargetHost); // until the welcome names the server

    char format[kValueBuffer], status[kLineBuffer];
    // AttemptCount includes the first attempt, so the text shows one less: a count of 2 is printed
    // as retry 1. The lower limit of 2 keeps the number from falling below 1.
    if (!firstAttempt) {
        ConnectSeconds = 1;
        if (AttemptCount < 2) AttemptCount = 2;
        FormatText(status, sizeof status, LoadResString(MSG_CONNECT_RETRY, format), AttemptCount - 1, TargetHost,
                   (unsigned)ServerPort);
    } else {
        AttemptCount = 1;
        ConnectSeconds = 1;
        FormatText(status, sizeof status, LoadResString(MSG_CONNECTING, format), TargetHost, (unsigned)ServerPort);
        // The group is needed only for moving on to its next server, so it is looked up only when
        // both retry options are on. A dotted host given from outside is not searched for.
        if ((!ServerAddressFromOutside || !std::strchr(TargetHost, '.')) && OptionSetting(OPT_RETRY_SERVER_GROUP) &&
            OptionSetting(OPT_RETRY_CONNECT))
            FindCurrentServerGroup();
    }
    StatusSeparator(0);
    StatusAdd(status, InfoColour, CONNECTION_PRINT_TIME_STAMP);
    StatusSeparator(1);

    if (OptionSetting(OPT_IDENT_SERVER_ON)) {
        char user[kHostText];
        // Without a user name to answer with, the ident option itself is switched off, not just
        // skipped for this attempt.
        CopyText(user, IdentUserId);
        if (!DefaultUserName(user)) OptionSetting(OPT_IDENT_SERVER_ON) = 0;
        else StartIdentServer();
    }

    TrayAnimationFrame = 0;
    if (MainWindow) SetTimer(MainWindow, TIMER_TRAY_CONNECTING, 200, nullptr);

    // LookUpLocalHost only starts the lookup. OnLocalHostLookup reports the outcome as 1 or 0 and
    // does not connect by itself, so ConnectToServer has to be called after it.
    if (LocalAddressNumber == 0 && !OptionSetting(OPT_CONNECT_WITHOUT_LOOKUP)) LookUpLocalHost();
    else ConnectToServer();
}

// ---- the own host ----

// The own host cannot be known: the attempt fails with the reason.
static void LocalHostFailed(int message, int reason)
{
    LocalAddressNumber = 0;
    // Outside an attempt, a failed lookup only forgets the address. Within one, the 1 passed to
    // ScheduleServerRetry lets it end the connection itself, as no DisconnectServer call follows
    // here.
    if (!ServerConnecting) return;
    StatusPrint(LoadResString(message), Info2Colour, CONNECTION_PRINT_TIME_STAMP);
    FailureReason = reason;
    ScheduleServerRetry(1);
}

void LookUpLocalHost()
{
    LocalLookupFlag = 1;
    char before[kHostText];
    CopyText(before, LocalHostName);
    char unknown[kValueBuffer];
    LoadResString(MSG_UNKNOWN_LOCAL_HOST, unknown);

    // The machine is asked for its name only when each connect demands it or no usable name is
    // stored; otherwise the stored name is looked up as it is.
    if (OptionSetting(OPT_LOOKUP_LOCAL_EACH_CONNECT) || !LocalHostName[0] || !lstrcmpiA(LocalHostName, unknown)) {
        char name[kHostText];
        if (gethostname(name, sizeof name) == 0) {
            // A name cut to fit the buffer may come back without a terminator.
            name[sizeof name - 1] = 0;
            CopyText(LocalHostName, name);
        } else {
            CopyText(LocalHostName, unknown);
        }
    }
    if (!LocalLookupFlag) return;
    // With the lookup option off, a known address still belongs to the unchanged name and is kept.
    if (!OptionSetting(OPT_LOCAL_LOOKUP) && LocalAddressNumber && !lstrcmpiA(before, LocalHostName)) {
        LocalLookupFlag = 0; // nothing to look up
        return;
    }
    if (!lstrcmpiA(LocalHostName, unknown)) {
        CopyText(LocalAddressText, unknown);
        LocalLookupFlag = 0;
        LocalHostFailed(MSG_LOCAL_HOST_UNKNOWN, FAILURE_OWN_HOST_UNKNOWN);
        return;
    }
    // Cleared so that an answer without addresses leaves null pointers, not those of an earlier
    // lookup. The handle is kept so that the teardown can cancel the request.
    std::memset(LocalHostEntry, 0, sizeof LocalHostEntry);
    LocalLookupHandle = WSAAsyncGetHostByName(MainWindow, FrameMessage(FM_LOCAL_HOST_LOOKUP), LocalHostName,
                                              LocalHostEntry, sizeof LocalHostEntry);
    if (!LocalLookupHandle && !ServerConnectedFlag) {
        LocalLookupFlag = 0;
        LocalHostFailed(MSG_LOCAL_LOOKUP_FAILED, FAILURE_OWN_HOST_LOOKUP);
    }
}

int OnLocalHostLookup(LPARAM lParam)
{
    // The lookup has ended either way: nothing is in progress any more.
    LocalLookupFlag = 0;
    LocalLookupHandle = nullptr;
    if (WSAGETASYNCERROR(lParam) == 0) {
        hostent *entry = (hostent *)LocalHostEntry;
        if (entry->h_name) CopyText(LocalHostName, entry->h_name);
        if (entry->h_addr_list && entry->h_addr_list[0]) {
            in_addr address;
            // Only the first address of the machine is used, as four bytes of IPv4. The number is
            // turned into host byte order, while the text is made from the unchanged network form.
            std::memcpy(&address, entry->h_addr_list[0], 4);
            LocalAddressNumber = ntohl(address.s_addr);
            const char *text = inet_ntoa(address);
            CopyText(LocalAddressText, text ? text : "");
        }
        return 1;
    }
    // A late failure on a live connection changes nothing but the lookup state, so a working
    // session is not dropped for it.
    if (!ServerConnectedFlag) LocalHostFailed(MSG_LOCAL_LOOKUP_FAILED, FAILURE_OWN_HOST_LOOKUP);
    return 0;
}

// ---- resolving and connecting ----

static void ServerLookupFailed()
{
    if (ServerConnecting) FailureReason = FAILURE_SERVER_LOOKUP;
    // The retry decision must come before the teardown: it reads ServerConnecting, which
    // DisconnectServer clears, and the ServerRetryPending it sets makes the teardown keep the
    // remaining addresses and the trying caption.
    ScheduleServerRetry(0);
    DisconnectServer(LoadResString(MSG_SERVER_NOT_FOUND));
}

void ConnectToServer()
{
    SaveIdentitySettings(4);
    if (LocalAddressNumber) PrintLocalAddress();
    ShowLocalHostFields();

    std::memset(ServerHostEntry, 0, sizeof ServerHostEntry);
    // A dotted host needs no lookup: its number is stored and OnServerLookup is called directly
    // with 0, which reads as an answer without error. An empty host counts as not numeric.
    unsigned long numeric = TargetHost[0] ? inet_addr(TargetHost) : INADDR_NONE;
    if (numeric != INADDR_NONE) {
        ServerAddressIsNumeric = 1;
        ServerNumericAddress = numeric;
        OnServerLookup(0);
        return;
    }
    ServerAddressIsNumeric = 0;
    // These two proxy kinds receive the host name and resolve it themselves. Any other kind goes
    // through the lookup below and receives a dotted address from OnServerLookup.
    if (ProxySwitch && (ProxyProtocol == PROXY_SOCKS5 || ProxyProtocol == PROXY_HTTP)) {
        CancelProxyRequests(0);
        RequestProxyConnection(TargetHost, ServerPort, 0, 0);
        return;
    }
    ServerLookupHandle = WSAAsyncGetHostByName(MainWindow, FrameMessage(FM_SERVER_LOOKUP), TargetHost,
                                               ServerHostEntry, sizeof ServerHostEntry);
    if (!ServerLookupHandle && !ServerConnectedFlag) ServerLookupFailed();
}

// A step after the socket exists failed: the text is printed, the retry
// decided and the attempt torn down.
static void ConnectFailed(int error)
{
    char text[kLineBuffer];
    FormatConnectError(error, text, sizeof text);
    StatusPrint(text, Info2Colour, CONNECTION_PRINT_TIME_STAMP | CONNECTION_PRINT_WRAP);
    if (ServerConnecting) FailureReason = FAILURE_CONNECT;
    ScheduleServerRetry(0);
    DisconnectServer(kTeardownText);
}

int OnServerLookup(LPARAM lParam)
{
    // A late answer for an attempt that has ended opens nothing.
    if (!ServerConnecting || ServerConnectedFlag) return 0;
    if (WSAGETASYNCERROR(lParam)) {
        ServerLookupHandle = nullptr;
        ServerLookupFailed();
        return 0;
    }
    ServerLookupHandle = nullptr;

    sockaddr_in destination = {};
    destination.sin_family = AF_INET;
    destination.sin_port = htons(ServerPort);
    if (ServerAddressIsNumeric) {
        destination.sin_addr.s_addr = ServerNumericAddress;
    } else {
        hostent *entry = (hostent *)ServerHostEntry;
        // An answer without an address is treated like a failed lookup.
        if (!entry->h_addr_list || !entry->h_addr_list[0]) {
            ServerLookupFailed();
            return 0;
        }
        std::memcpy(&destination.sin_addr, entry->h_addr_list[0], 4);
        // With three addresses in the answer, the first is used now and the other two are queued
        // for later attempts. Addresses left from an earlier lookup are not mixed with new ones.
        if (!OtherServerAddresses) {
            for (int i = 1; i < 64 && entry->h_addr_list[i]; i++) {
                in_addr further;
                std::memcpy(&further, entry->h_addr_list[i], 4);
                const char *text = inet_ntoa(further);
                if (text) OtherServerAddresses = ListAdd(OtherServerAddresses, text, 0, 0);
            }
        }
    }

    if (ProxySwitch) {
        const char *dotted = inet_ntoa(destination.sin_addr);
        char address[kHostText];
        // Copied because inet_ntoa returns a buffer that later socket calls may overwrite. The 0
        // returned below means that no server socket was opened here, not that the attempt failed.
        CopyText(address, dotted ? dotted : "");
        CancelProxyRequests(0);
        RequestProxyConnection(address, ServerPort, 0, 0);
        return 0;
    }

    SOCKET socket = OpenSocketOnFreePort(OptionPort(OPT_DCC_FIRST_PORT), OptionPort(OPT_DCC_LAST_PORT), nullptr,
                                         SOCKET_KIND_CONNECT, PORT_MODE_RANDOM);
    if (socket == INVALID_SOCKET) {
        StatusPrint(LoadResString(MSG_NO_SOCKET), InfoColour, CONNECTION_PRINT_TIME_STAMP | CONNECTION_PRINT_WRAP);
        ScheduleServerRetry(0);
        DisconnectServer(kTeardownText);
        return 0;
    }
    // Stored before connecting, so that a failure further down lets the teardown close it.
    ServerSocket = socket;
    EnableSocketKeepAlive(socket);
    // This has to precede connect: it makes the socket non-blocking, so connect normally returns
    // at once with WSAEWOULDBLOCK and the real outcome arrives as a message for OnServerConnected.
    // Only another error is a failure here.
    WSAAsyncSelect(socket, MainWindow, FrameMessage(FM_SERVER_CONNECTED), FD_CONNECT);
    if (connect(socket, (sockaddr *)&destination, sizeof destination) == SOCKET_ERROR) {
        int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK && !ServerConnectedFlag) ConnectFailed(error);
    }
    return 1;
}

// ---- registration ----

int OnServerConnected(LPARAM lParam)
{
    // A message still in the queue after the attempt ended, or after the connection was marked,
    // must not register again.
    if (!ServerConnecting || ServerConnectedFlag || ServerSocket == INVALID_SOCKET) return 0;
    int error = WSAGETSELECTERROR(lParam);
    if (error) {
        if (ServerConnecting) FailureReason = FAILURE_CONNECT;
        ScheduleServerRetry(0);
        char text[kLineBuffer];
        FormatConnectError(error, text, sizeof text);
        DisconnectServer(text);
        return 0;
    }
    // This replaces the earlier selection, so connect notices stop and read, write and close
    // events go to the server socket message.
    WSAAsyncSelect(ServerSocket, MainWindow, FrameMessage(FM_SERVER_SOCKET), FD_READ | FD_WRITE | FD_CLOSE);

    ServerRegistering = 1;
    NickPromptFlag = 0;
    CopyText(CurrentNick, Nick);
    PendingNickChange = -1;
    if (StatusWindow) {
        char title[kLineBuffer];
        FormatText(title, sizeof title, kStatusTitleFormat, Nick);
        SetWindowTextA(StatusWindow, title);
    }

    char line[kLineBuffer];
    // The protocol wants PASS before NICK and USER. All three go out as SEND_TYPED, which flood
    // control does not hold, and if the socket is busy the queue keeps their order.
    if (CurrentServerPassword[0]) SendServerLine(FormatPassLine(CurrentServerPassword, line, sizeof line), SEND_TYPED);
    SendServerLine(FormatNickLine(Nick, line, sizeof line), SEND_TYPED);

    char user[kHostText], host[kHostText], fullName[kValueBuffer];
    RegistrationUserName(EmailAddress, IdentUserId, user, sizeof user);
    RegistrationHostField(LocalHostName, EmailAddress, host, sizeof host);
    CopyText(fullName, FullName);
    // The full name may contain script text, so a copy is evaluated and the setting stays as
    // written. A result that comes out empty is replaced by the unevaluated name.
    EvaluateScriptText(StatusWindow, fullName, nullptr, nullptr, 0, nullptr);
    if (!fullName[0]) CopyText(fullName, FullName);
    SendServerLine(FormatUserLine(user, host, TargetHost, fullName, line, sizeof line), SEND_TYPED);
    return 1;
}

void MarkServerConnected()
{
    ServerConnecting = 0;
    ServerConnectedFlag = 1;
    SetConnectCaption(MSG_MENU_DISCONNECT);
    // The name must be empty again so that ApplyVersionReply works it out for this server instead
    // of keeping the last one's.
    NetworkName[0] = 0;
    PrefixTables.networkFromAnnouncement = 0;
    ConnectSeconds = 0;
    ServerRetryPending = 0;
    DdeTransactionBusy = SocketReselectPending = 0;
    PrintedLineCount = 0;
    ServerReading = 0;
    ResetFloodState();
    ClearServerLineBuffer(&ServerPartialLine);
    ResetChannelReplyState();
    ResetJoinHandlerState();
    ServerThrottled = 0;
    ResetChannelListState();
    ConnectTime = GetTickCount();
    // The tick count can really be 0, which elsewhere means not connected, so it is moved to 1.
    if (!ConnectTime) ConnectTime = 1;
    FreeRememberedReplyWindows();
    ResetUserReplyState();
    ResetNotifyStates();
    OwnAwayFlag = 0;
    ResetServerAnnouncements();
    // The online timer starts again from zero only when it is shown and not set to carry on across
    // connections.
    if (OptionSetting(OPT_ONLINE_TIMER_SHOWN) && !OptionSetting(OPT_ONLINE_TIMER_KEEP)) {
        OptionSetting(OPT_ONLINE_HOURS) = OptionSetting(OPT_ONLINE_MINUTES) = OptionSetting(OPT_ONLINE_SECONDS) = 0;
        time_t now = time(nullptr);
        OnlineTimerLastStep = (long)now;
        CopyText(OnlineStartText, ToLocalTimeText(now));
    }
    UpdateStatusCaption(1);
    QuitSent = 0;
}

// ---- quitting and ending ----

void SendQuit(char *line, char *work)
{
    // The quit message is evaluated in a buffer of its own: the evaluator
    // needs kValueBuffer bytes, whatever the caller's work buffer holds.
    char message[kValueBuffer] = "";
    char text[kLineBuffer];
    (void)work;
    if (QuitMessage[0]) {
        CopyText(message, QuitMessage);
        // Scripts run in the active window when it is one of the recorded windows, otherwise in
        // the status window.
        HWND window = ActiveChild && FindWindowRecord(ActiveChild) ? ActiveChild : StatusWindow;
        EvaluateScriptText(window, message, nullptr, nullptr, 0, nullptr);
    }
    FormatQuitLine(message, text, sizeof text);
    // A non-null line must have room for kLineBuffer bytes; null means the caller does not want
    // the text.
    if (line) CopyText(line, kLineBuffer, text);
    SendServerLine(text, SEND_TYPED);
    // From here ScheduleServerRetry gives up at once, so a server closing after our QUIT does not
    // start a reconnect.
    QuitSent = 1;
}

void EndServerConnection()
{
    KillServerTimers();
    if (ServerConnectedFlag) {
        char line[kLineBuffer], work[kLineBuffer];
        SendQuit(line, work);
        StatusSeparator(0);
        StatusAdd(LoadResString(MSG_DISCONNECTED), InfoColour, CONNECTION_PRINT_TIME_STAMP);
    } else if (ServerConnecting || ServerRetryPending) {
        StatusSeparator(0);
        StatusAdd(LoadResString(MSG_CONNECT_CANCELLED), InfoColour, CONNECTION_PRINT_TIME_STAMP);
    }
    // While a retry is pending the last teardown has already run, and ServerDisconnected would
    // make the next one return early. Clearing both flags lets DisconnectServer run again and,
    // with no retry pending, put back the caption and free the remaining addresses.
    ServerRetryPending = 0;
    AttemptCount = ConnectSeconds = 0;
    ServerDisconnected = 0;
    DisconnectServer(kTeardownText);
}

// Clears a channel window's per-connection state; the own nick leaves its
// member list and is told the connection ended.
static void EndChannelConnection(WindowRecord *channel)
{
    channel->channelState = 0;
    channel->rejoinFlag = 0;
    for (int &counter : channel->channelCounters) counter = 0;
    channel->channelAddresses = 0;
    ListFree(channel->banList);
    channel->banList = nullptr;
    channel->banListState = 0;
    // The notice is printed only when the removal reports success, so a channel the own nick was
    // not in gets no line.
    if (CurrentNick[0] && UpdateChannelMember(CurrentNick, channel, MEMBER_REMOVE, 0))
        WindowAdd(channel->window, LoadResString(MSG_DISCONNECTED), InfoColour, CONNECTION_PRINT_TIME_STAMP);
}

int DisconnectServer(const char *text)
{
    if (TeardownGuard) return 0;
    // Taken before anything is cleared: the first decides whether the text is printed and is
    // returned to the caller, the second whether the disconnect event fires.
    int existed = ServerConnecting || ServerConnectedFlag;
    int wasConnected = ServerConnectedFlag;
    if (ServerDisconnected) return existed;

    if (MainWindow) KillTimer(MainWindow, TIMER_TRAY_CONNECTING);
    TrayAnimationFrame = 0;
    StartTrayBlink(2);
    if (existed && text && text[0]) StatusPrint(text, InfoColour, CONNECTION_PRINT_TIME_STAMP | CONNECTION_PRINT_WRAP);

    if (WSAIsBlocking()) WSACancelBlockingCall();
    // Cancelled so that no answer is written or posted for an attempt that is over.
    if (LocalLookupHandle) WSACancelAsyncRequest(LocalLookupHandle);
    if (ServerLookupHandle) WSACancelAsyncRequest(ServerLookupHandle);
    LocalLookupHandle = ServerLookupHandle = nullptr;

    if (ServerSocket != INVALID_SOCKET) {
        // The sending side is ended before the close. The handle is then reset at once, because
        // the scripts and window closes further down must not find a live socket.
        shutdown(ServerSocket, 1);
        closesocket(ServerSocket);
        ServerSocket = INVALID_SOCKET;
    }
    // From here on nothing of this connection may run again (a reader that
    // dispatched messages checks the serial).
    ServerConnectionSerial++;

    if (StatusWindow) SetWindowTextA(StatusWindow, kStatusTitleOffline);
    CancelProxyRequests(0);
    char scratch[kValueBuffer];
    if (PlaybackQueue) EndPlaybackRequest(5, scratch);
    if (ChannelListArriving) ResetChannelListState();

    DdeTransactionBusy = SocketReselectPending = 0;
    PrintedLineCount = 0;
    ServerReading = 0;
    OwnAwayFlag = 0;
    ResetServerAnnouncements();
    ResetNumericReplyState();

    if (NotifyListWindow) SendMessageA(NotifyListWindow, WM_CLOSE, 0, 0);
    ResetNotifyStates();
    RemoveScriptTimers(3);

    if (FailureReason) {
        int reason = FailureReason;
        // Cleared before the notice is shown, so that a teardown reached while it is open does not
        // show it again.
        FailureReason = 0;
        ShowWarnOnceNotice(reason);
    }
    if (OptionSetting(OPT_IDENT_UNTIL_REGISTERED)) CloseIdentServer(0);
    // With a retry pending the menu and toolbar stay in their trying state, and the addresses are
    // kept for the next attempt.
    if (!ServerRetryPending) {
        SetConnectCaption(MSG_MENU_CONNECT);
        SetToolbarConnectGlyph(0);
        ListFree(OtherServerAddresses);
        OtherServerAddresses = nullptr;
    }
    FreeSendQueues();

    for (WindowRecord *r = WindowList; r; r = r->next)
        if (r->type == WT_CHANNEL) EndChannelConnection(r);

    if (EventScriptsSwitch && wasConnected) {
        TeardownGuard = 1;
        ScriptHaltFlag = 0;
        FireScriptEvent(nullptr, kDisconnectEventText, EVENT_DISCONNECT, 0);
        TeardownGuard = 0;
    }

    // Cleared only after the disconnect event, so its scripts still see the network name, the
    // connect time and the connected flag of the connection that ended.
    NetworkName[0] = 0;
    ConnectTime = 0;
    LocalLookupFlag = 0;
    ServerConnectedFlag = 0;
    ServerConnecting = 0;
    ServerDisconnected = 1;
    return existed;
}

// ---- what follows a failure ----

static void PlayFailureSound()
{
    if (!OptionSetting(OPT_EVENT_SOUNDS_ON)) return;
    switch (OptionSetting(OPT_SOUND_DISCONNECT)) {
    case 1: StartRepeatedBeep(OptionSetting(OPT_BEEP_REPEAT_COUNT)); break;
    case 2: {
        char scratch[kValueBuffer];
        PlaySoundFile(GetEventSoundFile(kFailureSoundKind), scratch, 0);
        break;
    }
    default: break;
    }
}

// The head of the other-addresses list becomes the server host. 0 when none
// is left.
static int TakeNextAddress()
{
    if (!OtherServerAddresses) return 0;
    // The stored server host itself becomes the dotted address, while the port stays. The next
    // attempt then connects without a lookup.
    CopyText(CurrentServerHost, OtherServerAddresses->text);
    OtherServerAddresses = ListRemoveHead(OtherServerAddresses);
    return 1;
}

static void StartServerTimer(UINT id, int delay)
{
    KillTimer(MainWindow, id);
    UINT_PTR timer = MainWindow ? SetTimer(MainWindow, id, (UINT)delay, nullptr) : 0;
    // The id stands in when no timer could be set, so the variable is non-zero either way.
    if (id == TIMER_SERVER_RESTART) ServerRestartTimer = timer ? timer : id;
    else ServerRetryTimer = timer ? timer : id;
    ServerRetryDelay = delay;
}

static void Restart(int delay)
{
    // Unlike Retry, this neither counts the attempt nor prints that the server asked to wait; it
    // only lengthens the delay.
    if (ServerThrottled) {
        ServerThrottled = 0;
        delay = 30000;
    }
    StartServerTimer(TIMER_SERVER_RESTART, delay);
    FailureReason = 0;
    ServerRetryPending = 1;
    // Needed because the callers go on to DisconnectServer, which would otherwise return early if
    // an earlier teardown had left the flag set.
    ServerDisconnected = 0;
}

static void Retry()
{
    // With a retry count of 3, failures at counts 1, 2 and 3 each start another attempt and the
    // failure at 4 stops: one first attempt and three retries. No retry is then pending, so the
    // teardown that follows cleans up fully.
    if (AttemptCount > OptionSetting(OPT_RETRY_COUNT)) {
        AttemptCount = 0;
        return;
    }
    AttemptCount++;
    ConnectSeconds = 0;
    char before[kHostText];
    CopyText(before, CurrentServerHost);
    // The other addresses of the same server come first, and the group's next server only when
    // none is left.
    if (!TakeNextAddress()) {
        char entry[kLineBuffer] = "";
        NextServerInGroup(entry);
        char description[kLineBuffer];
        CopyText(description, CurrentServerDescription);
        SelectServerByDescription(description);
    }
    int delay;
    // A different host is tried after 1.5 seconds and the same one after 3. A request to wait
    // applies only when the host is unchanged, as another server did not make it.
    if (lstrcmpiA(before, CurrentServerHost)) {
        delay = 1500;
    } else if (ServerThrottled) {
        ServerThrottled = 0;
        delay = 30000;
        StatusAdd(LoadResString(MSG_SERVER_ASKS_TO_WAIT), InfoColour, CONNECTION_PRINT_TIME_STAMP);
    } else {
        delay = 3000;
    }
    StartServerTimer(TIMER_SERVER_RETRY, delay);
    ServerRetryPending = 1;
    FailureReason = 0;
    ServerDisconnected = 0;
}

// Callers that pass 0 tear the connection down themselves afterwards; 1 leaves that to this
// function. The pending flag starts at 0, so it is set only if a timer is really started.
void ScheduleServerRetry(int endWhenGivingUp)
{
    ServerRetryPending = 0;
    if (QuitSent) return;
    if (ServerConnectedFlag) {
        // The server accepted the connection but dropped it before registration finished, so it
        // counts as a failed attempt: the connect retry is tried first, then the reconnect option,
        // then a remaining address.
        if (!ServerRegistered) {
            if (OptionSetting(OPT_RETRY_CONNECT)) {
                Retry();
            } else if (OptionSetting(OPT_RECONNECT_ON_LOSS)) {
                Restart(3000);
            } else if (TakeNextAddress()) {
                Restart(1500);
            } else {
                PlayFailureSound();
                FailureReason = FAILURE_GAVE_UP;
            }
            return;
        }
        // A registered session was lost. Only the reconnect option brings it back, to the same
        // server and without using up the retry count.
        PlayFailureSound();
        if (OptionSetting(OPT_RECONNECT_ON_LOSS)) {
            Restart(1500);
            return;
        }
        FailureReason = 0;
        if (endWhenGivingUp) EndServerConnection();
        return;
    }
    if (ServerConnecting) {
        if (OptionSetting(OPT_RETRY_CONNECT)) {
            Retry();
            return;
        }
        // Even with retries switched off, the server's remaining addresses are tried one by one,
        // 1.5 seconds apart.
        if (TakeNextAddress()) {
            Restart(1500);
            return;
        }
    }
    if (endWhenGivingUp) EndServerConnection();
}
