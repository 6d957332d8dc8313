// Stand-ins for services of this folder's modules that are not built yet
// (see dcc_standins.h).
#include "dcc/dcc_standins.h"

// Answers questions about chats, sends and gets from global state that is filled in beforehand:
// one port table and one singly linked list for each of the three kinds. Lookups walk a list by
// window handle, closing a session counts the call and may unlink its record, and a window switch
// rewrites the handles in all three lists. The tables and the lists are independent, so linking a
// record does not mark its port as held. Records are neither allocated nor freed here, so whoever
// links one must keep it valid while it is linked.
unsigned short StandinDccChatPorts[16], StandinDccSendPorts[16], StandinDccGetPorts[16];
// Only the first count entries of a table are valid, so filling a table has no effect until its
// count is raised.
int StandinDccChatPortCount, StandinDccSendPortCount, StandinDccGetPortCount;

static int TableHoldsPort(const unsigned short *ports, int count, unsigned short port)
{
    // Bounded by both the count and the table size: a count of 20 still reads 16 entries. With
    // ports 5000, 5001, 5002 and a count of 2, asking for 5002 gives 0.
    for (int i = 0; i < count && i < 16; i++)
        if (ports[i] == port) return 1;
    return 0;
}

int DccChatHoldsPort(unsigned short port) { return TableHoldsPort(StandinDccChatPorts, StandinDccChatPortCount, port); }
int DccSendHoldsPort(unsigned short port) { return TableHoldsPort(StandinDccSendPorts, StandinDccSendPortCount, port); }
int DccGetHoldsPort(unsigned short port) { return TableHoldsPort(StandinDccGetPorts, StandinDccGetPortCount, port); }

// ---- used by the settings loader ----
void LoadFileTypeRules() {}
void LoadListenServerSettings() {}

int StandinDccTransfersRunning = 0, StandinDccChatsOpen = 0;
// Returned as set and not worked out from the lists, so linking a send or a get does not change
// the answer.
int DccTransfersRunning() { return StandinDccTransfersRunning; }
int DccChatsOpen() { return StandinDccChatsOpen; }

// ---- used by window sorting ----
DccSendSession *StandinDccSendList;
DccGetTransfer *StandinDccGetList;

DccSendSession *FindDccSendByWindow(HWND window)
{
    // A record without a window holds a null handle, so without this test a null argument would
    // match it.
    if (!window) return nullptr;
    // The first match from the head wins if two records share a window.
    for (DccSendSession *s = StandinDccSendList; s; s = s->next)
        if (s->window == window) return s;
    return nullptr;
}

DccGetTransfer *FindDccGetByWindow(HWND window)
{
    if (!window) return nullptr;
    for (DccGetTransfer *g = StandinDccGetList; g; g = g->next)
        if (g->window == window) return g;
    return nullptr;
}

// ---- used by window creation and closing ----
DccChatSession *StandinDccChatList = nullptr;
int StandinDccClosed = 0;
DccSendSession *CurrentDccSend = nullptr;
DccGetTransfer *CurrentDccGet = nullptr;
int StandinTransferControlsResult = 1;

DccChatSession *FindDccChatByWindow(HWND window)
{
    // The window test inside the loop condition does the work of the early return in the two
    // lookups above: a null handle ends the loop before the first record.
    for (DccChatSession *s = StandinDccChatList; window && s; s = s->next)
        if (s->window == window) return s;
    return nullptr;
}
// Compares addresses only and never reads through session, so it can be asked about a pointer
// whose record may already be gone. Null gives 0.
int IsDccChatSession(DccChatSession *session)
{
    for (DccChatSession *s = StandinDccChatList; session && s; s = s->next)
        if (s == session) return 1;
    return 0;
}
// Takes the list head by reference because removing the first record has to change the head
// itself. The item's own next pointer is left as it was, and an item that is null or not in the
// list changes nothing.
template <typename T> static void Unlink(T *&list, T *item)
{
    // p points at the link that leads to the current record, first the head and then each next
    // field, so the first record needs no special case. In A, B, C with item B, p ends at A's
    // next, which is set to C.
    for (T **p = &list; *p; p = &(*p)->next)
        if (*p == item) { *p = item->next; return; }
}
void CloseDccChat(DccChatSession *session, int keep)
{
    // Counted before keep is looked at, so a call that leaves the record linked counts too. The
    // three closing functions share this counter, which therefore does not tell the kinds apart.
    ++StandinDccClosed;
    if (!keep) Unlink(StandinDccChatList, session);
}
void CloseDccSend(DccSendSession *send, int keep)
{
    ++StandinDccClosed;
    if (!keep) Unlink(StandinDccSendList, send);
}
void FreeDccGet(DccGetTransfer *get, int keep)
{
    ++StandinDccClosed;
    // With keep nonzero the record stays linked, and FindDccGetByWindow goes on finding it.
    if (!keep) Unlink(StandinDccGetList, get);
}
int CreateTransferWindowControls(WindowRecord *record) { return StandinTransferControlsResult; }
void LayoutTransferWindow(WindowRecord *record) {}
void OnTransferWindowButton(HWND window, int controlId) {}

