// Stand-ins for services of this folder's modules that are not built yet.
// Each keeps the real name and signature, does the least that lets its
// callers run, and goes when the real module lands.
#pragma once

// Modules of this folder that are built: their callers reached the former
// stand-ins through this header (IsChannelName, PrefixSymbolIndex,
// ResetPrefixTables, InitAddressList, ClearAddressList, HandleServerLine,
// HandleNumericReply, ResetNumericReplyState).
#include "irc/address_list.h"
#include "irc/prefix_tables.h"
#include "irc/server_dispatch.h"
#include "irc/flood_control.h"
#include "irc/host_lookup.h"
#include "irc/send_queue.h"
#include "irc/server_connection.h"
#include "irc/server_reader.h"
#include "irc/numeric_replies.h"
#include "irc/join_part_handlers.h"
#include "irc/message_handlers.h"
#include "irc/mode_topic_handlers.h"
#include "irc/notice_handlers.h"
#include "irc/channel_replies.h"

// The server connection's state (plain globals of the connection module;
// the stand-ins start disconnected with nothing known).
extern unsigned short ServerPort;        // port of the current server



// ---- used by the settings loader ----
struct StringListNode;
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

// ---- used by the frame start-up, frame window and one-second tick ----
#include <windows.h>
extern int ServerReconnectPending;     // reconnect after a lost connection
extern int TimedIgnoresExist;
extern int IdentRequestCountdown;      // seconds until the ident connection closes
extern int NotifyQueryInFlight, MotdInProgress, NotifyPollCounter, NotifyPollInterval;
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
void FreeAddressActions();
void FreeAllProxyRequests();
void CloseServerListFile();             // an open list file of the connection
void TickProxyRequests();              // one-second duties of their modules
void TickAutoReplyGates();
void TickTimedUnbans();
void SendNotifyQuery(int mode);

// ---- used by window creation, the child windows and closing ----
struct WindowRecord;
// Test programs that use this list (tests/support/sent_lines.cpp) divert
// every line given to SendServerLine into it (text and origin tag as the
// node's value); they read and free it.
extern StringListNode *StandinSentLines;
// The stand-ins of reply families (below) keep the line they were given,
// rebuilt from its words (":sender!user@host command params :trailing"), in
// StandinLastHandledLine and then call StandinServerLineHook with it when a
// test sets it. HandleServerLine itself is irc/server_dispatch.h.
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
// The notify list, as far as the notify window's rows read it.
struct NotifyEntry {
    char name[100];        // nick, or nick!user@host mask
    int addressMatch;      // 0 unknown, 1 matches, 2 does not
    int online;            // 1 online
    NotifyEntry *prev, *next;
};
extern NotifyEntry *NotifyList;

// ---- used by the server-line dispatch, the prefix tables and the address list ----
// The server's own name: the target host of the attempt until the 001
// welcome names the server.
extern char ServerName[100];
// The ident server's user id.
extern char IdentUserId[100];
// The raw-traffic log switch: lines sent and received go to the log file.
extern int RawTrafficLogSwitch;
// ISO-2022-JP to Shift-JIS in place (the stand-in changes nothing).
void DecodeJisText(char *text);
// The ignore entry that matches nick!user@host for the type word (or any
// type for null), else null. The stand-in ignores nobody unless a test sets
// StandinIgnoredAddress (a lower-case nick!user@host that is ignored for
// every type).
StringListNode *IgnoreListMatch(const char *text, const char *type);
extern char StandinIgnoredAddress[100];
// Re-checks the address match of the notify entries of nick (null: all). The
// stand-in counts the calls.
void NotifyRefreshAddresses(const char *nick);
extern int StandinNotifyRefreshCalls;
// The network-name check (at most 50 characters; characters outside
// A-Z a-z 0-9 '.' '-' become '_'; 1 when a name remains) and the network
// rule (the stand-in counts the calls).
int CleanNetworkName(char *text);
void UpdateNetworkName(const char *welcome);
extern int StandinUpdateNetworkNameCalls;
// The stand-ins of reply families record their calls here: the name of the
// last one in StandinLastHandler, their count in StandinHandlerCalls, the
// rebuilt line (see StandinLastHandledLine); then StandinHandlerHook and
// StandinServerLineHook are called when a test sets them.
struct ServerMessage;
extern const char *StandinLastHandler;
extern int StandinHandlerCalls;
extern void (*StandinHandlerHook)(const char *name, ServerMessage *message);

