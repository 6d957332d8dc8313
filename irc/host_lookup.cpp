// The host-lookup queue (see host_lookup.h). Requests are answered in their
// order; an answer whose handle belongs to no request is ignored (it cannot
// be for any queued request, and dropping the head would leave that
// requester without an answer).
#include "irc/host_lookup.h"

#include <cstdlib>
#include <cstring>

#include "dcc/dcc_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/resource_strings.h"
#include "frame/colours.h"
#include "frame/frame_messages.h"
#include "frame/window_list.h"
#include "irc/connection_print.h"
#include "irc/irc_standins.h"
#include "irc/server_connection.h"
#include "script/event_ids.h"
#include "script/script_standins.h"

// Runs asynchronous Winsock lookups one after another from a linked list. QueueHostLookup appends
// a request and StartHostLookup hands it to Winsock when the head is idle. The reply reaches
// OnHostLookupReply as a window message, which finds the request by handle, turns the filled
// buffer into text and lets AnswerRequest deliver it by type. The handle carries the state: 0
// means waiting, and any other value on the head holds back the next start. Delivery can run
// scripts that change the queue, so membership is checked again before a request is used
// afterwards.
HostLookupRequest *HostLookups;
HostLookupRequest *CurrentHostLookup;

HostLookupRequest *NewHostLookupRequest()
{
    // Zeroed memory matters: handle 0 marks the request as waiting and the null next ends the
    // list.
    HostLookupRequest *request = (HostLookupRequest *)std::calloc(1, sizeof(HostLookupRequest));
    if (!request) return nullptr;
    HostLookupRequest **tail = &HostLookups;
    while (*tail) tail = &(*tail)->next;
    *tail = request;
    return request;
}

int IsHostLookupValid(const HostLookupRequest *request)
{
    if (!request) return 0;
    // Compares addresses without reading through the argument, so it can be asked about a request
    // that has already been freed.
    for (HostLookupRequest *r = HostLookups; r; r = r->next)
        if (r == request) return 1;
    return 0;
}

HostLookupRequest *FindHostLookupByHandle(uintptr_t handle)
{
    // Zero is the mark of a waiting request; searching for it would return one that has not been
    // started.
    if (!handle) return nullptr;
    for (HostLookupRequest *r = HostLookups; r; r = r->next)
        if (r->handle == handle) return r;
    return nullptr;
}

void AssignLookupHandle(HostLookupRequest *request)
{
    // With 0x40000000 already in the queue, the request gets 0x40000001.
    uintptr_t handle = kFirstLocalLookupHandle;
    while (FindHostLookupByHandle(handle)) handle++;
    request->handle = handle;
}

void CancelHostLookup(HostLookupRequest *request)
{
    if (!IsHostLookupValid(request)) return;
    // Waiting requests and locally answered ones have no Winsock lookup behind them. For an
    // outstanding one the cancel must come before the free, because Winsock writes into the
    // request's hostEntry.
    if (request->handle && request->handle < kFirstLocalLookupHandle) WSACancelAsyncRequest((HANDLE)request->handle);
    // The validity check above guarantees that this walk meets the request before the list ends.
    HostLookupRequest **link = &HostLookups;
    while (*link != request) link = &(*link)->next;
    *link = request->next;
    if (CurrentHostLookup == request) CurrentHostLookup = nullptr;
    std::free(request);
}

void ClearHostLookups()
{
    while (HostLookups) CancelHostLookup(HostLookups);
}

// Decides the direction of a lookup: a dotted address is looked up for its name, other text for
// its address. The reply handler applies the same test to know which part of the answer to read.
static int IsNumericHost(const char *host) { return host[0] && inet_addr(host) != INADDR_NONE; }

static void PrintLookup(int colour, int id, const char *first, const char *second)
{
    char format[kValueBuffer], line[kLineBuffer];
    FormatText(line, sizeof line, LoadResString(id, format), first, second);
    StatusPrint(line, colour, CONNECTION_PRINT_WRAP);
}

