// The member list of a channel window: the member nodes with their hash
// index and the list-box rows in the same order, the per-channel side and
// width of the list, the options dialog's result and the splitter drag.
//
// Finding where a member goes is a binary search over an order index kept
// beside each channel's list (the nodes in list order), so a NAMES burst of
// thousands of members stays fast; the index is checked against the list at
// every use and rebuilt when the list was changed elsewhere.
#include "frame/member_list.h"

#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dialogs/dialogs_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/error_sound.h"
#include "foundation/hash_table.h"
#include "foundation/option_vectors.h"
#include "foundation/program_paths.h"
#include "foundation/resource_ids.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "frame/frame_standins.h"
#include "frame/frame_window.h"
#include "frame/timer_ids.h"
#include "frame/window_create.h"
#include "frame/window_keys.h"
#include "frame/window_list.h"
#include "irc/prefix_tables.h"

int MemberRenameFlags = 0;
int RenamedMemberColour = 99;
int RenamedMemberColourFixed = -1;

namespace {

constexpr int kDefaultColour = 99;

int LowerAscii(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
// The upper-case fold of a character that LowerAscii gave (the order of
// CompareListText).
int UpperFromLower(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

bool IsChannelRecord(const WindowRecord *r) { return r && r->type == WT_CHANNEL && IsWindowRecordAlive(r); }

// ---- the order index ----

// The member nodes of one channel in list order, kept in step with the list
// by every change made here. Taken as valid while its first and last entries
// are the list's head and tail (the list is changed nowhere else, except
// emptied, which this notices).
struct MemberOrder {
    const WindowRecord *record;
    std::vector<StringListNode *> nodes;
};
std::vector<MemberOrder> MemberOrders;

bool OrderMatches(const MemberOrder &o, const StringListNode *head)
{
    if (o.nodes.empty()) return head == nullptr;
    return head && o.nodes.front() == head && o.nodes.back() == head->prev;
}

// The index of the record's list, rebuilt when it does not match the list
// (the list was emptied or refilled elsewhere, or the record is new at the
// address of a freed one). Entries of records that are gone are dropped.
MemberOrder &OrderOf(WindowRecord *r)
{
    for (MemberOrder &o : MemberOrders) {
        if (o.record != r) continue;
        if (!OrderMatches(o, r->memberList)) {
            o.nodes.clear();
            for (StringListNode *n = r->memberList; n; n = n->next) o.nodes.push_back(n);
        }
        return o;
    }
    MemberOrders.erase(std::remove_if(MemberOrders.begin(), MemberOrders.end(),
                                      [](const MemberOrder &o) { return !IsWindowRecordAlive(o.record); }),
                       MemberOrders.end());
    MemberOrders.push_back(MemberOrder{r, {}});
    MemberOrder &o = MemberOrders.back();
    for (StringListNode *n = r->memberList; n; n = n->next) o.nodes.push_back(n);
    return o;
}

void ForgetOrder(const WindowRecord *r)
{
    MemberOrders.erase(std::remove_if(MemberOrders.begin(), MemberOrders.end(),
                                      [r](const MemberOrder &o) { return o.record == r; }),
                       MemberOrders.end());
}

// ---- ranks ----

// The rank bit of mode bits: the bit of the first (highest) member prefix in
// the prefix table that the bits contain, with its symbol; 1 and no symbol
// when they hold none.
int32_t RankBit(int32_t bits, char *symbol)
{
    for (int i = 0; i < kPrefixTableText && PrefixTables.symbols[i]; i++) {
        if (PrefixTables.modeBits[i] && (bits & PrefixTables.modeBits[i])) {
            if (symbol) *symbol = PrefixTables.symbols[i];
            return PrefixTables.modeBits[i];
        }
    }
    if (symbol) *symbol = 0;
    return 1;
}

// Whether a new member of that rank bit and nick goes after member m: m
// ranks higher (its bits reach twice the rank bit), or has the same rank and
// a name that sorts before or equal to the nick. Over a list in rank and
// name order this holds for a first stretch of members and then no more.
bool GoesAfter(const StringListNode *m, uint32_t rank, const char *nick)
{
    uint32_t bits = (uint32_t)m->value;
    if (rank <= 0x7FFFFFFFu && bits >= 2 * rank) return true;
    if (!(bits & rank)) return false;
    // The first characters decide most comparisons: the member's is kept in
    // its node (lower-cased, from which the upper-case fold follows).
    int a = UpperFromLower(m->words1[kMemberFirstCharWord]);
    int b = UpperFromLower(LowerAscii((unsigned char)nick[0]));
    if (a != b) return a < b;
    return CompareListText(m->text, nick) <= 0;
}

// ---- finding members ----

// The member node of nick and its index in the list (and the list box), or
// null. Through the hash table when there is one (a node found there but not
// in the list counts as not found), else by scanning the list.
StringListNode *FindMember(WindowRecord *r, const char *nick, int *index)
{
    *index = -1;
    if (r->memberHash.count) {
        StringListNode *node = (StringListNode *)HashTableFind(nick, nullptr, &r->memberHash);
        if (!node) return nullptr;
        MemberOrder &o = OrderOf(r);
        // Binary search by the node's own place, then a plain scan when the
        // order was disturbed (for example by a change of the prefix table).
        char symbol;
        uint32_t rank = (uint32_t)RankBit(node->value, &symbol);
        auto at = std::partition_point(o.nodes.begin(), o.nodes.end(), [&](const StringListNode *m) {
            return m != node && GoesAfter(m, rank, node->text);
        });
        if (at != o.nodes.end() && *at == node) {
            *index = (int)(at - o.nodes.begin());
            return node;
        }
        auto it = std::find(o.nodes.begin(), o.nodes.end(), node);
        if (it == o.nodes.end()) return nullptr;
        *index = (int)(it - o.nodes.begin());
        return node;
    }
    int first = LowerAscii((unsigned char)nick[0]);
    int i = 0;
    for (StringListNode *n = r->memberList; n; n = n->next, i++) {
        if (n->words1[kMemberFirstCharWord] == first && CompareListText(n->text, nick) == 0) {
            *index = i;
            return n;
        }
    }
    return nullptr;
}

// ---- keeping the list box steady ----

// Switching a shown list box's redraw on again, and moving its top row,
// each cost a redraw of its frame and scroll bar, which is slow under some
// window systems; a NAMES burst makes thousands of changes in a row. So at
// the first change a shown list box's redraw goes off, and the top and caret
// indices that the changes keep steady are only noted; when the program
// next waits for messages (a zero-delay timer of the list box) or on
// RedrawMemberList, the redraw goes on again, the top and caret are set
// once and the list is redrawn once. A list box that is not shown is
// changed at once and its redraw left alone: switching it on would show it.
struct HeldList {
    HWND list;
    int top, caret; // the indices the view is to get
    int page;       // rows that fit the list box, at least 1
};
std::vector<HeldList> HeldLists;

HeldList *FindHeld(HWND list)
{
    for (HeldList &h : HeldLists)
        if (h.list == list) return &h;
    return nullptr;
}

// Rows that fit the list box: its client height / item height.
int PageRows(HWND list)
{
    int itemHeight = (int)SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    RECT client;
    GetClientRect(list, &client);
    return itemHeight > 0 ? client.bottom / itemHeight : 0;
}

// Sets the top index, then the caret when it lies at or after the top and
// within the rows that fit from it.
void ApplyView(HWND list, int top, int caret)
{
    int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
    if (top >= count) top = count > 0 ? count - 1 : 0;
    if (top < 0) top = 0;
    if (SendMessageA(list, LB_GETTOPINDEX, 0, 0) != top) SendMessageA(list, LB_SETTOPINDEX, top, 0);
    top = (int)SendMessageA(list, LB_GETTOPINDEX, 0, 0);
    int rows = PageRows(list);
    if (caret >= 0 && caret >= top && caret <= top + rows && caret < count &&
        SendMessageA(list, LB_GETCARETINDEX, 0, 0) != caret)
        SendMessageA(list, LB_SETCARETINDEX, caret, FALSE);
}

void RedrawListNow(HWND list)
{
    HeldList *held = FindHeld(list);
    if (!held) return;
    HeldList view = *held;
    HeldLists.erase(HeldLists.begin() + (held - HeldLists.data()));
    if (!IsWindow(list)) return;
    KillTimer(list, kTimerMemberListRedraw);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    ApplyView(list, view.top, view.caret);
    // A list hidden meanwhile (no member list) stays hidden.
    const WindowRecord *owner = FindWindowRecord(GetParent(list));
    if (owner && owner->sideList == list && owner->sideListPosition == MEMBER_LIST_NONE)
        ShowWindow(list, SW_HIDE);
    InvalidateRect(list, nullptr, TRUE);
}

void CALLBACK ListRedrawTimer(HWND list, UINT, UINT_PTR, DWORD) { RedrawListNow(list); }

// Holds the redraw of a shown list box; null when it is not shown (or no
// timer could be had): it is then changed at once.
HeldList *HoldListRedraw(HWND list, int top, int caret)
{
    if (!(GetWindowLongA(list, GWL_STYLE) & WS_VISIBLE)) return nullptr;
    // Entries of list boxes that are gone (their timers went with them).
    HeldLists.erase(std::remove_if(HeldLists.begin(), HeldLists.end(), [](const HeldList &h) { return !IsWindow(h.list); }),
                    HeldLists.end());
    if (!SetTimer(list, kTimerMemberListRedraw, USER_TIMER_MINIMUM, ListRedrawTimer)) return nullptr;
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    int page = PageRows(list);
    HeldLists.push_back(HeldList{list, top, caret, page > 0 ? page : 1});
    return &HeldLists.back();
}

struct ListView {
    HWND list;
    int top, caret;
    bool held;
    int rows; // the rows the list box has after the change
};

// Steps 1 and 2: end a drag inside the list box, take its top and caret
// indices and hold its redraw.
ListView BeginRowChange(WindowRecord *r)
{
    ListView v = {r->sideList, 0, -1, false, 0};
    if (!v.list) return v;
    if (AppActiveWindow && ActiveChild == r->window && r->memberListActive &&
        ((GetKeyState(VK_LBUTTON) & 0x8000) || (GetKeyState(VK_RBUTTON) & 0x8000))) {
        POINT cursor;
        GetCursorPos(&cursor);
        ScreenToClient(v.list, &cursor);
        SendMessageA(v.list, WM_LBUTTONUP, 0, MAKELPARAM(1, cursor.y));
    }
    if (HeldList *held = FindHeld(v.list)) {
        v.top = held->top;
        v.caret = held->caret;
        v.held = true;
        return v;
    }
    v.top = (int)SendMessageA(v.list, LB_GETTOPINDEX, 0, 0);
    v.caret = (int)SendMessageA(v.list, LB_GETCARETINDEX, 0, 0);
    v.held = HoldListRedraw(v.list, v.top, v.caret) != nullptr;
    return v;
}

void RowDeleted(ListView &v, int i)
{
    if (v.top >= i && v.top > 0) v.top--;
    if (v.caret >= i && v.caret > 0) v.caret--;
}

void RowInserted(ListView &v, int i)
{
    if (v.top >= i) v.top++;
    if (v.caret >= i) v.caret++;
}

// Steps 4 and 5: restore the top index and the caret (see ApplyView); for
// a held list they are noted and set when its redraw goes on again.
void EndRowChange(const ListView &v)
{
    if (!v.list) return;
    if (v.held) {
        if (HeldList *held = FindHeld(v.list)) {
            // As the list box would take it: no further down than a full
            // page from the end.
            int top = v.top > v.rows - held->page ? v.rows - held->page : v.top;
            held->top = top < 0 ? 0 : top;
            held->caret = v.caret;
            return;
        }
    }
    ApplyView(v.list, v.top, v.caret);
}

// ---- removing and adding ----

// What a member's row carries over when it is removed and added again.
struct RowCarry {
    bool active;
    bool selected;
    int colour;      // 0-15 or 99
    int colourFixed; // the colour-fixed flag
    bool keepColour; // a rename: the colour stays even when the rules gave it
};

// Removes the member at index from the rows, the list, its index and the
// hash table. carry (when given) receives the row's selection and colour.
void RemoveMember(WindowRecord *r, StringListNode *node, int index, ListView &view, RowCarry *carry)
{
    if (carry) {
        carry->active = true;
        carry->selected = false;
        carry->colour = kDefaultColour;
        carry->colourFixed = node->words2[kMemberColourFixedWord];
    }
    if (view.list) {
        if (carry) {
            carry->selected = SendMessageA(view.list, LB_GETSEL, index, 0) > 0;
            LRESULT data = SendMessageA(view.list, LB_GETITEMDATA, index, 0);
            carry->colour = data != LB_ERR && data >= 0 && data <= 15 ? (int)data : kDefaultColour;
        }
        SendMessageA(view.list, LB_DELETESTRING, index, 0);
        RowDeleted(view, index);
    }
    MemberOrder &o = OrderOf(r);
    if (index >= 0 && index < (int)o.nodes.size() && o.nodes[index] == node) o.nodes.erase(o.nodes.begin() + index);
    // The node's text is the hash key: the entry goes before the node.
    if (r->memberHash.count && HashTableFind(node->text, nullptr, &r->memberHash) == node)
        HashTableRemove(node->text, &r->memberHash);
    r->memberList = ListRemoveNode(r->memberList, node);
    if (!OrderMatches(o, r->memberList)) ForgetOrder(r);
}

// The rename bookkeeping of a removal (operation 0 with the rename flag).
void RecordRename(const RowCarry &carry)
{
    MemberRenameFlags = (MemberRenameFlags & ~(kMemberWasSelected | kMemberWasNotSelected)) |
                        (carry.selected ? kMemberWasSelected : kMemberWasNotSelected);
    RenamedMemberColour = carry.colour;
    RenamedMemberColourFixed = carry.colourFixed;
}

// Takes the remembered attributes of nick (colour, colour-fixed flag) out of
// the record's list; false when there are none.
bool TakeRememberedAttributes(WindowRecord *r, const char *nick, int *colour, int *fixed)
{
    int first = LowerAscii((unsigned char)nick[0]);
    for (StringListNode *n = r->rememberedMembers; n; n = n->next) {
        if (!n->text || LowerAscii((unsigned char)n->text[0]) != first || CompareListText(n->text, nick) != 0)
            continue;
        *colour = n->words1[kRememberedColourWord];
        *fixed = n->words2[0];
        r->rememberedMembers = ListRemoveNode(r->rememberedMembers, n);
        return true;
    }
    return false;
}

// A member node of nick with the bits (not yet in any list), or null.
StringListNode *NewMemberNode(const char *nick, int32_t bits)
{
    bool failed = false;
    StringListNode *node = ListAdd((StringListNode *)nullptr, nick, 0, bits, &failed);
    if (failed || !node) return nullptr;
    node->words1[kMemberFirstCharWord] = LowerAscii((unsigned char)nick[0]);
    return node;
}

// Adds a member with the bits at its place by rank and name, with its row.
// carry holds what a removed row of the same member hands on (rename or a
// change of modes). made, when given, is the member's node, already entered
// in the hash table. Returns 0 when memory ran out (the member is then in
// neither the list nor the list box).
int AddMember(WindowRecord *r, const char *nick, int32_t bits, ListView &view, const RowCarry &carry,
              StringListNode *made = nullptr)
{
    char symbol;
    uint32_t rank = (uint32_t)RankBit(bits, &symbol);
    MemberOrder &o = OrderOf(r);
    auto at = std::partition_point(o.nodes.begin(), o.nodes.end(),
                                   [&](const StringListNode *m) { return GoesAfter(m, rank, nick); });
    int index = (int)(at - o.nodes.begin());
    StringListNode *before = at != o.nodes.end() ? *at : nullptr;

    int rememberedColour = kDefaultColour, fixed = 0;
    TakeRememberedAttributes(r, nick, &rememberedColour, &fixed);
    if (carry.active) {
        fixed = carry.colourFixed;
        rememberedColour = carry.colour;
    }
    bool keepColour = fixed || (carry.active && carry.keepColour);

    StringListNode *node = made;
    if (!node) {
        node = NewMemberNode(nick, bits);
        if (!node) return 0;
        if (r->memberHash.count && !HashTableSet(node->text, node, 0, &r->memberHash)) {
            FreeListNode(node);
            return 0;
        }
    }
    node->words2[kMemberColourFixedWord] = fixed;
    r->memberList = ListSplice(r->memberList, before, node);
    o.nodes.insert(o.nodes.begin() + index, node);

    if (view.list) {
        char row[kMaxMemberNick + 2];
        char prefix[2] = {symbol, 0};
        CopyText(row, prefix);
        AppendText(row, nick);
        // The rows and the members are in step: the row goes at the
        // member's index, or at the end with it.
        int rowIndex = before ? index : -1;
        LRESULT inserted = SendMessageA(view.list, LB_INSERTSTRING, rowIndex, (LPARAM)row);
        if (inserted == LB_ERR || inserted == LB_ERRSPACE) {
            // The list box is full: keep list and rows in step.
            o.nodes.erase(o.nodes.begin() + index);
            if (r->memberHash.count) HashTableRemove(node->text, &r->memberHash);
            r->memberList = ListRemoveNode(r->memberList, node);
            return 0;
        }
        int colour;
        if (keepColour) colour = rememberedColour;
        else {
            colour = -1;
            MatchNickColourRule(r->window, nick, bits, &colour, nullptr, 2);
            if (colour < 0 || colour > 15) colour = kDefaultColour;
        }
        if (colour < 0 || colour > 15) colour = kDefaultColour;
        SendMessageA(view.list, LB_SETITEMDATA, inserted, colour);
        if (carry.active && carry.selected) SendMessageA(view.list, LB_SETSEL, TRUE, inserted);
        RowInserted(view, (int)inserted);
    }
    return 1;
}

} // namespace

namespace {

// What the rename bookkeeping hands to the re-added member, when a removal
// recorded it.
RowCarry RenameCarry()
{
    RowCarry carry = {};
    if ((MemberRenameFlags & kMemberRenaming) && (MemberRenameFlags & (kMemberWasSelected | kMemberWasNotSelected))) {
        carry.active = true;
        carry.selected = (MemberRenameFlags & kMemberWasSelected) != 0;
        carry.colour = RenamedMemberColour;
        carry.colourFixed = RenamedMemberColourFixed >= 0 ? RenamedMemberColourFixed : 0;
        carry.keepColour = true;
    }
    return carry;
}

void EndRename()
{
    MemberRenameFlags = 0;
    RenamedMemberColour = kDefaultColour;
    RenamedMemberColourFixed = -1;
}

// Adding with a positive value usually meets a new member (a NAMES burst):
// its node goes into the hash table at once, so the table is walked once.
// 1 when the member was new and is added (*result its bits, 0 when memory
// ran out); 0 when it already exists (nothing changed).
int AddNewMember(const char *nick, WindowRecord *record, int32_t value, int32_t *result)
{
    *result = 0;
    StringListNode *made = NewMemberNode(nick, value);
    if (!made) return 1;
    void *previous = HashTableSet(made->text, made, 0, &record->memberHash);
    if (previous != made) {
        // Out of memory, or the nick has an entry: put that back.
        if (previous) HashTableSet(made->text, previous, 0, &record->memberHash);
        FreeListNode(made);
        return previous ? 0 : 1;
    }
    ListView view = BeginRowChange(record);
    RowCarry carry = RenameCarry();
    int added = AddMember(record, made->text, value, view, carry, made);
    if (carry.active) EndRename();
    view.rows = (int)OrderOf(record).nodes.size();
    EndRowChange(view);
    *result = added ? value : 0;
    return 1;
}

} // namespace

int32_t UpdateChannelMember(const char *nick, WindowRecord *record, int operation, int32_t value)
{
    if (!nick || !nick[0] || strlen(nick) > (size_t)kMaxMemberNick) return 0;
    if (!IsChannelRecord(record)) return 0;
    if (operation == MEMBER_CHANGE && value > 0 && record->memberHash.count) {
        int32_t result;
        if (AddNewMember(nick, record, value, &result)) return result;
    }
    int index;
    StringListNode *node = FindMember(record, nick, &index);

    switch (operation) {
    case MEMBER_REMOVE: {
        if (!node) return 0;
        int32_t old = node->value;
        ListView view = BeginRowChange(record);
        RowCarry carry = {};
        bool renaming = (MemberRenameFlags & kMemberRenaming) != 0;
        RemoveMember(record, node, index, view, renaming ? &carry : nullptr);
        if (renaming) RecordRename(carry);
        view.rows = (int)OrderOf(record).nodes.size();
        EndRowChange(view);
        return old;
    }
    case MEMBER_CHANGE: {
        if (value == 0) return node ? node->value : 0;
        uint32_t old = node ? (uint32_t)node->value : 0;
        uint32_t bits;
        if (value > 0) {
            if (node && (old & (uint32_t)value) == (uint32_t)value) return (int32_t)old;
            bits = old | (uint32_t)value;
        } else {
            if (!node) return 0;
            uint32_t drop = 0u - (uint32_t)value;
            if (!(old & drop)) return (int32_t)old;
            bits = old & ~drop;
        }
        // An existing member keeps its nick as it was added (a change of
        // modes may name it in another case).
        char name[kMaxMemberNick + 1];
        CopyText(name, node ? node->text : nick);
        ListView view = BeginRowChange(record);
        RowCarry carry = RenameCarry();
        bool renaming = carry.active;
        if (node) {
            // A change of modes moves the member's row: its colour, the
            // colour-fixed flag and the selection go with it.
            RowCarry own = {};
            RemoveMember(record, node, index, view, &own);
            if (!carry.active) carry = own;
        }
        int added = AddMember(record, name, (int32_t)bits, view, carry);
        if (renaming) EndRename();
        view.rows = (int)OrderOf(record).nodes.size();
        EndRowChange(view);
        return added ? (int32_t)bits : 0;
    }
    case MEMBER_TEST:
        if (!node) return 0;
        if (value == 0) return node->value;
        return (node->value & value) ? value : 0;
    case MEMBER_SET_STATE:
        if (!node) return 0;
        node->words1[kMemberStateWord] = value;
        return node->value;
    default: return 0;
    }
}

void RedrawMemberList(WindowRecord *record)
{
    if (record && record->sideList) RedrawListNow(record->sideList);
}

void ClearChannelMembers(WindowRecord *record)
{
    if (!record) return;
    ListFree(record->memberList);
    ListFree(record->rememberedMembers);
    record->memberList = record->rememberedMembers = nullptr;
    if (record->memberHash.count) HashTableClear(&record->memberHash, 0);
    if (record->sideList) SendMessageA(record->sideList, LB_RESETCONTENT, 0, 0);
    ForgetOrder(record);
}

// ---- width and side ----

namespace {

// The record of a channel window, or null.
WindowRecord *ChannelOf(HWND window)
{
    WindowRecord *r = FindWindowRecord(window);
    return r && r->type == WT_CHANNEL ? r : nullptr;
}

// The channel's stored value ("word[,width]") in out; false when none.
bool ReadListValue(const WindowRecord *r, char *out, int size, char *key, int keySize)
{
    out[0] = 0;
    if (!EncodeWindowKey(r->name, key, keySize)) return false;
    return IniReadString(kSectionMemberLists, key, nullptr, out, size, SettingsPath) > 0 && out[0];
}

// The position of a stored value's word, -1 when the word is unknown.
int PositionOfValue(const char *value)
{
    char word[16];
    size_t n = strcspn(value, ",");
    while (n > 0 && value[n - 1] == ' ') n--;
    if (n >= sizeof word) return -1;
    memcpy(word, value, n);
    word[n] = 0;
    for (int i = 0; i < 3; i++)
        if (CompareListText(word, kMemberListPositionWords[i]) == 0) return i;
    return -1;
}

// The width part of a stored value; false when it has none.
bool WidthOfValue(const char *value, int *width)
{
    const char *comma = strchr(value, ',');
    if (!comma || !comma[1]) return false;
    *width = atoi(comma + 1);
    return true;
}

int DefaultListPosition()
{
    int p = OptionSetting(OPT_MEMBER_LIST_DEFAULT);
    return p >= 0 && p <= 2 ? p : 0;
}

bool ScrollBarVisible(const WindowRecord *r) { return r->scrollBar && IsWindowVisible(r->scrollBar); }

// The largest width the list may take: the client width less 2, less the
// scroll bar while it is visible.
int WidthLimit(const WindowRecord *r)
{
    RECT client;
    GetClientRect(r->window, &client);
    int limit = client.right - 2;
    if (ScrollBarVisible(r)) limit -= GetSystemMetrics(SM_CXVSCROLL);
    return limit;
}

void WriteListValue(const WindowRecord *r, int position, bool withWidth, int width)
{
    char key[kWindowKeyBuffer];
    if (!EncodeWindowKey(r->name, key, sizeof key)) return;
    char value[64];
    if (withWidth) FormatText(value, sizeof value, "%s,%d", kMemberListPositionWords[position], width);
    else CopyText(value, kMemberListPositionWords[position]);
    IniWriteString(kSectionMemberLists, key, value, SettingsPath);
}

// The two characters the sample text of the list width alternates.
constexpr char kSampleChars[2] = {'X', 'o'};

} // namespace

int GetChannelListWidth(HWND window)
{
    WindowRecord *r = ChannelOf(window);
    if (!r) return 0;
    char value[kValueBuffer], key[kWindowKeyBuffer];
    int width;
    if (!ReadListValue(r, value, sizeof value, key, sizeof key) || !WidthOfValue(value, &width)) return 0;
    int limit = WidthLimit(r);
    return width > limit ? limit : width;
}

int GetChannelListPosition(HWND window)
{
    WindowRecord *r = ChannelOf(window);
    if (!r) return DefaultListPosition();
    char value[kValueBuffer], key[kWindowKeyBuffer];
    if (!ReadListValue(r, value, sizeof value, key, sizeof key)) return DefaultListPosition();
    int p = PositionOfValue(value);
    return p >= 0 ? p : DefaultListPosition();
}

void SetMemberListWidth(WindowRecord *record, int mode)
{
    if (!record) return;
    if (record->type == WT_CHANNEL && mode == 1 && record->window) {
        int width = GetChannelListWidth(record->window);
        if (width == 0) {
            width = OptionSetting(OPT_MEMBER_LIST_WIDTH);
            int limit = WidthLimit(record);
            if (width > limit) width = limit;
        }
        if (width > 0) {
            record->sideListWidth = width;
            return;
        }
    }
    int chars = record->sideListChars > 0 ? record->sideListChars : 10;
    if (chars > 200) chars = 200;
    char sample[201];
    for (int i = 0; i < chars; i++) sample[i] = kSampleChars[i & 1];
    sample[chars] = 0;
    int textWidth = chars * record->charUnit;
    HDC dc = GetDC(record->window);
    if (dc) {
        HGDIOBJ old = record->font ? SelectObject(dc, record->font) : nullptr;
        SIZE size;
        if (GetTextExtentPoint32A(dc, sample, chars, &size)) textWidth = size.cx;
        if (old) SelectObject(dc, old);
        ReleaseDC(record->window, dc);
    }
    record->sideListWidth = textWidth + GetSystemMetrics(SM_CXVSCROLL) + 3;
}

void ApplyChannelListSettings(HWND window, int flags)
{
    WindowRecord *r = ChannelOf(window);
    if (!r) {
        PlayErrorSound(0);
        return;
    }
    if (flags <= 0) return;
    RedrawMemberList(r);
    char key[kWindowKeyBuffer], value[kValueBuffer];
    if (flags & kListOptionClearAll) IniWriteString(kSectionMemberLists, nullptr, nullptr, SettingsPath);
    bool stored = ReadListValue(r, value, sizeof value, key, sizeof key);
    int storedWidth = 0;
    bool hasWidth = stored && WidthOfValue(value, &storedWidth);
    if ((flags & kListOptionResetWidth) && stored) {
        // The stored value keeps only its word.
        value[strcspn(value, ",")] = 0;
        IniWriteString(kSectionMemberLists, key, value, SettingsPath);
        hasWidth = false;
    }
    int position = (flags & kListOptionRight) ? 0 : (flags & kListOptionLeft) ? 1 : (flags & kListOptionNone) ? 2 : -1;
    bool given = position >= 0;
    if (!given) {
        if (key[0]) IniWriteString(kSectionMemberLists, key, nullptr, SettingsPath);
        position = DefaultListPosition();
    }
    if (flags & kListOptionDefault) {
        OptionSetting(OPT_MEMBER_LIST_DEFAULT) = position;
        // The channel now follows the default, which is its own side.
        if (key[0]) IniWriteString(kSectionMemberLists, key, nullptr, SettingsPath);
    }
    r->sideListPosition = (unsigned char)position;
    if (r->sideList) {
        ShowWindow(r->sideList, position == 2 ? SW_HIDE : SW_SHOW);
        EnableWindow(r->sideList, position == 2 ? FALSE : TRUE);
    }
    if (flags & kListOptionResetWidth) SetMemberListWidth(r, 1);
    LayoutWindowControls(window, 99);
    if (flags & kListOptionDefault) OptionSetting(OPT_MEMBER_LIST_WIDTH) = r->sideListWidth;
    SaveOptionVectors();
    if (given && !(flags & (kListOptionClearAll | kListOptionDefault))) WriteListValue(r, position, hasWidth, storedWidth);
}

void EditChannelListSettings(HWND window)
{
    if (!ChannelOf(window)) {
        PlayErrorSound(0);
        return;
    }
    INT_PTR flags = RunModalDialog(window, IDD_MEMBER_LIST_OPTIONS, MemberListOptionsDialogProc);
    if (flags > 0) ApplyChannelListSettings(window, (int)flags);
}

// ---- the splitter ----

namespace {

HWND BarWindow = nullptr; // the window the drag bar is drawn in, 0 when none
RECT BarRect;             // the bar drawn, in whole-window coordinates
HCURSOR SplitterPreviousCursor = nullptr;
bool SplitterCursorShown = false;

// The list box's rectangle in the window's client coordinates.
RECT ListRectInClient(const WindowRecord *r)
{
    RECT rc;
    GetWindowRect(r->sideList, &rc);
    MapWindowPoints(nullptr, r->window, (POINT *)&rc, 2);
    return rc;
}

bool InHotZone(const WindowRecord *r, POINT point)
{
    RECT list = ListRectInClient(r);
    if (point.y < list.top || point.y > list.bottom) return false;
    if (r->sideListPosition == 0) return point.x >= list.left - 5 && point.x <= list.left + 5;
    return point.x >= list.right - 1 && point.x <= list.right + 1;
}

void ShowSplitterCursor(bool on)
{
    if (on && !SplitterCursorShown) {
        SplitterPreviousCursor = SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
        SplitterCursorShown = true;
    } else if (on) {
        SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
    } else if (SplitterCursorShown) {
        SetCursor(SplitterPreviousCursor);
        SplitterCursorShown = false;
    }
}

// The drag's message loop: takes the channel window's mouse and key
// messages until the button is released or a key pressed. Returns the
// number of moves; *x is the last mouse x in client coordinates.
int RunSplitterDrag(WindowRecord *r, POINT start, int *x)
{
    HWND window = r->window;
    int moves = 0;
    POINT last = start;
    for (;;) {
        MSG msg;
        bool got = PeekMessageA(&msg, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE) ||
                   PeekMessageA(&msg, window, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);
        if (!got) {
            // Nothing queued for the window: the drag also ends when the
            // button was let go where no message reached it.
            int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
            if (!(GetAsyncKeyState(button) & 0x8000)) break;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_MOUSE | QS_KEY);
            if (!IsWindow(window)) break;
            continue;
        }
        if (msg.message == WM_MOUSEMOVE) {
            last.x = GET_X_LPARAM(msg.lParam);
            last.y = GET_Y_LPARAM(msg.lParam);
            DrawSplitterBar(r, last, moves == 0 ? 0 : 1);
            moves++;
            continue;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN ||
            msg.message == WM_RBUTTONDOWN) {
            if (msg.message == WM_LBUTTONUP) last.x = GET_X_LPARAM(msg.lParam);
            break;
        }
    }
    DrawSplitterBar(r, last, 2);
    *x = last.x;
    return moves;
}

} // namespace

void DrawSplitterBar(WindowRecord *record, POINT point, int phase)
{
    if (!record || !record->window) return;
    HWND window = record->window;
    HDC dc = GetWindowDC(window);
    if (BarWindow == window && dc) DrawFocusRect(dc, &BarRect);
    BarWindow = nullptr;
    if (phase != 2 && dc && record->sideList) {
        RECT windowRect;
        GetWindowRect(window, &windowRect);
        POINT origin = {0, 0};
        ClientToScreen(window, &origin);
        int dx = origin.x - windowRect.left, dy = origin.y - windowRect.top;
        RECT list = ListRectInClient(record);
        BarRect.left = point.x + 3 + dx;
        BarRect.right = point.x + 5 + dx;
        BarRect.top = list.top + dy;
        BarRect.bottom = list.bottom + dy;
        DrawFocusRect(dc, &BarRect);
        BarWindow = window;
        if (phase == 0) SetCapture(window);
    }
    if (dc) ReleaseDC(window, dc);
}

int ChannelSplitterMouse(WindowRecord *record, POINT point, int buttons, int phase)
{
    if (!IsChannelRecord(record) || !record->window || !record->sideList) return 0;
    RedrawMemberList(record);
    if (record->sideListPosition == 2 || !IsWindowVisible(record->sideList)) return 0;
    if (!AppActiveWindow || ActiveChild != record->window || SelectionWindow) {
        ShowSplitterCursor(false);
        return 0;
    }
    bool hot = InHotZone(record, point);
    ShowSplitterCursor(hot);
    if (!hot || phase != 0 || !(buttons & MK_LBUTTON)) return 0;

    HWND window = record->window;
    UpdateWindow(window);
    if (MainWindow) UpdateWindow(MainWindow);
    RECT clip;
    GetClientRect(window, &clip);
    MapWindowPoints(window, nullptr, (POINT *)&clip, 2);
    ClipCursor(&clip);
    int x = point.x;
    int moves = RunSplitterDrag(record, point, &x);
    ClipCursor(nullptr);
    if (GetCapture() == window) ReleaseCapture();
    ShowSplitterCursor(false);
    if (moves <= 3 || !IsWindowRecordAlive(record)) return 0;

    RECT client;
    GetClientRect(window, &client);
    int bar = ScrollBarVisible(record) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    int width = record->sideListWidth;
    if (record->sideListPosition == 0) width = client.right - x - (bar ? bar + 3 : 0);
    else if (record->sideListPosition == 1) width = x;
    int limit = client.right - bar - 2;
    if (width > limit) width = limit;
    if (width < -2) width = -2;
    if (width != record->sideListWidth) {
        record->sideListWidth = width;
        LayoutWindowControls(window, 99);
        WriteListValue(record, record->sideListPosition, true, width);
    }
    return 1;
}
