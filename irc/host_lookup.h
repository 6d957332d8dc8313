// The host-lookup queue: every name-to-address or address-to-name lookup
// other than the server connection's own two. Requests wait in one FIFO
// list; only the head is outstanding at Winsock at a time. Its answer
// arrives at the frame (frame message 11, wParam the request's handle) and
// goes to the requester by its type; then the next lookup starts. A request
// that cannot be looked up or started is answered through the same path, so
// every requester hears back exactly once.
#pragma once
#include <windows.h>

#include <cstdint>

// Requester types.
enum HostLookupType {
    LOOKUP_NO_ADDRESS = 0,     // a nick whose address never came (reported only)
    LOOKUP_COMMAND = 1,        // the lookup command and address actions
    LOOKUP_CHAT_PEER = 2,      // direct chats showing a peer's address
    LOOKUP_TRANSFER_PEER = 3,  // direct transfers showing a peer's address
    LOOKUP_SCRIPT_SOCKET = 4,  // script sockets waiting for their host
    LOOKUP_OWN_HOST = 5,       // the own host name or address
    LOOKUP_PROXY = 6,          // the proxy's host
    LOOKUP_CHAT_CONNECT = 7,   // a direct chat being connected (by owner)
    LOOKUP_SEND_CONNECT = 8,   // a direct file send being connected (by owner)
    LOOKUP_OFFER_ADDRESS = 9,  // offers waiting for the own address
    LOOKUP_LOCAL_INFO = 51,    // the local-information command: own name to address
    LOOKUP_LOCAL_REVERSE = 52, // ...then the own address back to a name
};

constexpr int kLookupText = 100;
constexpr int kLookupHostEntry = 1024;

struct HostLookupRequest {
    char requester[kLookupText];      // shown in messages (a nick, a command word)
    char host[kLookupText];           // the name or dotted address looked up
    char result[kLookupText];         // the answer; empty on failure
    int32_t value;                    // types 0 and 1: 1 print the result, 0 silent
    int32_t type;                     // HostLookupType
    int32_t owner;                    // the requesting session's key (types 7 and 8)
    uintptr_t handle;                 // the asynchronous request, 0 while queued; a local number
                                      // (kFirstLocalLookupHandle and up) for an answer made here
    unsigned char addressBytes[4];    // the address in network order (reverse lookups)
    char hostEntry[kLookupHostEntry]; // the buffer the lookup fills
    HostLookupRequest *next;
};

// The queue's head (the outstanding request), null when empty.
extern HostLookupRequest *HostLookups;
// The request whose answer the lookup event (21) is reporting, else null.
extern HostLookupRequest *CurrentHostLookup;

// Local handles lie far above the handles Winsock gives, so an answer can
// never be taken for another request's.
constexpr uintptr_t kFirstLocalLookupHandle = 0x40000000;
// The error of an answer made here (a requester that cannot be looked up,
// a lookup that could not start): connection refused.
constexpr int kLocalLookupError = 10061;
inline constexpr char kLookupEventText[] = "dns";

// Queues a lookup of host (of user@host only the part after '@'). Returns
// 1 answered at once, 2 queued (or already queued), 0 failed (the failure is
// answered from the message loop).
int QueueHostLookup(int owner, const char *requester, const char *host, int value, int type);
// A zeroed request appended at the tail, or null.
HostLookupRequest *NewHostLookupRequest();
// Cancels the request's outstanding lookup, unlinks and frees it.
void CancelHostLookup(HostLookupRequest *request);
// Cancels and frees every request (shut-down).
void ClearHostLookups();
HostLookupRequest *FindHostLookupByHandle(uintptr_t handle);
// 1 while the request is still queued.
int IsHostLookupValid(const HostLookupRequest *request);
// Gives the request the smallest local handle no other request uses.
void AssignLookupHandle(HostLookupRequest *request);
// Starts the given request (or, with null, the head) unless the head is
// outstanding. 1 started or waiting, 0 when it cannot be started.
int StartHostLookup(HostLookupRequest *request);
// Frame message 11: the answer for the request with that handle.
void OnHostLookupReply(LPARAM lParam, WPARAM handle);