// ---- used by the server connection, the send queue and the lookup queue ----
// The server list (current-server description and group operations). The
// stand-ins know no groups: CollectGroupServers answers 0 and
// NextServerInGroup leaves out empty.
extern char CurrentServerDescription[91];
int CollectGroupServers(const char *group);
void FindCurrentServerGroup();
void NextServerInGroup(char *out);
void SelectServerByDescription(char *buffer);
// The proxy: its switch and protocol, the requests of an owner (0 the
// server connection) and a new request (mode 0 connect). The stand-in
// refuses every request (0) and counts the cancels.
enum ProxyProtocolKind { PROXY_SOCKS4 = 0, PROXY_SOCKS5 = 1, PROXY_HTTP = 2 };
extern int ProxySwitch;
extern int ProxyProtocol;
void CancelProxyRequests(int owner);
int RequestProxyConnection(const char *destination, unsigned short port, int mode, int owner);
int ContinueProxyConnect(const char *proxyAddress, void *request);
extern int StandinProxyCancels;
// The notify list: every entry marked unknown; the query batch freed.
void ResetNotifyStates();
void FreeNotifyQueryBatch();
// Per-connection state of other handlers, reset when an attempt starts and
// at the teardown: the delayed join-mode actions and the last invited
// channel; the timed unbans; the auto-reply history; the numeric replies'
// own user modes, block states, links and own-address flags; the WHO filter
// and pending USERHOST count; the names reply in progress; the channel-list
// reception and its silent flag; the links entries.
extern int PendingNickChange; // -1 none
void FreeTimedUnbans();
void FreeAutoReplyHistory();
void ResetUserReplyState();
void ResetChannelListState();
void FreeLinksEntries();
// Adds (mode 1), updates or removes an ignore entry for seconds, printing
// the change with echo (the stand-in records the mask).
int IgnoreListUpdate(HWND window, int mode, const char *mask, const char *types, int seconds, int echo);
extern char StandinIgnoredMask[100];
extern int StandinIgnoredSeconds;
// Shift-JIS to ISO-2022-JP in place (the stand-in changes nothing).
void EncodeJisText(char *text);

// ---- used by the numeric replies ----
// The reply families of the user-information, channel, notify, channel-list
// and links modules: each takes a numeric reply (1) or leaves it to the
// default display (0). The stand-ins take none; they count the calls, keep
// the family's name in StandinLastReplyFamily and record the call as the
// server-line handler stand-ins do (StandinLastHandler and the hooks).
int HandleUserInfoReply(ServerMessage *message);
int HandleNotifyReply(ServerMessage *message);
int HandleChannelListReply(ServerMessage *message);
int HandleLinksReply(ServerMessage *message);
extern const char *StandinLastReplyFamily;
extern int StandinReplyFamilyCalls;
// The favourites dialog (0 while closed), the network name the favourites
// filter by, and the channel-list file name chosen for the network.
extern HWND FavouritesDialog;
extern char FavouritesNetworkName[100];
extern char ChannelListFileName[384];
// The notify list's first check after the message of the day, and its
// window (the stand-in opens nothing; it counts the calls).
extern int NotifyFirstCheck;
void OpenNotifyWindow();
extern int StandinOpenNotifyWindowCalls;

// ---- used by the handlers of server commands ----
// The notify list's event path: a nick seen (online 1) or gone (0), with
// its address when known (the stand-in counts the calls and keeps the last
// nick and online flag). 1 handled, 0 not.
int NotifyUpdate(const char *nick, const char *address, long onlineTime, int online, int whoisAllowed);
extern int StandinNotifyUpdateCalls;
extern char StandinNotifyLastNick[100];
extern int StandinNotifyLastOnline;
// The first notify entry of that nick (its address match recomputed with
// the address), or null. The stand-in finds the entries of NotifyList.
NotifyEntry *FindNotifyByNick(const char *nick, const char *address);
// The auto-op and auto-voice entries that match nick!user@host for the
// channel, and the protect entry of a nick for the channel, or null. The
// stand-ins match nobody unless a test names a lower-case address (or a
// nick for protect) in StandinAutoOpAddress, StandinAutoVoiceAddress or
// StandinProtectedNick.
StringListNode *AutoOpListMatch(const char *address, const char *channel);
StringListNode *AutoVoiceListMatch(const char *address, const char *channel);
StringListNode *ProtectListMatch(const char *nick, const char *channel);
extern char StandinAutoOpAddress[100], StandinAutoVoiceAddress[100], StandinProtectedNick[100];
// The ban cache of a channel: the mask added (add 1) with its setter, or
// removed (add 0); and the timed unbans of a channel's mask removed. The
// stand-ins record the calls in StandinBanCacheCalls (text the mask, value
// the add flag) and count the unban removals.
void UpdateBanCache(WindowRecord *channel, const char *setter, const char *setterAddress, const char *mask, int add);
void RemoveTimedUnban(const char *channel, const char *mask);
extern StringListNode *StandinBanCacheCalls;
extern int StandinTimedUnbanRemovals;
// The CTCP request dispatcher for a PRIVMSG whose text begins with code 1
// (the stand-in counts the calls and keeps the request text).
void HandleCtcpRequest(ServerMessage *message, WindowRecord *window);
extern int StandinCtcpRequestCalls;
extern char StandinCtcpRequestText[1000];
// The limiter of automatic replies: 1 allow, 0 refuse (the stand-in allows
// unless StandinRefuseAutoReply is set).
int AllowAutoReply(const char *userHost, int kind);
extern int StandinRefuseAutoReply;
// ANSI colour sequences of text become colour codes, other escape sequences
// go (the text's buffer holds at least 900 bytes; the result stays below
// 900). The stand-in only removes ESC '[' ... 'm' sequences.
void ConvertAnsiColours(char *text);

// ---- used by the unknown-word fallback (builtins/) ----
// Raises the pending WHO-reply count of a channel window by one (a WHO for
// that channel was typed). The stand-in counts the calls.
void RaisePendingWhoCount(WindowRecord *channel);
extern int StandinPendingWhoRaises;
