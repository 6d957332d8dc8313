// String lists (see string_list.h). Appending is constant time through the
// head's back link; the sorted insert is a linear walk with a one-byte key
// test before the full comparison. Needs no window system.
#include "foundation/string_list.h"

#include <cassert>
#include <cctype>
#include <cstdlib>
#include <cstring>

// Keeps doubly linked lists in which the head's back link names the tail, so the end is reached
// without a walk. Nodes are built detached and linked only once both allocations have succeeded,
// so a failure leaves the list as it was. The remove, splice and move operations relink the
// neighbours and correct the head's back link when the last node changes. Since the first node may
// change too, the caller continues with the returned head.
ListAllocFunction ListAllocator = calloc;

namespace {

inline unsigned char FoldUpper(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// A zero-filled node with its own copy of the first kMaxNodeText characters
// of text; null when memory ran out.
StringListNode *NewNode(const char *text, int32_t value)
{
    if (!text) text = "";
    size_t length = strnlen(text, kMaxNodeText);
    StringListNode *node = static_cast<StringListNode *>(ListAllocator(1, sizeof(StringListNode)));
    if (!node) return nullptr;
    // The zero fill supplies the terminator, because the copy below moves only the characters. A
    // text of 1200 characters keeps 949 of them in a block of 959 bytes.
    node->text = static_cast<char *>(ListAllocator(length + 10, 1));
    if (!node->text) {
        free(node);
        return nullptr;
    }
    memcpy(node->text, text, length);
    node->value = value;
    return node;
}

// The sort key of a sorted insert: the first byte, lower-cased in mode 1.
int SortKey(const char *text, int mode)
{
    // The unsigned cast keeps bytes of 128 and above positive, as tolower requires, and places
    // them after ASCII.
    int c = text ? static_cast<unsigned char>(text[0]) : 0;
    return mode == 1 ? tolower(c) : c;
}

void AppendNode(StringListNode *&head, StringListNode *node)
{
    node->next = nullptr;
    if (!head) {
        // A lone node is its own tail, so the next append finds it through head->prev without a
        // special case.
        node->prev = node;
        head = node;
        return;
    }
    StringListNode *tail = head->prev;
    tail->next = node;
    node->prev = tail;
    head->prev = node;
}

void InsertBefore(StringListNode *&head, StringListNode *position, StringListNode *node)
{
    node->next = position;
    // Read before position->prev is overwritten. When position is the head this value is the tail,
    // which is just what the new head must carry.
    node->prev = position->prev;
    if (position == head)
        head = node;
    else
        position->prev->next = node;
    position->prev = node;
}

void LinkNode(StringListNode *&head, StringListNode *node, int mode)
{
    if (head && mode != 0) {
        // The walk relies on a list already sorted in the same mode. In mode 1, adding "banana" to
        // "apple", "Cherry" gives key 98: it passes 97 and stops before 99. Keys are compared
        // first, so '_' (95) goes before the letters here, although CompareListText alone puts it
        // after them.
        int key = SortKey(node->text, mode);
        for (StringListNode *p = head; p; p = p->next) {
            int pk = SortKey(p->text, mode);
            if (pk > key || (pk == key && CompareListText(node->text, p->text) < 0)) {
                InsertBefore(head, p, node);
                return;
            }
        }
    }
    AppendNode(head, node);
}

#ifndef NDEBUG
bool ListHolds(const StringListNode *head, const StringListNode *node)
{
    for (; head; head = head->next)
        if (head == node) return true;
    return false;
}
#endif

inline void Report(bool *failed, bool value)
{
    if (failed) *failed = value;
}

} // namespace

char *CutNodeText(char *text)
{
    // The scan stops one character past the limit, so an overlong text is not measured in full and
    // one of exactly 949 characters stays untouched.
    if (text && strnlen(text, kMaxNodeText + 1) > static_cast<size_t>(kMaxNodeText))
        text[kMaxNodeText] = 0;
    return text;
}

int CompareListText(const char *a, const char *b)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(a ? a : "");
    const unsigned char *q = reinterpret_cast<const unsigned char *>(b ? b : "");
    for (;; ++p, ++q) {
        // A text that is the start of the other sorts first: "ab" against "ABC" is equal twice,
        // then gives 0 - 67 = -67.
        int d = FoldUpper(*p) - FoldUpper(*q);
        if (d || !*p) return d;
    }
}

StringListNode *ListAddNode(StringListNode *&head, const char *text, int mode, int32_t value)
{
    StringListNode *node = NewNode(text, value);
    if (node) LinkNode(head, node, mode);
    return node;
}

StringListNode *ListAdd(StringListNode *head, const char *text, int mode, int32_t value, bool *failed)
{
    // ListAddNode changes this function's own copy of head, so the return below hands out the new
    // head, or the old one after a failure.
    Report(failed, ListAddNode(head, text, mode, value) == nullptr);
    return head;
}

StringListNode *ListAdd(StringListNode *head, char *text, int mode, int32_t value, bool *failed)
{
    // The cast selects the const overload; without it this function would call itself without end.
    return ListAdd(head, const_cast<const char *>(CutNodeText(text)), mode, value, failed);
}