// A failed start leaves the handle at 0. The caller must then assign a local handle and post an
// error reply, or the request would stay in the queue unanswered.
int StartHostLookup(HostLookupRequest *request)
{
    if (!HostLookups) return 0;
    if (request && request->value) PrintLookup(OtherColour, MSG_LOOKUP_STARTED, request->host, "");
    if (HostLookups->handle) return 1; // the head is outstanding: the request waits
    HostLookupRequest *start = request ? request : HostLookups;
    HANDLE handle;
    if (IsNumericHost(start->host)) {
        unsigned long address = inet_addr(start->host);
        std::memcpy(start->addressBytes, &address, 4);
        // The buffers lie inside the request because the answer is written after this call has
        // returned.
        handle = WSAAsyncGetHostByAddr(MainWindow, FrameMessage(FM_LOOKUP_QUEUE_REPLY), (const char *)start->addressBytes,
                                       4, AF_INET, start->hostEntry, sizeof start->hostEntry);
    } else {
        handle = WSAAsyncGetHostByName(MainWindow, FrameMessage(FM_LOOKUP_QUEUE_REPLY), start->host, start->hostEntry,
                                       sizeof start->hostEntry);
    }
    start->handle = (uintptr_t)handle;
    return handle ? 1 : 0;
}

int QueueHostLookup(int owner, const char *requester, const char *host, int value, int type)
{
    if (!host) return 0;
    if ((type == LOOKUP_CHAT_PEER || type == LOOKUP_TRANSFER_PEER) && ShareResolvedPeerName(type, host)) return 1;

    const char *at = std::strchr(host, '@');
    if (at && at[1]) host = at + 1;
    while (*host == ' ') host++;
    // This applies to LOOKUP_NO_ADDRESS too, so its caller must pass some text although the host
    // is cleared below.
    if (!*host) return 0;

    // Types 2 to 5 are delivered by type and host alone, so one answer serves several askers.
    // Types 7 and 8 carry an owner and need a request of their own. The range test relies on the
    // numbering of the enum.
    if (type >= LOOKUP_CHAT_PEER && type <= LOOKUP_OWN_HOST)
        for (HostLookupRequest *r = HostLookups; r; r = r->next)
            if (r->type == type && !lstrcmpiA(r->host, host)) return 2;

    HostLookupRequest *request = NewHostLookupRequest();
    if (!request) return 0;
    CopyText(request->requester, requester);
    CopyText(request->host, host);
    request->type = type;
    request->value = value;
    request->owner = owner;

    if (type == LOOKUP_NO_ADDRESS) {
        // With no host there is nothing to look up, so the reply handler is called directly and
        // finds the request by its local handle. It frees the request, which must not be touched
        // after the call.
        request->host[0] = 0;
        AssignLookupHandle(request);
        OnHostLookupReply(WSAMAKEASYNCREPLY(0, kLocalLookupError), request->handle);
        return 1;
    }
    if (!StartHostLookup(request)) {
        AssignLookupHandle(request);
        // Posted rather than called, so the requester hears of the failure after this function has
        // returned. Until then the local handle makes the request count as outstanding.
        PostMessageA(MainWindow, FrameMessage(FM_LOOKUP_QUEUE_REPLY), request->handle,
                     WSAMAKEASYNCREPLY(0, kLocalLookupError));
        return 0;
    }
    return 2;
}

// Fires the lookup event for the request; 1 when the default display may
// follow (no handler halted it and the request is still queued).
static int FireLookupEvent(HostLookupRequest *request)
{
    int go = 1;
    if (EventScriptsSwitch) {
        CurrentHostLookup = request;
        ScriptHaltFlag = 0;
        go = FireScriptEvent(nullptr, kLookupEventText, EVENT_LOOKUP_DONE, 0);
        // The handler's own actions may already have cleared the pointer, for instance by
        // cancelling the request, so it is compared first.
        if (CurrentHostLookup == request) CurrentHostLookup = nullptr;
    }
    return go && IsHostLookupValid(request);
}

// Types 0, 1 and those without handling of their own: the event, then the
// message when the request asks for it.
static void ReportLookup(HostLookupRequest *request)
{
    // The event fires for silent requests too. It must come first in the test, since value may be
    // read only once the request is known to be still queued.
    if (!FireLookupEvent(request) || !request->value) return;
    if (request->type == LOOKUP_NO_ADDRESS)
        PrintLookup(InfoColour, MSG_LOOKUP_NO_ADDRESS, request->requester, "");
    else if (request->result[0])
        PrintLookup(OtherColour, MSG_LOOKUP_RESOLVED, request->host, request->result);
    else
        PrintLookup(OtherColour, MSG_LOOKUP_NOT_FOUND, request->host, "");
}

static void StoreOwnAddress(const char *text)
{
    unsigned long address = text[0] ? inet_addr(text) : INADDR_NONE;
    if (address == INADDR_NONE) {
        LocalAddressNumber = 0;
        LocalAddressText[0] = 0;
    } else {
        LocalAddressNumber = ntohl(address);
        CopyText(LocalAddressText, text);
    }
}

