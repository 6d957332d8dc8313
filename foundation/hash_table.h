// A small string-keyed hash table with case-insensitive keys: channel members,
// the internal address list and the script language's named tables index
// through it. The table owns its bucket array, its entries and their key
// copies; the data pointers belong to the caller, who frees what they point
// to (also before clearing a table).
#pragma once
#include <cstdint>

struct HashEntry {
    char *key;        // the entry's own copy of the key
    int32_t first;    // the key's first byte, upper-cased: a quick pre-test
    void *data;       // the caller's data, never freed here
    int32_t value;    // the caller's integer
    HashEntry *next;  // the next entry of the same bucket (new ones go in front)
};

// Usually embedded in its owner. A count of 0 marks an unusable table (its
// creation failed, or it was cleared with release): every operation then
// returns null.
struct HashTable {
    uint32_t count;      // number of buckets, always odd
    HashEntry **buckets; // count chain heads, zero-filled at creation
};

// Keys fold ASCII letters to upper case (the program's case-insensitive rule)
// in the hash, in `first` and in the comparison alike, so keys that compare
// equal always meet in one bucket. Keys are hashed over their first
// kHashKeyLimit bytes; callers keep them to 949 characters.
constexpr int kHashKeyLimit = 999;

// Makes the table ready with `count` buckets (an even count is raised by one,
// 0 gives 1). Returns the table; on allocation failure its count is 0.
HashTable *HashTableCreate(HashTable *table, uint32_t count);

// The 32-bit hash of a key: h = (h XOR c) * 2 over the upper-cased bytes;
// the empty (or null) key hashes to 0. The bucket is the hash modulo count.
uint32_t HashKeyText(const char *key);

// Stores data and value under key. An existing entry gets the new data and
// value and the data pointer it held before is returned (the caller frees
// what that pointed to); a new key returns `data`. Null when the table is
// unusable, the key is null or memory ran out (the table is then unchanged).
void *HashTableSet(const char *key, void *data, int32_t value, HashTable *table);

// The data pointer stored under key, or null. When `entry` is given it is set
// to the entry found, or null.
void *HashTableFind(const char *key, HashEntry **entry, HashTable *table);

// Unlinks the key's entry and frees it with its key copy; returns its data
// pointer (the caller frees what it points to), or null when absent.
void *HashTableRemove(const char *key, HashTable *table);

// Removes every entry (data pointers are not freed). With `release` the
// bucket array is freed too and the table becomes unusable (count 0).
void HashTableClear(HashTable *table, int release);
