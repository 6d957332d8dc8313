// Stand-ins for services of this folder's modules that are not built yet
// (see irc_standins.h).
#include "irc/irc_standins.h"

#include <cstring>

#include "foundation/string_list.h"

// Defines global state for the irc services together with plain versions of their functions. Many
// bodies are empty or return a constant, so calls to them change nothing. Others note their calls
// in counters and buffers, and the list matchers answer from addresses held in global buffers. The
// reply handlers run through StandinReplyFamily into StandinHandled, which rebuilds the message as
// a line and then calls the optional hooks. The counters are not reset here, so a reader must
// compare values before and after a call.
unsigned short ServerPort = 0;

// ---- used by the settings loader ----
char CurrentServerHost[91];
// Room for 90 characters and the terminator, the length ParseServerEntry cuts to.
char CurrentServerPassword[91];

// Splits an entry of the form "SERVER:host:ports:password GROUP:name" into the two globals.
// "SERVER:a.net:6667:pw GROUP:x" gives host "a.net" and password "pw". The ports are skipped and
// ServerPort is left alone. Both globals are emptied first, so a null entry clears them and a
// missing password does not leave the former one behind.
void ParseServerEntry(char *entry)
{
    CurrentServerHost[0] = CurrentServerPassword[0] = 0;
    if (!entry) return;
    // Text in front of the mark is skipped; without the mark the host is taken to start at the
    // beginning of the entry.
    const char *rest = std::strstr(entry, "SERVER:");
    rest = rest ? rest + 7 : entry;
    const char *group = std::strstr(rest, " GROUP:");
    // The end is an offset from rest, and so are host and the lengths below. The later searches
    // stop there, which keeps a colon in the group name from being taken for a separator.
    size_t end = group ? (size_t)(group - rest) : std::strlen(rest);
    size_t host = 0;
    while (host < end && rest[host] != ':') host++;
    size_t n = host < 90 ? host : 90;
    std::memcpy(CurrentServerHost, rest, n);
    CurrentServerHost[n] = 0;
    // No colon before the end means the entry has neither ports nor password.
    if (host >= end) return;
    const char *ports = rest + host + 1;
    // In "a.net:6667:pw" end is 13 and host is 5, so 7 characters are searched. The colon found
    // ends the ports; further colons belong to the password.
    const char *colon = (const char *)std::memchr(ports, ':', end - host - 1);
    if (!colon) return;
    size_t length = end - (size_t)(colon + 1 - rest);
    if (length > 90) length = 90;
    std::memcpy(CurrentServerPassword, colon + 1, length);
    CurrentServerPassword[length] = 0;
}

void LoadIdentSettings() {}
void LoadNotifyList() {}
void LoadChannelListSettings() {}
void LoadProxySettings() {}
void LoadOnConnectList() {}

// List heads; null is the empty list.
StringListNode *IgnoreList;
StringListNode *AutoOpList;
StringListNode *AutoVoiceList;
StringListNode *ProtectList;
StringListNode *FingerHistory;

// ---- used by the frame start-up, frame window and one-second tick ----
#include <cstdio>
int ServerReconnectPending;
int TimedIgnoresExist;
int IdentRequestCountdown;
int NotifyQueryInFlight, MotdInProgress, NotifyPollCounter, NotifyPollInterval = 30;
void OnFingerLookup(WPARAM, LPARAM) {}
void OnFingerConnected(LPARAM) {}
void OnFingerReadable() {}
// The constant 0 tells callers that no finger request is running.
int FingerRequestRunning() { return 0; }
void CloseFingerClient(const char *) {}
void StartIdentServer() {}
void OnIdentAccept() {}
void OnIdentRead(LPARAM) {}
void OnIdentWrite(LPARAM) {}
void CloseIdentServer(int) {}
void StartFingerServer() {}
void OnFingerServerAccept() {}
void OnFingerServerRead(LPARAM) {}
void OnFingerServerWrite(LPARAM) {}
void CloseFingerServer(int) {}
void OnProxyConnected(WPARAM, LPARAM) {}
void OnProxyReadable(WPARAM, LPARAM) {}
void RunChannelPropertiesDialog() {}
void RunOnConnectCommands() {}
void SaveNotifyList() {}
void FreeNotifyList() {}
void SaveIgnoreLists() {}
void IgnoreTimersTick(int) {}
void FreeAddressActions() {}
void FreeAllProxyRequests() {}
void CloseServerListFile() {}
void TickProxyRequests() {}
void TickAutoReplyGates() {}
void TickTimedUnbans() {}
void SendNotifyQuery(int) {}

