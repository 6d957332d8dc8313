// String-keyed hash table with case-insensitive keys (see hash_table.h).
// Chains are short (99 buckets for member and address lists), so each chain
// is walked with a one-byte pre-test on `first` before the full comparison.
#include "foundation/hash_table.h"

#include <cstdlib>
#include <cstring>

namespace {

// The one case fold of this table: ASCII letters to upper case.
inline unsigned char FoldKeyByte(unsigned char c)
{
    // Bytes outside a-z pass unchanged whatever the locale, so accented letters match only in the
    // same case.
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

bool KeysEqual(const char *a, const char *b)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *q = reinterpret_cast<const unsigned char *>(b);
    // A key that is a prefix of the other fails here, as its terminating zero meets a character;
    // only two zeros together mean equal.
    while (FoldKeyByte(*p) == FoldKeyByte(*q)) {
        if (!*p) return true;
        ++p;
        ++q;
    }
    return false;
}

bool IsUsable(const HashTable *table)
{
    // A nonzero count also protects the modulo in BucketOf from dividing by zero.
    return table && table->count && table->buckets;
}

inline int32_t FirstKeyByte(const char *key)
{
    return FoldKeyByte(static_cast<unsigned char>(key[0]));
}

HashEntry **BucketOf(const char *key, HashTable *table)
{
    return &table->buckets[HashKeyText(key) % table->count];
}

// The slot that points at the key's entry (the bucket head or a `next`
// field), or null.
HashEntry **FindSlot(const char *key, HashTable *table)
{
    // Returning the slot rather than the entry lets HashTableRemove unlink without tracking a
    // previous entry, for a chain head and an inner entry alike.
    int32_t first = FirstKeyByte(key);
    for (HashEntry **slot = BucketOf(key, table); *slot; slot = &(*slot)->next) {
        HashEntry *e = *slot;
        if (e->first == first && KeysEqual(e->key, key)) return slot;
    }
    return nullptr;
}

} // namespace

HashTable *HashTableCreate(HashTable *table, uint32_t count)
{
    if (!table) return nullptr;
    // Hashes are always even because of the final doubling. With an even count such as 100 only
    // even buckets would be used; 101 lets every bucket be reached.
    if (count % 2 == 0) ++count;
    table->buckets = static_cast<HashEntry **>(calloc(count, sizeof(HashEntry *)));
    table->count = table->buckets ? count : 0;
    return table;
}

uint32_t HashKeyText(const char *key)
{
    uint32_t h = 0;
    if (!key) return 0;
    // For "ab": 0 XOR 65 doubled is 130, then 130 XOR 66 is 192, doubled 384. With 99 buckets that
    // is bucket 87. Overflow simply wraps in the unsigned type.
    for (int i = 0; i < kHashKeyLimit && key[i]; ++i)
        h = (h ^ FoldKeyByte(static_cast<unsigned char>(key[i]))) * 2u;
    return h;
}

void *HashTableSet(const char *key, void *data, int32_t value, HashTable *table)
{
    if (!key || !IsUsable(table)) return nullptr;
    // The existing entry keeps its key copy, so the spelling first stored stays when the new key
    // differs only in case.
    if (HashEntry **slot = FindSlot(key, table)) {
        HashEntry *e = *slot;
        void *old = e->data;
        e->data = data;
        e->value = value;
        return old;
    }
    // Both allocations are finished before anything is linked. If either fails, the other is freed
    // and the table stays as it was.
    HashEntry *e = static_cast<HashEntry *>(calloc(1, sizeof(HashEntry)));
    size_t size = strlen(key) + 1;
    char *copy = static_cast<char *>(malloc(size));
    if (copy) memcpy(copy, key, size);
    if (!e || !copy) {
        free(e);
        free(copy);
        return nullptr;
    }
    e->key = copy;
    e->first = FirstKeyByte(key);
    e->data = data;
    e->value = value;
    // FindSlot has already ruled the key out, so putting the entry in front cannot create a
    // duplicate.
    HashEntry **bucket = BucketOf(key, table);
    e->next = *bucket;
    *bucket = e;
    return data;
}

void *HashTableFind(const char *key, HashEntry **entry, HashTable *table)
{
    // Cleared before any test, so the caller's pointer is null on every path that finds nothing.
    if (entry) *entry = nullptr;
    if (!key || !IsUsable(table)) return nullptr;
    HashEntry **slot = FindSlot(key, table);
    if (!slot) return nullptr;
    if (entry) *entry = *slot;
    return (*slot)->data;
}

void *HashTableRemove(const char *key, HashTable *table)
{
    if (!key || !IsUsable(table)) return nullptr;
    HashEntry **slot = FindSlot(key, table);
    if (!slot) return nullptr;
    HashEntry *e = *slot;
    // Saved before the entry is freed, since the caller still needs it to release its own data.
    void *data = e->data;
    *slot = e->next;
    free(e->key);
    free(e);
    return data;
}

void HashTableClear(HashTable *table, int release)
{
    if (!IsUsable(table)) return;
    for (uint32_t i = 0; i < table->count; ++i) {
        // The head moves on to the next entry before the current one is freed, so no freed memory
        // is read and the bucket ends up null.
        while (HashEntry *e = table->buckets[i]) {
            table->buckets[i] = e->next;
            free(e->key);
            free(e);
        }
    }
    // Without release the emptied bucket array stays and the table can be filled again. The
    // HashTable structure itself is not freed, as it usually sits inside its owner.
    if (release) {
        free(table->buckets);
        table->buckets = nullptr;
        table->count = 0;
    }
}
