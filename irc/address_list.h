// The internal address list: the full address (nick!user@host) of every user
// the client has learnt about, keyed by nick, for masks, ignore and notify
// checks without asking the server. Entries live in 27 letter lists with a
// 99-bucket hash index. address_list.cpp holds the store (no window system);
// address_list_channels.cpp the operations that walk channel windows.
#pragma once
#include <cstddef>

#include "foundation/hash_table.h"
#include "foundation/string_list.h"

struct WindowRecord;

// An entry is a StringListNode:
//   text  - nick!user@host (owned by the list)
//   value - the nick's second character lower-cased (0 for a one-character
//           nick), a quick pre-test when the lists are scanned
//   extra - the user's mark (a malloc'd text) or null; renames keep it
using AddressListEntry = StringListNode;

// List k (0-25) holds the nicks beginning with the letter 'a'+k (either
// case), list 26 all others; new entries go at the tail.
constexpr int kAddressLists = 27;
extern StringListNode *AddressLists[kAddressLists];
// Key: the nick followed by '!' (without case); data: the entry. Freed by
// ClearAddressList(1), after which lookups scan the letter lists.
extern HashTable AddressHash;
constexpr int kAddressHashBuckets = 99;

// The list a nick belongs in (0-26).
int AddressListIndex(const char *nick);

// Creates the hash table and empties the lists (start-up).
void InitAddressList();
// Frees every entry with its mark and empties the hash table; with release
// the bucket array is freed too. (ClearAddressList adds the window upkeep.)
void FreeAddressEntries(int release);

// Operations of AddressListOp.
enum AddressListOperation {
    ADDRESS_FIND = 0,
    ADDRESS_ADD = 1,    // add or update
    ADDRESS_REMOVE = 2,
    ADDRESS_RENAME = 3, // the second argument is the new nick
};
// key: the nick followed by '!' (a key without '!' is taken as a nick); it
// is not changed. second: user@host for ADDRESS_ADD, the new nick for
// ADDRESS_RENAME. *changed (when given) is set to 1 when the list changed,
// else 0. Returns the entry found, added, updated or renamed to, or null
// (always null for ADDRESS_REMOVE). ADDRESS_ADD with a null address returns
// the entry unchanged; an equal address (without case) changes nothing.
AddressListEntry *AddressListOp(const char *key, const char *second, int operation, int *changed);

// Finds the nick's entry and copies its full text into out (kLineBuffer
// bytes); null when there is none (out is then empty) or an argument is null.
AddressListEntry *LookupNickAddress(const char *nick, char *out);

// Searches the entries, list 0 to 26 from head to tail, with a mask ("*" is
// every entry; a mask holding none of '!', '@' and '.' gets "!*@*" added) and,
// when isMember is given, only the nicks it accepts. n <= 0 puts the number
// of matches into out; n > 0 the n-th match: its full text, or with a
// property ("nick", "address", "user", "host" or "mark") that part (empty
// when the entry lacks the separator, for an unknown property and when there
// is no n-th match). Returns 1 when out holds a result, 0 when empty.
int SearchAddressList(const char *mask, int (*isMember)(const char *nick, void *context), void *context, int n,
                      const char *property, char *out, size_t size);

// ---- with the channel windows (address_list_channels.cpp) ----

// FreeAddressEntries, then every window's address-list state 0, every member
// list recoloured and every notify address re-checked. With release the hash
// buckets are freed (shut-down).
void ClearAddressList(int release);
// Stores nick's user@host (rename 0) or renames nick to the second text
// (rename 1); both must be given. work: kLineBuffer bytes. When the list
// changed the nick's colours and notify address are refreshed and 1 is
// returned, else 0.
int StoreNickAddress(const char *nick, const char *second, char *work, int rename);
// For a live channel window: removes every member that no other shared
// channel holds; the window's address-list state becomes 0.
void ForgetChannelAddresses(WindowRecord *channel, char *work);
// With a channel, ForgetChannelAddresses first; then removes a non-empty nick
// that is on no shared channel (always with force).
void RemoveNickAddress(WindowRecord *channel, const char *nick, char *work, int force);
// SearchAddressList counting only members of the channel window (null: all
// entries).
int SearchAddressListOnChannel(const char *mask, WindowRecord *channel, int n, const char *property, char *out,
                               size_t size);