// ---- used by window creation, the child windows and closing ----
#include "foundation/bounded_text.h"
#include "foundation/string_list.h"

char StandinLastHandledLine[1000];
// Called at the end of StandinHandled with the global line buffer itself, so changes the hook
// makes to the line remain there.
void (*StandinServerLineHook)(char *line) = nullptr;
char OwnUserName[100];
char OwnHostName[100];
ChannelDialogStateData ChannelDialogState = {};
int ChannelListArriving = 0;
int LinksAsList = 0;
int JisEncodingOn = 0;
NotifyEntry *NotifyList = nullptr;

// ---- used by the server-line dispatch, the prefix tables and the address list ----
#include "irc/server_parser.h"

char ServerName[100];
char IdentUserId[100];
int RawTrafficLogSwitch = 0;
// Leaves the buffer as it is, like EncodeJisText below, so text passes through these two unchanged
// whatever JisEncodingOn holds.
void DecodeJisText(char *) {}

char StandinIgnoredAddress[100];
StringListNode *IgnoreListMatch(const char *text, const char *)
{
    // Any non-null node says "ignored"; the callers only test the result.
    static StringListNode entry;
    // The whole address must match, case included, and no wildcards are understood. The second
    // argument is not looked at, so the kind of ignore makes no difference. While
    // StandinIgnoredAddress is empty nobody is ignored.
    if (!text || !*text || !StandinIgnoredAddress[0]) return nullptr;
    return std::strcmp(text, StandinIgnoredAddress) == 0 ? &entry : nullptr;
}

int StandinNotifyRefreshCalls = 0;
void NotifyRefreshAddresses(const char *) { StandinNotifyRefreshCalls++; }

