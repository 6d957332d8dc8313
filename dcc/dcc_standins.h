// Stand-ins for services of this folder's modules that are not built yet.
// Each keeps the real name and signature, does the least that lets its
// callers run, and goes when the real module lands.
#pragma once

// Whether a record of the three session lists holds a local port: a chat or
// file-server session (state not 0, its local port), an outgoing transfer
// (state not 0, its port), an incoming transfer (state not 0, its port).
// OpenSocketOnFreePort skips such ports. 1 when held.
int DccChatHoldsPort(unsigned short port);
int DccSendHoldsPort(unsigned short port);
int DccGetHoldsPort(unsigned short port);
// The stand-ins have no sessions: they answer from these tables, which tests
// fill (count entries of ports each).
extern unsigned short StandinDccChatPorts[16], StandinDccSendPorts[16], StandinDccGetPorts[16];
extern int StandinDccChatPortCount, StandinDccSendPortCount, StandinDccGetPortCount;

// ---- used by the settings loader ----
// Start-up loaders of the file-type rules and the listening server.
void LoadFileTypeRules();
void LoadListenServerSettings();

// Used by the exit question: 1 while an outgoing transfer is offered or
// sending (state 1 or 2) or an incoming one resumes or receives (state 3
// or 4); 1 while a direct chat is connected (state 3). The stand-ins answer
// from StandinDccTransfersRunning and StandinDccChatsOpen.
int DccTransfersRunning();
int DccChatsOpen();
extern int StandinDccTransfersRunning, StandinDccChatsOpen;

// ---- used by window sorting ----
#include <windows.h>
#include <cstdint>
// The transfer records as far as the window order reads them: the window
// that shows the transfer, its file name and its progress value.
struct DccSendSession {
    DccSendSession *next;
    HWND window;
    char fileName[260];
    uint32_t progress;
};
struct DccGetTransfer {
    DccGetTransfer *next;
    HWND window;
    char fileName[260];
    uint32_t progress;
};
// The record shown in a window, or null (handle 0 gives null). The stand-ins
// search the lists below, which tests fill.
DccSendSession *FindDccSendByWindow(HWND window);
DccGetTransfer *FindDccGetByWindow(HWND window);
extern DccSendSession *StandinDccSendList;
extern DccGetTransfer *StandinDccGetList;

// ---- used by window creation and closing ----
struct WindowRecord;
// A chat or file-server session as far as closing a window reads it: the
// window that shows it and its state (3 connected).
struct DccChatSession {
    DccChatSession *next;
    HWND window;
    int state;
};
// The stand-ins search StandinDccChatList, which tests fill.
extern DccChatSession *StandinDccChatList;
DccChatSession *FindDccChatByWindow(HWND window);
// 1 while the record is still in its list.
int IsDccChatSession(DccChatSession *session);
// Close the session's or transfer's socket and file; unless keep is 1 the
// record is freed (the stand-ins unlink it from their list, and count).
void CloseDccChat(DccChatSession *session, int keep);
void CloseDccSend(DccSendSession *send, int keep);
void FreeDccGet(DccGetTransfer *get, int keep);
extern int StandinDccClosed;
// The current send and receive of the script context.
extern DccSendSession *CurrentDccSend;
extern DccGetTransfer *CurrentDccGet;
// The controls of a transfer window (ids 101-121): 1 made, 0 failed (the
// stand-in makes none and answers StandinTransferControlsResult).
int CreateTransferWindowControls(WindowRecord *record);
extern int StandinTransferControlsResult;
void LayoutTransferWindow(WindowRecord *record);
void OnTransferWindowButton(HWND window, int controlId);