StringListNode *ListPushFront(StringListNode *head, const char *text, int removeDuplicate,
                              int32_t value, bool *failed)
{
    StringListNode *node = NewNode(text, value);
    Report(failed, node == nullptr);
    if (!node) return head;
    if (!head) {
        node->prev = node;
        return node;
    }
    node->next = head;
    node->prev = head->prev;
    head->prev = node;
    head = node;
    if (removeDuplicate) {
        // The search starts behind the new node, which would otherwise match itself. It must stop
        // after the removal, because p is then freed.
        for (StringListNode *p = node->next; p; p = p->next) {
            if (p->text && CompareListText(p->text, node->text) == 0) {
                head = ListRemoveNode(head, p);
                break;
            }
        }
    }
    return head;
}

StringListNode *ListPushFront(StringListNode *head, char *text, int removeDuplicate,
                              int32_t value, bool *failed)
{
    return ListPushFront(head, const_cast<const char *>(CutNodeText(text)), removeDuplicate,
                         value, failed);
}

void FreeListNode(StringListNode *node)
{
    if (!node) return;
    free(node->text);
    free(node->extra);
    free(node);
}

StringListNode *ListRemoveHead(StringListNode *head)
{
    if (!head) return nullptr;
    StringListNode *second = head->next;
    // The second node inherits the tail link. In a list of two that link already points to the
    // second node, which so becomes its own tail.
    if (second) second->prev = head->prev;
    FreeListNode(head);
    return second;
}

StringListNode *ListRemoveTail(StringListNode *head)
{
    if (!head || !head->prev) return head;
    if (!head->next) {
        FreeListNode(head);
        return nullptr;
    }
    StringListNode *tail = head->prev;
    StringListNode *last = tail->prev;
    // In a list of two, last is the head itself, so the lines here leave it pointing back at
    // itself as a lone node must.
    last->next = nullptr;
    head->prev = last;
    FreeListNode(tail);
    return head;
}

StringListNode *ListRemoveNode(StringListNode *head, StringListNode *node)
{
    if (!head) return nullptr;
    if (!node) return head;
    assert(ListHolds(head, node));
    if (node == head) return ListRemoveHead(head);
    // The tail has no follower to relink; the head's back link moves to its predecessor instead.
    if (node == head->prev) {
        node->prev->next = nullptr;
        head->prev = node->prev;
    } else {
        node->prev->next = node->next;
        node->next->prev = node->prev;
    }
    FreeListNode(node);
    return head;
}

StringListNode *ListSplice(StringListNode *head, StringListNode *position, StringListNode *second)
{
    if (!second) return head;
    if (!head) return second;
    // Saved first, because each branch overwrites second->prev, the only direct way to the end of
    // the second list. Afterwards its nodes belong to the joined list and must not be freed
    // separately.
    StringListNode *secondTail = second->prev;
    if (!position) {
        StringListNode *tail = head->prev;
        tail->next = second;
        second->prev = tail;
        head->prev = secondTail;
        return head;
    }
    if (position == head) {
        second->prev = head->prev;
        secondTail->next = head;
        // The old head becomes an inner node, so its back link changes from the tail to its real
        // predecessor.
        head->prev = secondTail;
        return second;
    }
    StringListNode *before = position->prev;
    before->next = second;
    second->prev = before;
    secondTail->next = position;
    position->prev = secondTail;
    return head;
}

namespace {

// Takes a node that is neither the head nor alone out of its list.
void UnlinkInner(StringListNode *head, StringListNode *node)
{
    if (node == head->prev) {
        node->prev->next = nullptr;
        head->prev = node->prev;
    } else {
        node->prev->next = node->next;
        node->next->prev = node->prev;
    }
}

StringListNode *LoneNode(StringListNode *node)
{
    // Clears links left over from an earlier list, so that the node alone meets the list
    // invariants.
    node->next = nullptr;
    node->prev = node;
    return node;
}

} // namespace

StringListNode *ListMoveToFront(StringListNode *head, StringListNode *node)
{
    if (!node || node == head) return head;
    if (!head) return LoneNode(node);
    UnlinkInner(head, node);
    node->next = head;
    // Read after the unlinking, which has already corrected head->prev if node was the tail.
    node->prev = head->prev;
    head->prev = node;
    return node;
}

StringListNode *ListMoveToEnd(StringListNode *head, StringListNode *node)
{
    if (!node) return head;
    if (!head) return LoneNode(node);
    if (node == head->prev) return head;
    StringListNode *tail = head->prev;
    if (node == head) {
        // Not null, since a lone head is also the tail and has returned above. The new head's back
        // link still names the moved node, and the last assignment to head->prev sets it to the
        // new tail.
        head = node->next;
    } else {
        UnlinkInner(head, node);
    }
    tail->next = node;
    node->prev = tail;
    node->next = nullptr;
    head->prev = node;
    return head;
}

int ListCount(const StringListNode *head)
{
    int n = 0;
    for (; head; head = head->next) ++n;
    return n;
}

void ListFree(StringListNode *head)
{
    while (head) {
        // The link is read before the node holding it is freed.
        StringListNode *next = head->next;
        FreeListNode(head);
        head = next;
    }
}
