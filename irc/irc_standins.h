// Stand-ins for services of this folder's modules that are not built yet.
// Each keeps the real name and signature, does the least that lets its
// callers run, and goes when the real module lands.
#pragma once

// The server connection's state (plain globals of the connection module;
// the stand-ins start disconnected with nothing known).
extern int ServerConnectedFlag;          // the socket is connected
extern int LocalLookupFlag;              // a local-host lookup is in progress
extern unsigned long LocalAddressNumber; // own address, host byte order; 0 unknown
extern char CurrentNick[100];            // the current nick entry
extern char NetworkName[100];            // the network's name, empty while unknown
extern int OwnAwayFlag;                  // the user is marked away
extern char TargetHost[100];             // host of the current attempt
extern unsigned short ServerPort;        // port of the current server

// 1 when connected (the stand-in reads ServerConnectedFlag); with echo 1 a
// refusal would print message 601 in the status window.
int RequireServerConnection(int echo);

// The text's first character when that is a channel type, else 0 (the
// stand-in knows the types #, &, + and !).
int IsChannelName(const char *text);

// ---- used by the settings loader ----
struct StringListNode;
// The stored own host name and dotted address (connection module).
extern char LocalHostName[100];
extern char LocalAddressText[100];
// The current-server settings that ParseServerEntry fills (server list).
extern char CurrentServerHost[91];
extern char CurrentServerPassword[91];
// Fills the current-server settings from one server-list entry line (changed
// in place). The stand-in takes the host (after "SERVER:" up to ':') and the
// password (after the second ':' up to " GROUP:").
void ParseServerEntry(char *entry);
// Start-up loaders of the ident server, notify list, channel-list settings,
// proxy and on-connect list (the stand-ins read nothing).
void LoadIdentSettings();
void LoadNotifyList();
void LoadChannelListSettings();
void LoadProxySettings();
void LoadOnConnectList();
// The ignore, auto-op, auto-voice and protect lists and the finger history,
// loaded by the settings loader as numbered-key lists.
extern StringListNode *IgnoreList;
extern StringListNode *AutoOpList;
extern StringListNode *AutoVoiceList;
extern StringListNode *ProtectList;
extern StringListNode *FingerHistory;

// ---- used by line sorting ----
// The rank position (0 = highest) of the text's first character among the
// member-prefix symbols, else -1. The stand-in knows the symbols "@+".
int PrefixSymbolIndex(const char *text);

// ---- used by the frame start-up, frame window and one-second tick ----
#include <windows.h>
extern SOCKET ServerSocket;          // the server connection, INVALID_SOCKET when none
extern int ServerRegistered;           // the 001 welcome was received
extern int ServerConnecting;           // a connection attempt is in progress
extern int ConnectSeconds;             // seconds since the attempt started, 0 not counting
extern int ServerRetryPending;         // a restart or retry timer is running
extern int ServerReconnectPending;     // reconnect after a lost connection
extern UINT_PTR ServerRestartTimer;    // frame timer 124 while recorded
extern UINT_PTR ServerRetryTimer;      // frame timer 125 while recorded
extern StringListNode *SendQueue;      // unsent output
extern StringListNode *FloodQueue;     // lines held by flood control
extern int FloodPaused, FloodPauseSeconds, FloodPauseBytes; // flood-control pause
extern StringListNode *MessageHistory; // recent private-message senders
extern int TimedIgnoresExist;
extern int IdentRequestCountdown;      // seconds until the ident connection closes
extern int SocketReselectPending;      // re-select the server socket at the next tick
extern int NotifyQueryInFlight, MotdInProgress, NotifyPollCounter, NotifyPollInterval;
const char *SocketErrorText(int error);
void ResetConnectionState();            // the connection state values at process start
void ResetPrefixTables();
void InitAddressList();
void ClearAddressList(int freeFlag);
void SendQuit(char *line, char *work);
int DisconnectServer(const char *text);
void ScheduleServerRetry(int endWhenGivingUp);
void BeginServerConnection(int firstAttempt);
void ConnectToServer();
int OnLocalHostLookup(LPARAM lParam);
void OnHostLookupReply(LPARAM lParam, WPARAM wParam);
int OnServerLookup(LPARAM lParam);
int OnServerConnected(LPARAM lParam);
int OnServerSocketEvent(LPARAM lParam);
int SendServerLine(const char *line, int origin);
void FlushFloodQueue();
void OnFingerLookup(WPARAM wParam, LPARAM lParam);
void OnFingerConnected(LPARAM lParam);
void OnFingerReadable();
int FingerRequestRunning();             // a finger request is running
void CloseFingerClient(const char *finalText);
void StartIdentServer();
void OnIdentAccept();
void OnIdentRead(LPARAM lParam);
void OnIdentWrite(LPARAM lParam);
void CloseIdentServer(int keepListener);
void StartFingerServer();
void OnFingerServerAccept();
void OnFingerServerRead(LPARAM lParam);
void OnFingerServerWrite(LPARAM lParam);
void CloseFingerServer(int mode);
void OnProxyConnected(WPARAM wParam, LPARAM lParam);
void OnProxyReadable(WPARAM wParam, LPARAM lParam);
void RunChannelPropertiesDialog();
void RunOnConnectCommands();
void SaveNotifyList();
void FreeNotifyList();
void SaveIgnoreLists();                 // the ignore, auto-op, auto-voice and protect lists
void IgnoreTimersTick(int force);
void ClearHostLookups();
void FreeAddressActions();
void FreeAllProxyRequests();
void CloseServerListFile();             // an open list file of the connection
void AgeMessageHistory();
void TickProxyRequests();              // one-second duties of their modules
void TickAutoReplyGates();
void TickTimedUnbans();
void TickJoinModeActions();
void SendNotifyQuery(int mode);

// ---- used by window creation, the child windows and closing ----
struct WindowRecord;
// SendServerLine records each line it is given (text and origin tag as the
// node's value) in this list; tests read and free it.
extern StringListNode *StandinSentLines;
// Parses and dispatches one received line (the buffer is changed). The
// stand-in keeps a copy of the last line in StandinLastHandledLine and then
// calls StandinServerLineHook when a test sets it.
void HandleServerLine(char *line);
extern char StandinLastHandledLine[1000];
extern void (*StandinServerLineHook)(char *line);
// The own user name and host as the server knows them (with CurrentNick
// they make the own prefix nick!user@host).
extern char OwnUserName[100];
extern char OwnHostName[100];
// The channel properties dialog's state, as far as closing a channel reads it.
struct ChannelDialogStateData {
    HWND dialog;           // the open channel dialog, 0 when none
    WindowRecord *channel; // the channel window it shows or waits for
    StringListNode *list;  // entries collected for its list box
};
extern ChannelDialogStateData ChannelDialogState;
// 1 while the server still sends the channel list.
extern int ChannelListArriving;
// The links window shows its list box instead of text.
extern int LinksAsList;
// The JIS text encoding option of the send queue.
extern int JisEncodingOn;
// A new query takes over the lines collected for its nick in the
// single-message window (with the move option on).
void MoveCollectedMessages(WindowRecord *query);
// The notify list, as far as the notify window's rows read it.
struct NotifyEntry {
    char name[100];        // nick, or nick!user@host mask
    int addressMatch;      // 0 unknown, 1 matches, 2 does not
    int online;            // 1 online
    NotifyEntry *prev, *next;
};
extern NotifyEntry *NotifyList;
