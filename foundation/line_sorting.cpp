// Sorting of string lists and of the window list (see line_sorting.h). The
// merge takes a node from the second half only when it compares below the
// head of the first half, which keeps equal nodes in their order.
#include "foundation/line_sorting.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "dcc/dcc_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/number_text.h"
#include "foundation/option_vectors.h"
#include "foundation/settings_schema.h"
#include "foundation/text_search.h"
#include "frame/window_list.h"
#include "frame/window_record.h"
#include "irc/prefix_tables.h"
#include "script/script_standins.h"

const char *SortScriptText;
char *SortScriptResult;

namespace {

// The comparison script a sort works with: a text of its own and the
// caller's result buffer, or none.
struct SortScript {
    const char *text;
    char *result;
};

inline int Sign(long long v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

template <typename Node, typename Compare>
Node *MergeSort(Node *head, const Compare &compare)
{
    if (!head || !head->next) return head;
    Node *slow = head;
    for (Node *fast = head->next; fast && fast->next; fast = fast->next->next) slow = slow->next;
    Node *second = slow->next;
    slow->next = nullptr;
    Node *a = MergeSort(head, compare);
    Node *b = MergeSort(second, compare);
    Node *merged = nullptr;
    Node **tail = &merged;
    while (a && b) {
        Node **from = compare(b, a) < 0 ? &b : &a;
        *tail = *from;
        tail = &(*from)->next;
        *from = (*from)->next;
    }
    *tail = a ? a : b;
    return merged;
}

// ---- key type 1: server-list order ----

// The group of a server-list entry: the text after the group marker, or
// null when there is no marker or nothing follows it.
const char *ServerGroup(const char *text)
{
    const char *marker = strstr(text, kListMarkerB);
    if (!marker) return nullptr;
    marker += strlen(kListMarkerB);
    return *marker ? marker : nullptr;
}

int CompareServerEntries(const char *a, const char *b)
{
    const char *ga = ServerGroup(a), *gb = ServerGroup(b);
    if (ga && gb) {
        if (int r = CompareListText(ga, gb)) return r;
        bool fa = FindTextNoCase(a, kServerSortFirstWord) != nullptr;
        bool fb = FindTextNoCase(b, kServerSortFirstWord) != nullptr;
        if (fa != fb) return fa ? -1 : 1;
    } else if (ga || gb) {
        return ga ? -1 : 1;
    }
    return CompareListText(a, b);
}

// ---- key type 3: a token of the line ----

// The line from its token on, or null when the node has no token.
const char *TokenOf(const StringListNode *n)
{
    int offset = n->words1[0];
    if (offset < 0 || static_cast<size_t>(offset) > strnlen(n->text, static_cast<size_t>(offset)))
        return nullptr;
    return n->text + offset;
}

// Copies the token (line from its offset) into out, cut at its end character.
void CutToken(const StringListNode *n, const char *token, char *out)
{
    CopyText(out, kLineBuffer, token);
    char end = static_cast<char>(n->words2[0] & 0xFF);
    if (end) {
        if (char *at = strchr(out, end)) *at = 0;
    }
}

// Runs the comparison script; true with the result in *order when the
// evaluation succeeded. The tokens go to the script as copies, so nothing the
// evaluation does to its parameters reaches the nodes being sorted.
bool ScriptOrder(const SortScript &script, const char *ta, const char *tb, int *order)
{
    char first[kLineBuffer], second[kLineBuffer];
    CopyText(first, ta);
    CopyText(second, tb);
    CopyText(script.result, kValueBuffer, script.text);
    if (!EvaluateScriptText(StatusWindow, script.result, first, second, 0, nullptr)) return false;
    script.result[kValueBuffer - 1] = 0;
    *order = static_cast<int>(strtol(script.result, nullptr, 10));
    return true;
}

int CompareTokens(const StringListNode *a, const StringListNode *b, const SortScript &script)
{
    int flags = a->words1[1];
    const char *ta = TokenOf(a), *tb = TokenOf(b);
    int order;
    if ((flags & 4) && script.text && script.result &&
        ScriptOrder(script, ta ? ta : "", tb ? tb : "", &order))
        return order;

    // Reversing turns the order of tokens around; lines without a token stay
    // last and numbers stay before other tokens.
    int sign = (flags & 1) ? -1 : 1;
    if (!ta || !tb) return (!ta && !tb) ? 0 : (!ta ? 1 : -1);
    char ca[kLineBuffer], cb[kLineBuffer];
    CutToken(a, ta, ca);
    CutToken(b, tb, cb);
    if (flags & 2) {
        bool na = IsNumber(ca), nb = IsNumber(cb);
        if (na && nb) {
            long long va = strtoll(ca, nullptr, 10), vb = strtoll(cb, nullptr, 10);
            int r = va != vb ? (va < vb ? -1 : 1) : Sign(CompareListText(ta, tb));
            return sign * r;
        }
        if (na != nb) return na ? -1 : 1;
    }
    int r = CompareListText(ca, cb);
    if (!r) r = CompareListText(ta, tb);
    return sign * Sign(r);
}

// ---- key types 4 and 44: script sort ----

int CompareByCase(const char *a, const char *b, int keyType)
{
    if (keyType == 44) return strcmp(a, b); // unsigned bytes
    return CompareListText(a, b);
}

int CompareScriptSort(const StringListNode *a, const StringListNode *b, int keyType)
{
    int flags = a->value & 0xFF;
    const char *ta = a->text, *tb = b->text;
    int r;
    if (flags & 1) {
        r = CompareByCase(ta, tb, keyType);
    } else if (flags & 2) {
        if (isdigit(static_cast<unsigned char>(ta[0])) && isdigit(static_cast<unsigned char>(tb[0]))) {
            long double va = strtold(ta, nullptr), vb = strtold(tb, nullptr);
            r = va < vb ? -1 : va > vb ? 1 : 0;
        } else {
            r = CompareByCase(ta, tb, keyType);
        }
    } else if ((flags & 4) && ta[0] != tb[0]) {
        // Members with a prefix come before those without one.
        int ia = PrefixSymbolIndex(ta), ib = PrefixSymbolIndex(tb);
        if (ia < 0 && ib < 0)
            r = CompareByCase(ta, tb, keyType);
        else if (ia < 0 || ib < 0)
            r = ia < 0 ? 1 : -1;
        else
            r = ia - ib;
    } else {
        r = CompareByCase(ta, tb, keyType);
    }
    r = Sign(r);
    return (flags & 8) ? -r : r;
}

// ---- key type 5: file names ----

const char kEmptyPart[] = "";

int CompareFileNames(const StringListNode *a, const StringListNode *b)
{
    int order = OptionSetting(OPT_LOG_LIST_SORT);
    if (order == 6) return a->value > b->value ? -1 : a->value < b->value ? 1 : 0;
    // The parts in the order of each setting: 0 name, 1 extension, 2 number.
    static const int kPartOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                          {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    if (order < 0 || order > 5) order = 0;
    char na[kLineBuffer], nb[kLineBuffer];
    CopyText(na, a->text);
    CopyText(nb, b->text);
    const char *pa[3], *pb[3];
    SplitFileNameParts(na, &pa[0], &pa[1], &pa[2]);
    SplitFileNameParts(nb, &pb[0], &pb[1], &pb[2]);
    for (int part : kPartOrders[order])
        if (int r = CompareListText(pa[part], pb[part])) return r;
    return 0;
}

int CompareLinesWith(const StringListNode *a, const StringListNode *b, int keyType,
                     const SortScript &script)
{
    if (!a || !b || !a->text || !b->text) return 0;
    switch (keyType) {
    case 1:
        return CompareServerEntries(a->text, b->text);
    case 2:
        if (a->value != b->value) return a->value < b->value ? -1 : 1;
        return CompareListText(a->text, b->text);
    case 3:
        return CompareTokens(a, b, script);
    case 4:
    case 44:
        return CompareScriptSort(a, b, keyType);
    case 5:
        return CompareFileNames(a, b);
    default:
        return CompareListText(a->text, b->text);
    }
}

// ---- windows ----

// Window groups in switchbar order: status, channels, private, transfers,
// then the other types.
int WindowGroup(const WindowRecord *w)
{
    return w->type <= WT_TRANSFER ? w->type : WT_TRANSFER + 1;
}

int CompareTransfers(const WindowRecord *a, const WindowRecord *b)
{
    if (a->subtype != b->subtype) return a->subtype < b->subtype ? -1 : 1; // sends first
    const char *fa, *fb;
    uint32_t pa, pb;
    if (a->subtype == WS_SEND) {
        const DccSendSession *sa = FindDccSendByWindow(a->window), *sb = FindDccSendByWindow(b->window);
        if (!sa || !sb) return 0;
        pa = sa->progress, pb = sb->progress, fa = sa->fileName, fb = sb->fileName;
    } else if (a->subtype == WS_RECEIVE) {
        const DccGetTransfer *ga = FindDccGetByWindow(a->window), *gb = FindDccGetByWindow(b->window);
        if (!ga || !gb) return 0;
        pa = ga->progress, pb = gb->progress, fa = ga->fileName, fb = gb->fileName;
    } else {
        return 0;
    }
    if (pa != pb) return pa < pb ? -1 : 1;
    return CompareListText(fa, fb);
}

} // namespace

StringListNode *SortLineList(StringListNode *head, int keyType)
{
    char scriptText[kValueBuffer];
    SortScript script = {nullptr, nullptr};
    if (keyType == 3 && SortScriptText && SortScriptResult) {
        script.text = CopyText(scriptText, SortScriptText);
        script.result = SortScriptResult;
    }
    head = MergeSort(head, [&](const StringListNode *a, const StringListNode *b) {
        return CompareLinesWith(a, b, keyType, script);
    });
    StringListNode *last = nullptr;
    for (StringListNode *p = head; p; p = p->next) {
        p->prev = last;
        last = p;
    }
    if (head) head->prev = last;
    return head;
}

int CompareLines(const StringListNode *a, const StringListNode *b, int keyType)
{
    SortScript script = {SortScriptText, SortScriptResult};
    return CompareLinesWith(a, b, keyType, script);
}

void SplitFileNameParts(char *name, const char **base, const char **extension, const char **number)
{
    *base = name ? name : kEmptyPart;
    *extension = *number = kEmptyPart;
    if (!name) return;
    char *dot = strrchr(name, '.');
    if (!dot) return;
    *dot = 0;
    dot = strrchr(name, '.');
    if (!dot) return;
    *dot = 0;
    char *part = dot + 1;
    if (!*part) return;
    if (!IsInteger(part)) {
        *extension = part;
        return;
    }
    *number = part;
    dot = strrchr(name, '.');
    if (!dot) return;
    *dot = 0;
    if (dot[1]) *extension = dot + 1;
}

WindowRecord *SortWindowList(WindowRecord *head)
{
    return MergeSort(head, [](const WindowRecord *a, const WindowRecord *b) { return CompareWindows(a, b); });
}

int CompareWindows(const WindowRecord *a, const WindowRecord *b)
{
    if (!a || !b) return 0;
    int ga = WindowGroup(a), gb = WindowGroup(b);
    if (ga != gb) return ga < gb ? -1 : 1;
    switch (a->type) {
    case WT_STATUS:
        return 0;
    case WT_CHANNEL:
        return Sign(CompareListText(a->name, b->name));
    case WT_PRIVATE:
        if (a->subtype != b->subtype) return a->subtype < b->subtype ? -1 : 1;
        return Sign(CompareListText(a->name, b->name));
    case WT_TRANSFER:
        return Sign(CompareTransfers(a, b));
    default:
        if (a->type != b->type) return a->type < b->type ? -1 : 1;
        return Sign(CompareListText(a->name, b->name));
    }
}
