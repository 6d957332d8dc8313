// The one server connection of the process and its life: an attempt started
// from the identity settings, the own host looked up, the server resolved
// and connected (directly or through the proxy), the registration lines
// sent, the connection marked connected at its first socket event, the
// teardown, and the decision whether and when to try again (frame timers
// 124 and 125). Reading the socket is server_reader.cpp; sending lines is
// send_queue.h. Everything runs on the user-interface thread, driven by frame
// messages 10-14, the timers and commands.
#pragma once
#include <windows.h>

#include "frame/command_line.h"

struct StringListNode;

constexpr int kHostText = 100;         // host names, addresses and nicks
constexpr int kHostEntryBuffer = 1024; // the buffer of an asynchronous host lookup

// ---- ServerConnectionState (plain globals, one set per process) ----
extern int WinsockStarted;           // WSAStartup was called (shut-down calls WSACleanup)
extern int ServerConnecting;         // an attempt is in progress
extern int ServerConnectedFlag;      // connected and the first read or close event came
extern int ServerRegistering;        // the registration lines were sent
extern int NickPromptFlag;           // cleared when the registration lines are sent
extern int ServerRegistered;         // the 001 welcome came
extern int EndOfMotdState;           // 1 at each attempt: the end-of-MOTD work is still to run
extern int QuitSent;                 // the quit line was sent: no retry
extern int ServerDisconnected;       // latch: the teardown of this attempt ran
extern int TeardownGuard;            // the disconnect event is firing
extern SOCKET ServerSocket;          // INVALID_SOCKET when none
extern HANDLE ServerLookupHandle;    // outstanding lookup of the server's host, or 0
extern HANDLE LocalLookupHandle;     // outstanding lookup of the own host name, or 0
extern int LocalLookupFlag;          // a local-host lookup is in progress
extern char TargetHost[kHostText];   // host of the current attempt
extern int HostOverridePending;      // HostOverride is used by the next attempt
extern char HostOverride[kHostText]; // host[:port] or a server group name
extern int ServerAddressFromOutside; // the server came from the command line or an external request
extern StringListNode *OtherServerAddresses; // further addresses of the server's host (dotted text)
extern int AttemptCount;             // 1 on a fresh attempt, raised by each retry
extern int ConnectSeconds;           // seconds since the attempt started, 0 not counting
extern int ServerRetryPending;       // a restart or retry timer runs
extern UINT_PTR ServerRestartTimer;  // frame timer 124 while it runs, else 0
extern UINT_PTR ServerRetryTimer;    // frame timer 125 while it runs, else 0
extern int ServerRetryDelay;         // milliseconds of the timer started last
extern int FailureReason;            // ConnectFailureReason of the last failure, 0 none
extern int ServerThrottled;          // the server's ERROR asked to wait (set by the ERROR handler)
extern DWORD ConnectTime;            // tick count at connection, 0 when not connected
extern int ServerReading;            // received lines are being handed to the parser
extern int DdeTransactionBusy;       // a DDE client transaction runs: reading waits
extern int SocketReselectPending;    // a read was deferred: the tick re-arms the socket
extern unsigned ServerConnectionSerial; // raised by every attempt and teardown
// The own host, as far as it is known (stored by the settings).
extern char LocalHostName[kHostText];
extern char LocalAddressText[kHostText];
extern unsigned long LocalAddressNumber; // host byte order, 0 unknown
// Per-connection values that the handlers keep and the connection resets.
extern char CurrentNick[kHostText];
extern char NetworkName[kHostText];
extern int OwnAwayFlag;

// Why the last attempt failed (the one-time notice shown at teardown).
enum ConnectFailureReason {
    FAILURE_NONE = 0,
    FAILURE_OWN_HOST_UNKNOWN = 1,
    FAILURE_OWN_HOST_LOOKUP = 2,
    FAILURE_SERVER_LOOKUP = 3,
    FAILURE_CONNECT = 4,
    FAILURE_GAVE_UP = 5,
};

// Fixed texts.
inline constexpr char kStatusTitleFormat[] = "Status: %s";  // the status window's title while registering
inline constexpr char kStatusTitleOffline[] = "Status";      // its title offline
inline constexpr char kLocalAddressSeparator[] = " (";       // between own host name and address
inline constexpr char kLocalAddressClose[] = ")";
inline constexpr char kTeardownText[] = "";                  // teardown without a text of its own
inline constexpr char kPeerClosedText[] = "";                // the peer closed: message 1507 was printed
inline constexpr char kReadErrorFormat[] = "Read error: %s"; // a read error's line
inline constexpr char kDisconnectEventText[] = "disconnect"; // the text of script event 20
inline constexpr int kFailureSoundKind = 3;                  // event sound kind of a failed connection

// The connection state values at process start.
void ResetConnectionState();

// Starts Winsock 1.1; on failure shows the error in a message box owned by
// the frame. Sets WinsockStarted either way. 1 started, 0 failed.
int InitWinsock();
// The text of a Winsock error (its own string, else message 6003 with the
// number), in one static buffer the next call overwrites.
const char *SocketErrorText(int error);
// 1 when connected with a valid socket; else 0, and with echo 1 message 601
// in the status window (2: silent test).
int RequireServerConnection(int echo);
// setsockopt SO_KEEPALIVE 1 on the socket.
void EnableSocketKeepAlive(SOCKET socket);

// Starts an attempt: firstAttempt 1 a fresh one (attempt count 1), 0 the
// next of a retry series.
void BeginServerConnection(int firstAttempt);
// Stops trying, or sends the quit line and closes the connection.
void EndServerConnection();
// The teardown; 1 when a connection or an attempt existed. text (may be
// empty) is printed when one existed.
int DisconnectServer(const char *text);
// Decides what follows a failure: a retry (timer 125), a restart (timer
// 124), the next address, or the end (with endWhenGivingUp 1,
// EndServerConnection).
void ScheduleServerRetry(int endWhenGivingUp);
// The steps of an attempt (frame messages 10, 12 and 13; the Winsock error
// is the high word of lParam).
void LookUpLocalHost();
int OnLocalHostLookup(LPARAM lParam);
void ConnectToServer();
int OnServerLookup(LPARAM lParam);
int OnServerConnected(LPARAM lParam);
// The connection's first read or close event came.
void MarkServerConnected();
// The text of a connect error: message 6013 with the part of the Winsock
// text after its first blank, else message 6014. Returns out.
char *FormatConnectError(int error, char *out, size_t size);
// Sends the quit line (the quit message evaluated as script text) and sets
// QuitSent. line and work: kLineBuffer and kValueBuffer bytes of scratch.
void SendQuit(char *line, char *work);

// The own host: its name and address into the setup page's controls 135
// and 136 when that page is open; the status line of message 6015 (and the
// stored setting).
void ShowLocalHostFields();
void PrintLocalAddress();

// Setup was opened because an attempt lacked the identity or the server.
extern int SetupOpenedForConnection;
// The setup page that shows the own host fields, while open (set by setup).
extern HWND LocalHostSetupPage;
constexpr int kLocalHostNameControl = 135;
constexpr int kLocalAddressControl = 136;