// ---- used by the frame start-up, frame window and one-second tick ----
DccGetTransfer *FindDccGetBySocket(SOCKET socket);
DccSendSession *FindDccSendBySocket(SOCKET socket);
DccChatSession *FindDccChatBySocket(SOCKET socket);
void StartDccGetData(DccGetTransfer *get);
void CompleteDccGet(DccGetTransfer *get, int forceFail);
void ProcessDccGetOffers();
void AcceptDccGetConnection(DccGetTransfer *get);
void ReadDccGetData(DccGetTransfer *get);
void SendDccGetAck(DccGetTransfer *get);
void HandleDccSendHandshake(DccSendSession *send);
void FinishDccSend(DccSendSession *send, int forceFail);
void StartDccSendData(DccSendSession *send);
void ReadDccSendAcks(DccSendSession *send);
void SendDccFileBlocks(DccSendSession *send);
int DccChatConnected(DccChatSession *chat);
void DccChatClosedByPeer(DccChatSession *chat);
void ReceiveDccChatData(DccChatSession *chat);
void StepFileServerSession(DccChatSession *chat);
void AcceptDccChatConnection(DccChatSession *chat);
void ProcessPendingDccChats();
void StartListenServer();
void AcceptListenConnection();
void HandleListenRequest(LPARAM socketMessage);
void CloseListenServerSockets(int keepListener);
void OnDccSendThrottleTimer();
void OnDccSendOfferTimer();
void BuildDefaultFileTypeRules();
void IncomingFileFilterTick();
extern int ListenServerEnabled;         // the listening server is switched on
extern int ListenRequestCountdown;      // seconds until the request socket closes
extern int DccPromptCountdown;          // the offer prompt closes itself at 0
extern HWND DccPromptDialog;
void TickDccSends();                    // one-second duties: stalled sends, receives, idle chats
void TickDccGets();
void TickDccChatSessions();
void FreeAllDccSessions();             // every send, receive and chat (shut-down)

// ---- used by text painting ----
// Refresh a transfer window's fields (fields mode, three update flags, a
// status text or null). The stand-ins count the calls.
void UpdateDccSendWindow(WindowRecord *record, int fieldsMode, int flag1, int flag2, int flag3, const char *text);
void UpdateDccGetWindow(WindowRecord *record, int fieldsMode, int flag1, int flag2, int flag3, const char *text);
extern int StandinDccWindowUpdates;

// ---- used by the desktop-window switch and the input line ----
// Every chat, send and receive record that shows its session in the old
// window shows it in the new one (the stand-in walks StandinDccChatList,
// StandinDccSendList and StandinDccGetList).
void ReplaceDccWindowHandle(HWND oldWindow, HWND newWindow);
// Scrolls a transfer window's status box to its end (the stand-in counts).
void ScrollTransferStatus(HWND window);
extern int StandinTransferStatusScrolls;

// ---- used by the host-lookup queue ----
// Kind 2 chats, 3 transfers. When a session of that kind with the peer
// address already shows a resolved name, every session with the address
// that still shows the address takes it (titles refreshed): 1; else 0.
int ShareResolvedPeerName(int kind, const char *address);
// A lookup of a peer address answered with a name: every session of the
// kind with that address that still shows the address takes the name.
void ApplyResolvedPeerName(int kind, const char *address, const char *name);
// The answer of a lookup of type 7 (chat being connected, by owner), 8
// (send being connected, by owner) or 9 (offers waiting for the own address,
// by host): an empty result ends the session(s). Returns the number of
// sessions that failed. The stand-ins have no sessions: 0.
int ContinueDccAfterLookup(int type, int owner, const char *host, const char *result);

// ---- used by plain text (builtins/) ----
// Sends a line (with its line end) over a chat; the stand-in keeps the last
// line and counts the calls. A file-server session that allows file
// requests (the stand-in answers StandinFileRequestsAllowed), and the
// request for one file from it (the stand-in keeps the name).
void SendDccChatLine(DccChatSession *chat, const char *line);
int DccChatAllowsFileRequests(DccChatSession *chat);
void RequestFileFromFileServer(DccChatSession *chat, const char *fileName);
extern char StandinChatLastLine[1000];
extern int StandinChatLines;
extern int StandinFileRequestsAllowed;
extern char StandinRequestedFile[1000];
