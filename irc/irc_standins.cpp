// Stand-ins for services of this folder's modules that are not built yet
// (see irc_standins.h).
#include "irc/irc_standins.h"

#include <cstring>

#include "foundation/string_list.h"

int ServerConnectedFlag = 0;
int LocalLookupFlag = 0;
unsigned long LocalAddressNumber = 0;
char CurrentNick[100];
char NetworkName[100];
int OwnAwayFlag = 0;
char TargetHost[100];
unsigned short ServerPort = 0;

int RequireServerConnection(int echo) { return ServerConnectedFlag ? 1 : 0; }

int IsChannelName(const char *text)
{
    if (!text || !*text) return 0;
    return std::strchr("#&+!", *text) ? (unsigned char)*text : 0;
}

// ---- used by the settings loader ----
char LocalHostName[100];
char LocalAddressText[100];
char CurrentServerHost[91];
char CurrentServerPassword[91];

void ParseServerEntry(char *entry)
{
    CurrentServerHost[0] = CurrentServerPassword[0] = 0;
    if (!entry) return;
    const char *rest = std::strstr(entry, "SERVER:");
    rest = rest ? rest + 7 : entry;
    const char *group = std::strstr(rest, " GROUP:");
    size_t end = group ? (size_t)(group - rest) : std::strlen(rest);
    size_t host = 0;
    while (host < end && rest[host] != ':') host++;
    size_t n = host < 90 ? host : 90;
    std::memcpy(CurrentServerHost, rest, n);
    CurrentServerHost[n] = 0;
    if (host >= end) return;
    const char *ports = rest + host + 1;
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

StringListNode *IgnoreList;
StringListNode *AutoOpList;
StringListNode *AutoVoiceList;
StringListNode *ProtectList;
StringListNode *FingerHistory;

// ---- used by line sorting ----
int PrefixSymbolIndex(const char *text)
{
    static const char symbols[] = "@+";
    if (!text || !*text) return -1;
    const char *at = std::strchr(symbols, *text);
    return at ? (int)(at - symbols) : -1;
}

// ---- used by the frame start-up, frame window and one-second tick ----
#include <cstdio>
SOCKET ServerSocket = INVALID_SOCKET;
int ServerRegistered;
int ServerConnecting;
int ConnectSeconds;
int ServerRetryPending;
int ServerReconnectPending;
UINT_PTR ServerRestartTimer;
UINT_PTR ServerRetryTimer;
StringListNode *SendQueue;
StringListNode *FloodQueue;
int FloodPaused, FloodPauseSeconds, FloodPauseBytes;
StringListNode *MessageHistory;
int TimedIgnoresExist;
int IdentRequestCountdown;
int SocketReselectPending;
int NotifyQueryInFlight, MotdInProgress, NotifyPollCounter, NotifyPollInterval = 30;
const char *SocketErrorText(int error) { static char text[64]; snprintf(text, sizeof text, "Winsock error %d", error); return text; }
void ResetConnectionState() {}
void ResetPrefixTables() {}
void InitAddressList() {}
void ClearAddressList(int) {}
void SendQuit(char *, char *) {}
int DisconnectServer(const char *) { return 0; }
void ScheduleServerRetry(int) {}
void BeginServerConnection(int) {}
void ConnectToServer() {}
int OnLocalHostLookup(LPARAM) { return 0; }
void OnHostLookupReply(LPARAM, WPARAM) {}
int OnServerLookup(LPARAM) { return 0; }
int OnServerConnected(LPARAM) { return 0; }
int OnServerSocketEvent(LPARAM) { return 0; }
// Records every line in StandinSentLines (see irc_standins.h).
int SendServerLine(const char *line, int origin)
{
    if (line) StandinSentLines = ListAdd(StandinSentLines, line, 0, origin);
    return 1;
}
void FlushFloodQueue() {}
void OnFingerLookup(WPARAM, LPARAM) {}
void OnFingerConnected(LPARAM) {}
void OnFingerReadable() {}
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
void ClearHostLookups() {}
void FreeAddressActions() {}
void FreeAllProxyRequests() {}
void CloseServerListFile() {}
void AgeMessageHistory() {}
void TickProxyRequests() {}
void TickAutoReplyGates() {}
void TickTimedUnbans() {}
void TickJoinModeActions() {}
void SendNotifyQuery(int) {}

// ---- used by window creation, the child windows and closing ----
#include "foundation/bounded_text.h"
#include "foundation/string_list.h"

StringListNode *StandinSentLines = nullptr;
char StandinLastHandledLine[1000];
void (*StandinServerLineHook)(char *line) = nullptr;
void HandleServerLine(char *line)
{
    if (!line) return;
    CopyText(StandinLastHandledLine, line);
    if (StandinServerLineHook) StandinServerLineHook(line);
}
char OwnUserName[100];
char OwnHostName[100];
ChannelDialogStateData ChannelDialogState = {};
int ChannelListArriving = 0;
int LinksAsList = 0;
int JisEncodingOn = 0;
void MoveCollectedMessages(WindowRecord *query) {}
NotifyEntry *NotifyList = nullptr;