// ---- used by the frame start-up, frame window and one-second tick ----
DccGetTransfer *FindDccGetBySocket(SOCKET) { return nullptr; }
// The socket lookups give null even while the lists hold records, since the session structs carry
// no socket to compare.
DccSendSession *FindDccSendBySocket(SOCKET) { return nullptr; }
DccChatSession *FindDccChatBySocket(SOCKET) { return nullptr; }
void StartDccGetData(DccGetTransfer *) {}
void CompleteDccGet(DccGetTransfer *, int) {}
void ProcessDccGetOffers() {}
void AcceptDccGetConnection(DccGetTransfer *) {}
void ReadDccGetData(DccGetTransfer *) {}
void SendDccGetAck(DccGetTransfer *) {}
void HandleDccSendHandshake(DccSendSession *) {}
void FinishDccSend(DccSendSession *, int) {}
void StartDccSendData(DccSendSession *) {}
void ReadDccSendAcks(DccSendSession *) {}
void SendDccFileBlocks(DccSendSession *) {}
int DccChatConnected(DccChatSession *) { return 0; }
void DccChatClosedByPeer(DccChatSession *) {}
void ReceiveDccChatData(DccChatSession *) {}
void StepFileServerSession(DccChatSession *) {}
void AcceptDccChatConnection(DccChatSession *) {}
void ProcessPendingDccChats() {}
void StartListenServer() {}
void AcceptListenConnection() {}
void HandleListenRequest(LPARAM) {}
void CloseListenServerSockets(int) {}
void OnDccSendThrottleTimer() {}
void OnDccSendOfferTimer() {}
void BuildDefaultFileTypeRules() {}
void IncomingFileFilterTick() {}
int ListenServerEnabled;
int ListenRequestCountdown;
int DccPromptCountdown;
HWND DccPromptDialog;
void TickDccSends() {}
void TickDccGets() {}
void TickDccChatSessions() {}
void FreeAllDccSessions() {}

// ---- used by text painting ----
int StandinDccWindowUpdates;
// Shares its counter with UpdateDccGetWindow, so the total covers both kinds of transfer window.
void UpdateDccSendWindow(WindowRecord *, int, int, int, int, const char *) { ++StandinDccWindowUpdates; }
void UpdateDccGetWindow(WindowRecord *, int, int, int, int, const char *) { ++StandinDccWindowUpdates; }

// ---- used by the desktop-window switch and the input line ----
void ReplaceDccWindowHandle(HWND oldWindow, HWND newWindow)
{
    // Unlike the lookups, this does not stop at the first match: every record in the three lists
    // that shows the old window is moved. oldWindow should be a real handle, because 0 would match
    // each record that has no window.
    for (DccChatSession *c = StandinDccChatList; c; c = c->next)
        if (c->window == oldWindow) c->window = newWindow;
    for (DccSendSession *s = StandinDccSendList; s; s = s->next)
        if (s->window == oldWindow) s->window = newWindow;
    for (DccGetTransfer *g = StandinDccGetList; g; g = g->next)
        if (g->window == oldWindow) g->window = newWindow;
}
int StandinTransferStatusScrolls;
void ScrollTransferStatus(HWND) { ++StandinTransferStatusScrolls; }

// ---- used by the host-lookup queue ----
int ShareResolvedPeerName(int, const char *) { return 0; }
void ApplyResolvedPeerName(int, const char *, const char *) {}
int ContinueDccAfterLookup(int, int, const char *, const char *) { return 0; }

// ---- used by plain text (builtins/) ----
#include "foundation/bounded_text.h"
char StandinChatLastLine[1000];
int StandinChatLines;
int StandinFileRequestsAllowed;
char StandinRequestedFile[1000];
void SendDccChatLine(DccChatSession *, const char *line)
{
    // Keeps a copy, so the caller may reuse its buffer afterwards; the next line overwrites it,
    // whichever chat it is for.
    CopyText(StandinChatLastLine, line);
    ++StandinChatLines;
}
int DccChatAllowsFileRequests(DccChatSession *) { return StandinFileRequestsAllowed; }
void RequestFileFromFileServer(DccChatSession *, const char *fileName) { CopyText(StandinRequestedFile, fileName); }
