// The address list store: letter lists, hash index, add, update, rename,
// remove, lookup and search (see address_list.h). No window system here.
#include "irc/address_list.h"

#include <cstdlib>
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/text_limits.h"
#include "foundation/wildcard.h"

// Keeps the known user addresses reachable in two ways: through the letter lists, which own the
// nodes, and through a hash index pointing at the same nodes. AddressListOp splits a key into nick
// and full key and hands both to the find, add or remove helpers. List and index have to change
// together, so a node enters the index after joining its list and leaves it before being freed.
// Until InitAddressList has run, lookups scan a list instead.
StringListNode *AddressLists[kAddressLists];
HashTable AddressHash;

namespace {

int LowerAscii(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// The quick pre-test value of a nick: its second character lower-cased.
int32_t SecondValue(const char *nick) { return nick[0] && nick[1] ? LowerAscii((unsigned char)nick[1]) : 0; }

int StartsNoCase(const char *text, const char *prefix)
{
    // A text shorter than the prefix needs no test of its own: its closing zero differs from the
    // prefix character, which ends the loop.
    for (; *prefix; text++, prefix++)
        if (LowerAscii((unsigned char)*text) != LowerAscii((unsigned char)*prefix)) return 0;
    return 1;
}

bool HashUsable() { return AddressHash.count && AddressHash.buckets; }

// The nick of a key (the text before its first '!') and the key rebuilt as
// nick + '!'.
void SplitKey(const char *key, char *nick, char *fullKey)
{
    // "bob", "bob!" and "bob!joe@host" all give the nick "bob" and the full key "bob!". Cutting
    // the copy leaves the caller's key as it was.
    CopyText(nick, kLineBuffer, key);
    char *bang = std::strchr(nick, '!');
    if (bang) *bang = 0;
    FormatText(fullKey, kLineBuffer, "%s!", nick);
}

StringListNode *FindEntry(const char *nick, const char *fullKey)
{
    if (HashUsable()) return static_cast<StringListNode *>(HashTableFind(fullKey, nullptr, &AddressHash));
    int32_t value = SecondValue(nick);
    // The nick's first letter picks the one list to scan. As the full key ends in '!', "bob!"
    // matches "Bob!joe@host" but not "bobby!joe@host".
    for (StringListNode *n = AddressLists[AddressListIndex(nick)]; n; n = n->next)
        if (n->value == value && n->text && StartsNoCase(n->text, fullKey)) return n;
    return nullptr;
}

// Unlinks the entry from its list and frees it; the mark is freed unless
// keepMark, when it is returned instead.
void *RemoveEntry(StringListNode *entry, const char *fullKey, int keepMark)
{
    HashTableRemove(fullKey, &AddressHash);
    void *mark = nullptr;
    if (keepMark) {
        // Detaching the mark hands its ownership to the caller, since removing the node would free
        // it too.
        mark = entry->extra;
        entry->extra = nullptr;
    }
    int list = AddressListIndex(entry->text ? entry->text : "");
    AddressLists[list] = ListRemoveNode(AddressLists[list], entry);
    return mark;
}

// Gives the entry a new text (a fresh block of length + 10 bytes); 0 when
// memory ran out (the entry keeps its text).
int ReplaceText(StringListNode *entry, const char *text)
{
    size_t length = std::strlen(text);
    if (length > (size_t)kMaxNodeText) length = kMaxNodeText;
    // Allocating before the old text is freed leaves the entry intact on failure. The node itself
    // stays, so the pointer in the index remains valid.
    char *copy = static_cast<char *>(ListAllocator(length + 10, 1));
    if (!copy) return 0;
    std::memcpy(copy, text, length);
    std::free(entry->text);
    entry->text = copy;
    return 1;
}

StringListNode *AddOrUpdate(const char *nick, const char *fullKey, const char *address, int *changed)
{
    StringListNode *entry = FindEntry(nick, fullKey);
    if (!address) return entry;
    char text[kLineBuffer];
    FormatText(text, sizeof text, "%s!%s", nick, address);
    if (entry) {
        const char *bang = std::strchr(entry->text, '!');
        // The stored spelling of the nick stays as well: adding "BOB" with the address already
        // held for "Bob" leaves "Bob".
        if (bang && CompareListText(bang + 1, address) == 0) return entry;
        if (ReplaceText(entry, text)) *changed = 1;
        return entry;
    }
    int list = AddressListIndex(nick);
    entry = ListAddNode(AddressLists[list], text, 0, SecondValue(nick));
    if (!entry) return nullptr;
    // An entry the usable index cannot hold would be found by no lookup.
    if (HashUsable() && !HashTableSet(fullKey, entry, -1, &AddressHash)) {
        AddressLists[list] = ListRemoveNode(AddressLists[list], entry);
        return nullptr;
    }
    *changed = 1;
    return entry;
}

// The part of an entry's text that a property names, into out.
void CopyProperty(const StringListNode *entry, const char *property, char *out, size_t size)
{
    const char *text = entry->text ? entry->text : "";
    const char *bang = std::strchr(text, '!');
    const char *at = bang ? std::strchr(bang, '@') : nullptr;
    out[0] = 0;
    if (!property || !*property) {
        CopyText(out, size, text);
    } else if (CompareListText(property, "nick") == 0) {
        // The size includes the closing zero: in "bob!joe@host" the '!' is at offset 3, so 4 bytes
        // give "bob". The user part works alike, 7 - 3 = 4 bytes giving "joe".
        if (bang) CopyText(out, (size_t)(bang - text) + 1 < size ? (size_t)(bang - text) + 1 : size, text);
    } else if (CompareListText(property, "address") == 0) {
        if (bang) CopyText(out, size, bang + 1);
    } else if (CompareListText(property, "user") == 0) {
        if (bang && at) CopyText(out, (size_t)(at - bang) < size ? (size_t)(at - bang) : size, bang + 1);
    } else if (CompareListText(property, "host") == 0) {
        if (at) CopyText(out, size, at + 1);
    } else if (CompareListText(property, "mark") == 0) {
        if (entry->extra) CopyText(out, size, static_cast<const char *>(entry->extra));
    }
}

} // namespace

int AddressListIndex(const char *nick)
{
    // A null or empty nick gives 0, which is no letter and so lands in list 26, as "[x]" does;
    // "Bob" gives 'b' - 'a' = 1.
    int c = nick ? LowerAscii((unsigned char)nick[0]) : 0;
    return c >= 'a' && c <= 'z' ? c - 'a' : kAddressLists - 1;
}

void FreeAddressEntries(int release)
{
    HashTableClear(&AddressHash, release);
    for (StringListNode *&list : AddressLists) {
        ListFree(list);
        list = nullptr;
    }
}

void InitAddressList()
{
    FreeAddressEntries(1);
    HashTableCreate(&AddressHash, kAddressHashBuckets);
}

AddressListEntry *AddressListOp(const char *key, const char *second, int operation, int *changed)
{
    int ignored = 0;
    if (!changed) changed = &ignored;
    *changed = 0;
    if (!key) return nullptr;
    char nick[kLineBuffer], fullKey[kLineBuffer];
    SplitKey(key, nick, fullKey);
    switch (operation) {
    case ADDRESS_FIND:
        return FindEntry(nick, fullKey);
    case ADDRESS_ADD:
        return AddOrUpdate(nick, fullKey, second, changed);
    case ADDRESS_REMOVE:
    case ADDRESS_RENAME: {
        StringListNode *entry = FindEntry(nick, fullKey);
        if (!entry) return nullptr;
        const char *bang = std::strchr(entry->text, '!');
        if (operation == ADDRESS_REMOVE || !second || !*second || !bang) {
            RemoveEntry(entry, fullKey, 0);
            *changed = 1;
            return nullptr;
        }
        char address[kLineBuffer], newNick[kLineBuffer], newKey[kLineBuffer];
        // Copied out because RemoveEntry frees the text that bang points into.
        CopyText(address, bang + 1);
        SplitKey(second, newNick, newKey);
        // The old entry has to go before the new one is added. When only the case changes, "Bob"
        // to "bob", both share one key, so adding first would find the old entry with an equal
        // address and store nothing.
        void *mark = RemoveEntry(entry, fullKey, 1);
        *changed = 1;
        int added = 0;
        StringListNode *renamed = AddOrUpdate(newNick, newKey, address, &added);
        // The old entry is already gone and *changed stays 1, so null here does not mean that
        // nothing happened. The mark has no owner left and is freed.
        if (!renamed) {
            std::free(mark);
            return nullptr;
        }
        // The new nick may already have had an entry. Its mark gives way to the one moved over,
        // but stays when the old entry had none.
        if (mark) {
            std::free(renamed->extra);
            renamed->extra = mark;
        }
        return renamed;
    }
    default:
        return nullptr;
    }
}

AddressListEntry *LookupNickAddress(const char *nick, char *out)
{
    if (!nick || !out) return nullptr;
    out[0] = 0;
    StringListNode *entry = AddressListOp(nick, nullptr, ADDRESS_FIND, nullptr);
    if (entry) CopyText(out, kLineBuffer, entry->text);
    return entry;
}

int SearchAddressList(const char *mask, int (*isMember)(const char *nick, void *context), void *context, int n,
                      const char *property, char *out, size_t size)
{
    if (!out || !size) return 0;
    out[0] = 0;
    char pattern[kValueBuffer];
    CopyText(pattern, mask);
    int everything = std::strcmp(pattern, "*") == 0;
    // "bob" becomes "bob!*@*", while "*.net" is used as it stands.
    if (!everything && !std::strpbrk(pattern, "!@.")) AppendText(pattern, "!*@*");
    int count = 0;
    for (StringListNode *list : AddressLists)
        for (StringListNode *entry = list; entry; entry = entry->next) {
            if (!everything && !WildcardMatch(pattern, entry->text, 0)) continue;
            if (isMember) {
                char nick[kLineBuffer];
                CopyText(nick, entry->text);
                char *bang = std::strchr(nick, '!');
                if (bang) *bang = 0;
                if (!isMember(nick, context)) continue;
            }
            count++;
            if (n > 0 && count == n) {
                CopyProperty(entry, property, out, size);
                return out[0] != 0;
            }
        }
    if (n > 0) return 0;
    FormatText(out, size, "%d", count);
    return 1;
}