static void AnswerRequest(HostLookupRequest *request)
{
    const char *result = request->result;
    switch (request->type) {
    case LOOKUP_NO_ADDRESS:
    case LOOKUP_COMMAND: ReportLookup(request); break;
    case LOOKUP_CHAT_PEER:
    case LOOKUP_TRANSFER_PEER:
        if (result[0]) ApplyResolvedPeerName(request->type, request->host, result);
        break;
    case LOOKUP_SCRIPT_SOCKET: ContinueScriptSocketsAfterLookup(request->host, result); break;
    case LOOKUP_OWN_HOST:
        // A numeric host was looked up for its name, so the answer is the host name; otherwise the
        // answer is the address.
        if (IsNumericHost(request->host)) CopyText(LocalHostName, result);
        else StoreOwnAddress(result);
        PrintLocalAddress();
        ShowLocalHostFields();
        break;
    case LOOKUP_PROXY: ContinueProxyConnect(result, nullptr); break;
    case LOOKUP_CHAT_CONNECT:
    case LOOKUP_SEND_CONNECT:
    case LOOKUP_OFFER_ADDRESS:
        if (ContinueDccAfterLookup(request->type, request->owner, request->host, result) > 0)
            StatusPrint(LoadResString(request->type == LOOKUP_OFFER_ADDRESS ? MSG_LOOKUP_OWN_ADDRESS_FAILED
                                                                            : MSG_LOOKUP_PEER_NOT_FOUND),
                        InfoColour, CONNECTION_PRINT_WRAP);
        break;
    case LOOKUP_LOCAL_INFO:
        if (!result[0]) {
            ReportLookup(request);
            break;
        }
        StoreOwnAddress(result);
        if (LocalAddressNumber) {
            char address[kLookupText];
            CopyText(address, result);
            // The reverse lookup joins the tail while this request still counts as outstanding, so
            // it waits until OnHostLookupReply has freed this one. Passing value on keeps a silent
            // request silent in the second step.
            QueueHostLookup(0, request->requester, address, request->value, LOOKUP_LOCAL_REVERSE);
        }
        break;
    case LOOKUP_LOCAL_REVERSE:
        if (!result[0]) {
            ReportLookup(request);
            break;
        }
        CopyText(LocalHostName, result);
        if (char *blank = std::strchr(LocalHostName, ' ')) *blank = 0;
        PrintLocalAddress();
        ShowLocalHostFields();
        break;
    default: ReportLookup(request); break;
    }
}

// The parameters come as lParam, then wParam, the reverse of a window procedure's order.
void OnHostLookupReply(LPARAM lParam, WPARAM handle)
{
    HostLookupRequest *request = FindHostLookupByHandle((uintptr_t)handle);
    if (!request) {
        // Not an answer for any queued request: nothing is freed; a queue
        // whose head waits unstarted gets it started.
        if (HostLookups && !HostLookups->handle && !StartHostLookup(nullptr)) {
            AssignLookupHandle(HostLookups);
            PostMessageA(MainWindow, FrameMessage(FM_LOOKUP_QUEUE_REPLY), HostLookups->handle,
                         WSAMAKEASYNCREPLY(0, kLocalLookupError));
        }
        return;
    }
    request->result[0] = 0;
    // The error is in the high word of lParam, so a local reply made with 10061 skips this block
    // and leaves the result empty, which the requesters read as failure.
    if (WSAGETASYNCERROR(lParam) == 0 && request->host[0]) {
        hostent *entry = (hostent *)request->hostEntry;
        if (IsNumericHost(request->host)) {
            if (entry->h_name) CopyText(request->result, entry->h_name);
        } else if (entry->h_addr_list && entry->h_addr_list[0]) {
            in_addr address;
            std::memcpy(&address, entry->h_addr_list[0], 4);
            // inet_ntoa returns a buffer that its next call overwrites, so the text is copied at
            // once.
            const char *text = inet_ntoa(address);
            CopyText(request->result, text ? text : "");
        }
    }
    // The request no longer waits for Winsock; its answer goes out, then it
    // is freed and the next lookup starts.
    request->handle = kFirstLocalLookupHandle - 1; // outstanding for no one: nothing to cancel
    AnswerRequest(request);
    if (IsHostLookupValid(request)) {
        // Zero keeps CancelHostLookup from asking Winsock to cancel a lookup that has already
        // completed.
        request->handle = 0;
        CancelHostLookup(request);
    }
    if (HostLookups && !HostLookups->handle && !StartHostLookup(nullptr)) {
        AssignLookupHandle(HostLookups);
        PostMessageA(MainWindow, FrameMessage(FM_LOOKUP_QUEUE_REPLY), HostLookups->handle,
                     WSAMAKEASYNCREPLY(0, kLocalLookupError));
    }
}
