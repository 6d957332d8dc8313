// String lists: the doubly linked lists of short texts that hold nearly every
// collection of the program (server and address lists, queues, script lines,
// histories, window text lines). A list is the pointer to its first node (the
// head); the empty list is null. Invariants every operation keeps: the head's
// `prev` is the last node (the tail), the tail's `next` is null, and every
// other node's follower points back at it. Operations that can change the
// first node return the new head; callers store it in place of the old one.
//
// Running out of memory: the add operations then add nothing and return the
// head they were given, unchanged, so a caller that stores the result never
// loses its list. Callers that must know pass `failed`, which is set to true
// on failure and to false on success.
#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/text_limits.h"

struct StringListNode {
    char *text;            // own copy, at most kMaxNodeText characters (length + 10 zero bytes)
    void *extra;           // optional block owned by the node (malloc'd), freed with it
    int32_t words1[5];     // owner-defined; 0 after every add
    int32_t value;         // the value given to the add operation
    int32_t words2[5];     // owner-defined; 0 after every add
    StringListNode *next;  // the following node, null at the tail
    StringListNode *prev;  // the preceding node; the head's points at the tail
};

// Cuts a text longer than kMaxNodeText characters in place (a terminator at
// position 949) and returns it. The add operations do this to the caller's
// buffer when given a writable text.
char *CutNodeText(char *text);

// The case-insensitive order of string lists: ASCII letters fold to upper
// case and bytes compare as unsigned values, so '_' and the other characters
// between 'Z' and 'a' sort after the letters, bytes of 128 and above after
// all ASCII. Null compares as the empty text. Negative when a sorts first.
int CompareListText(const char *a, const char *b);

// Adds a node holding text and value; words1, words2 and extra are 0.
// Mode 0 appends at the tail. Any other mode inserts sorted: the key is the
// first byte (lower-cased in mode 1, raw otherwise); among equal keys the new
// text goes before the first node it is below by CompareListText, so equal
// texts go after those already present. Returns the new head.
// The char* form also cuts the caller's own text at 949 characters; the
// const form leaves the caller's text alone and stores its first 949.
StringListNode *ListAdd(StringListNode *head, char *text, int mode, int32_t value,
                        bool *failed = nullptr);
StringListNode *ListAdd(StringListNode *head, const char *text, int mode, int32_t value,
                        bool *failed = nullptr);

// As ListAdd, but updates `head` in place and returns the new node (null when
// memory ran out; the list is then unchanged). The text is not changed.
StringListNode *ListAddNode(StringListNode *&head, const char *text, int mode, int32_t value);

// Puts a new node with text and value in front and returns it as the head.
// With removeDuplicate, the first later node whose text equals the new text
// case-insensitively is removed (only that one). Used by most-recent-first
// lists. Text cutting as ListAdd.
StringListNode *ListPushFront(StringListNode *head, char *text, int removeDuplicate,
                              int32_t value, bool *failed = nullptr);
StringListNode *ListPushFront(StringListNode *head, const char *text, int removeDuplicate,
                              int32_t value, bool *failed = nullptr);

// Frees the head; returns the old second node (null when one node or none).
StringListNode *ListRemoveHead(StringListNode *head);
// Frees the tail; returns the head (null when one node or none). A head whose
// `prev` is null (a hand-built node) is returned unchanged.
StringListNode *ListRemoveTail(StringListNode *head);
// Unlinks and frees node, which must belong to the list; returns the new head.
StringListNode *ListRemoveNode(StringListNode *head, StringListNode *node);
// Inserts the whole list `second` before `position` (at the end when position
// is null, in front when it is the head). No node is copied or freed.
StringListNode *ListSplice(StringListNode *head, StringListNode *position, StringListNode *second);
// Moves node (of the list, or a lone node when the list is empty) to the
// front; returns it as the head.
StringListNode *ListMoveToFront(StringListNode *head, StringListNode *node);
// Moves node (of the list, or a lone node when the list is empty) to the end;
// returns the new head.
StringListNode *ListMoveToEnd(StringListNode *head, StringListNode *node);
// Number of nodes, 0 for null.
int ListCount(const StringListNode *head);
// Frees every node with its text and extra block.
void ListFree(StringListNode *head);
// Frees one node that is not (or no longer) linked into a list.
void FreeListNode(StringListNode *node);

// The allocator of nodes and node texts, calloc-compatible and freed with
// free(). Tests replace it to simulate exhausted memory.
using ListAllocFunction = void *(*)(size_t count, size_t size);
extern ListAllocFunction ListAllocator;