// Edits the text in place and returns 0 just for a null or empty text. "My Net!" becomes
// "My_Net_", and a name of 60 characters is cut to 50.
int CleanNetworkName(char *text)
{
    if (!text) return 0;
    if (std::strlen(text) > 50) text[50] = 0;
    // Explicit ranges keep the result independent of the locale, and a byte outside ASCII becomes
    // an underscore.
    for (char *p = text; *p; p++)
        if (!((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') || *p == '.' ||
              *p == '-'))
            *p = '_';
    return text[0] != 0;
}
int StandinUpdateNetworkNameCalls = 0;
void UpdateNetworkName(const char *) { StandinUpdateNetworkNameCalls++; }

const char *StandinLastHandler = nullptr;
int StandinHandlerCalls = 0;
void (*StandinHandlerHook)(const char *name, ServerMessage *message) = nullptr;

namespace {
// Records one stand-in handler call (see irc_standins.h).
void StandinHandled(const char *name, ServerMessage *m)
{
    // The pointer is kept, not the text, so the name must outlive the call; the callers in this
    // file pass string literals.
    StandinLastHandler = name;
    StandinHandlerCalls++;
    // Emptied first, so a message without words leaves an empty line instead of the previous one.
    StandinLastHandledLine[0] = 0;
    if (m && m->words && m->words[0]) {
        AppendText(StandinLastHandledLine, ":");
        AppendText(StandinLastHandledLine, m->words[0]);
        if (m->userHost) {
            AppendText(StandinLastHandledLine, "!");
            AppendText(StandinLastHandledLine, m->userHost);
        }
        // Puts the colon back in front of the trailing word. Sender "joe", userHost "u@h" and
        // words "PRIVMSG", "#a", "hi there" with trailingIndex 3 give ":joe!u@h PRIVMSG #a :hi
        // there". A null word ends the loop even before lastIndex.
        for (int i = 1; i <= m->lastIndex && m->words[i]; i++) {
            AppendText(StandinLastHandledLine, i == m->trailingIndex ? " :" : " ");
            AppendText(StandinLastHandledLine, m->words[i]);
        }
    }
    // Both hooks run after the name, count and line are stored, so they can read them.
    if (StandinHandlerHook) StandinHandlerHook(name, m);
    if (StandinServerLineHook) StandinServerLineHook(StandinLastHandledLine);
}
} // namespace


// ---- used by the server connection, the send queue and the lookup queue ----
char CurrentServerDescription[91];
int CollectGroupServers(const char *) { return 0; }
void FindCurrentServerGroup() {}
void NextServerInGroup(char *) {}
void SelectServerByDescription(char *) {}
int ProxySwitch;
int ProxyProtocol;
int StandinProxyCancels;
void CancelProxyRequests(int) { StandinProxyCancels++; }
int RequestProxyConnection(const char *, unsigned short, int, int) { return 0; }
int ContinueProxyConnect(const char *, void *) { return 0; }
void ResetNotifyStates() {}
void FreeNotifyQueryBatch() {}
int PendingNickChange = -1;
void FreeTimedUnbans() {}
void FreeAutoReplyHistory() {}
void ResetUserReplyState() {}
void ResetChannelListState() {}
void FreeLinksEntries() {}
char StandinIgnoredMask[100];
int StandinIgnoredSeconds;
// Notes the mask and the seconds without adding to IgnoreList or setting StandinIgnoredAddress, so
// later IgnoreListMatch results stay the same. The 1 is returned whatever was passed.
int IgnoreListUpdate(HWND, int, const char *mask, const char *, int seconds, int)
{
    CopyText(StandinIgnoredMask, mask);
    StandinIgnoredSeconds = seconds;
    return 1;
}
void EncodeJisText(char *) {}

// ---- used by the numeric replies ----
#include "builtins/builtins_standins.h"

const char *StandinLastReplyFamily = nullptr;
int StandinReplyFamilyCalls = 0;
// The family is stored before StandinHandled runs, so a hook can already see which family the
// reply belongs to. One reply raises both the family counter and the handler counter.
static int StandinReplyFamily(const char *family, const char *name, ServerMessage *m)
{
    StandinLastReplyFamily = family;
    StandinReplyFamilyCalls++;
    StandinHandled(name, m);
    return 0;
}
int HandleUserInfoReply(ServerMessage *m) { return StandinReplyFamily("user", "HandleUserInfoReply", m); }
int HandleNotifyReply(ServerMessage *m) { return StandinReplyFamily("notify", "HandleNotifyReply", m); }
int HandleChannelListReply(ServerMessage *m) { return StandinReplyFamily("channel list", "HandleChannelListReply", m); }
int HandleLinksReply(ServerMessage *m) { return StandinReplyFamily("links", "HandleLinksReply", m); }
HWND FavouritesDialog = nullptr;
char FavouritesNetworkName[100];
char ChannelListFileName[384];
int NotifyFirstCheck = 0;
int StandinOpenNotifyWindowCalls = 0;
void OpenNotifyWindow() { StandinOpenNotifyWindowCalls++; }

// ---- used by the handlers of server commands ----
int StandinNotifyUpdateCalls = 0;
char StandinNotifyLastNick[100];
// Holds -1 until the first NotifyUpdate call, so a first report of 0 can be told from no report.
int StandinNotifyLastOnline = -1;
// Records the call but leaves NotifyList alone, so FindNotifyByNick finds the same entries as
// before.
int NotifyUpdate(const char *nick, const char *, long, int online, int)
{
    StandinNotifyUpdateCalls++;
    CopyText(StandinNotifyLastNick, nick);
    StandinNotifyLastOnline = online;
    return 0;
}
NotifyEntry *FindNotifyByNick(const char *nick, const char *)
{
    // Refused so that an entry with an empty name is not returned for an empty nick.
    if (!nick || !*nick) return nullptr;
    for (NotifyEntry *e = NotifyList; e; e = e->next)
        if (CompareListText(e->name, nick) == 0) return e;
    return nullptr;
}
char StandinAutoOpAddress[100], StandinAutoVoiceAddress[100], StandinProtectedNick[100];
namespace {
// Any non-null node says "on the list"; the callers only test the result.
StringListNode *StandinListEntry(const char *text, const char *listed)
{
    // One static node serves the three lists, so a caller must not free it or link it into a list.
    // The listed text is tested for emptiness first, or an empty address would match an empty
    // setting. Unlike IgnoreListMatch, the comparison disregards case.
    static StringListNode entry;
    return text && listed[0] && CompareListText(text, listed) == 0 ? &entry : nullptr;
}
} // namespace
StringListNode *AutoOpListMatch(const char *address, const char *) { return StandinListEntry(address, StandinAutoOpAddress); }
StringListNode *AutoVoiceListMatch(const char *address, const char *) { return StandinListEntry(address, StandinAutoVoiceAddress); }
StringListNode *ProtectListMatch(const char *nick, const char *) { return StandinListEntry(nick, StandinProtectedNick); }
// Despite its name this is a list head, not a count: UpdateBanCache passes the mask and the add
// flag to ListAdd, and a null mask leaves the list as it was.
StringListNode *StandinBanCacheCalls = nullptr;
int StandinTimedUnbanRemovals = 0;
void UpdateBanCache(WindowRecord *, const char *, const char *, const char *mask, int add)
{
    if (mask) StandinBanCacheCalls = ListAdd(StandinBanCacheCalls, mask, 0, add);
}
void RemoveTimedUnban(const char *, const char *) { StandinTimedUnbanRemovals++; }
int StandinCtcpRequestCalls = 0;
char StandinCtcpRequestText[1000];
void HandleCtcpRequest(ServerMessage *message, WindowRecord *)
{
    StandinCtcpRequestCalls++;
    // words[3] is read without a check of lastIndex, so the word array must have at least four
    // slots. The counter rises even when there is no message.
    CopyText(StandinCtcpRequestText, message && message->words ? message->words[3] : nullptr);
}
int StandinRefuseAutoReply = 0;
// The flag works in reverse: at its initial 0 replies are allowed, and a nonzero value refuses
// them.
int AllowAutoReply(const char *, int) { return StandinRefuseAutoReply ? 0 : 1; }
void ConvertAnsiColours(char *text)
{
    if (!text) return;
    // Works in place, which is possible because out does not get ahead of p. Sequences are dropped
    // with no colour code put in their place: ESC "[31mred" becomes "red".
    char *out = text;
    for (const char *p = text; *p;) {
        if (p[0] == 27 && p[1] == '[') {
            const char *end = p + 2;
            while (*end && *end != 'm') end++;
            // A sequence with no closing 'm' takes the rest of the text with it; p then stands on
            // the terminator, which ends the loop. An escape character not followed by '[' is
            // copied like any other.
            p = *end ? end + 1 : end;
            continue;
        }
        *out++ = *p++;
    }
    *out = 0;
}

// ---- used by the unknown-word fallback (builtins/) ----
int StandinPendingWhoRaises;
// Counts the call and does not look at the window, so null may be passed.
void RaisePendingWhoCount(WindowRecord *) { ++StandinPendingWhoRaises; }
