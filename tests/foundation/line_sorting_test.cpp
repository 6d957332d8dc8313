/*
 * Checks the sorting of linked text lists by key type, and of window records by kind. The list
 * tests build a list, hand it to SortLineList, check its links with WellFormed and compare the
 * texts in their new order. The node's value and its words1 and words2 fields carry what a key
 * type needs, such as flags, a token offset or an end character. Script sorting, the file name
 * order and the transfer windows also depend on globals, which the fixtures set up or put back so
 * that one test doesn't affect the next.
 */
#include "foundation/line_sorting.h"

#include <gtest/gtest.h>

#include "tests/support/list_checks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dcc/dcc_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/option_vectors.h"
#include "frame/window_record.h"
#include "script/script_standins.h"

namespace {

using Strings = std::vector<std::string>;

// Walks the next links only, so it stops at the null after the last node. The prev links are left
// to WellFormed.
Strings Texts(const StringListNode *head)
{
    Strings out;
    for (; head; head = head->next) out.push_back(head->text);
    return out;
}

std::vector<int> Values(const StringListNode *head)
{
    std::vector<int> out;
    for (; head; head = head->next) out.push_back(head->value);
    return out;
}

// Keeps the result of each ListAdd as the new head, because the first call starts from a null
// list. The nodes get the same value, which key type 4 reads as its flags.
StringListNode *Build(const Strings &texts, int value = 0)
{
    StringListNode *head = nullptr;
    for (const auto &t : texts) head = ListAdd(head, t.c_str(), 0, value);
    return head;
}

// Sorts texts given with one key type and value, and returns the new order.
Strings Sorted(const Strings &texts, int keyType, int value = 0)
{
    StringListNode *head = SortLineList(Build(texts, value), keyType);
    EXPECT_TRUE(WellFormed(head));
    Strings out = Texts(head);
    ListFree(head);
    return out;
}

TEST(LineSorting, ValueOrderBreaksTiesByText)
{
    StringListNode *head = nullptr;
    head = ListAdd(head, "c", 0, 3);
    head = ListAdd(head, "b", 0, 1);
    head = ListAdd(head, "a", 0, 1);
    head = ListAdd(head, "d", 0, 2);
    // Key type 2 compares the values first. "b" and "a" share the value 1, so their texts decide
    // and "a" moves ahead although it was added later.
    head = SortLineList(head, 2);
    ASSERT_TRUE(WellFormed(head));
    EXPECT_EQ(Values(head), (std::vector<int>{1, 1, 2, 3}));
    EXPECT_EQ(Texts(head), (Strings{"a", "b", "d", "c"}));
    ListFree(head);
}

TEST(LineSorting, TextOrderIsStableForCaseOnlyDifferences)
{
    EXPECT_EQ(Sorted({"abc", "ABC"}, 0), (Strings{"abc", "ABC"}));
    EXPECT_EQ(Sorted({"ABC", "abc"}, 0), (Strings{"ABC", "abc"}));
    // The underscore is 95, above 'B' at 66 but below 'b' at 98. Its last place shows that letters
    // are folded to upper case before they are compared.
    EXPECT_EQ(Sorted({"b", "_a", "B", "a", "A"}, 0), (Strings{"a", "A", "b", "B", "_a"}));
    EXPECT_EQ(Sorted({"b", "a"}, 6), (Strings{"a", "b"})); // 6 is handled as 0
    EXPECT_EQ(Sorted({"b", "a"}, 99), (Strings{"a", "b"}));
}

TEST(LineSorting, EmptyAndSingleListsAndPrevLinks)
{
    EXPECT_EQ(SortLineList(nullptr, 0), nullptr);
    StringListNode *one = SortLineList(Build({"x"}), 0);
    // The head's prev points at the tail, so a single node points at itself. The next links don't
    // form a ring: the tail's next is null.
    EXPECT_EQ(one->prev, one);
    EXPECT_EQ(one->next, nullptr);
    ListFree(one);

    StringListNode *head = SortLineList(Build({"e", "d", "c", "b", "a"}), 0);
    ASSERT_TRUE(WellFormed(head));
    EXPECT_STREQ(head->prev->text, "e");
    EXPECT_EQ(head->prev->next, nullptr);
    EXPECT_STREQ(head->prev->prev->text, "d");
    ListFree(head);
}

TEST(LineSorting, NullTextComparesEqualToEverything)
{
    StringListNode *head = Build({"b", "a"});
    EXPECT_LT(CompareLines(head->next, head, 0), 0);
    // The text pointer is put back before ListFree, so the list is released in the state in which
    // it was built.
    char *saved = head->text;
    head->text = nullptr;
    EXPECT_EQ(CompareLines(head, head->next, 0), 0);
    // Both nodes have the value 0, so key type 2 also gets as far as the texts and meets the null
    // one.
    EXPECT_EQ(CompareLines(head->next, head, 2), 0);
    head->text = saved;
    ListFree(head);
}

// A stable sort by (value, text) against std::stable_sort, many equal keys.
TEST(LineSorting, MatchesAStableSortOfTheSameItems)
{
    // A fixed seed gives the same lists on each run, so a failing round can be repeated.
    std::mt19937 rng(777);
    for (int round = 0; round < 20; ++round) {
        int n = static_cast<int>(rng() % 200);
        struct Item {
            std::string text;
            int value, id;
        };
        std::vector<Item> items;
        StringListNode *head = nullptr;
        for (int i = 0; i < n; ++i) {
            // Four letters that fold to two and three values make only six distinct keys. Lists of
            // up to 199 items therefore hold long runs of ties, where an unstable sort would show.
            Item it{std::string(1, "aAbB"[rng() % 4]), static_cast<int>(rng() % 3), i};
            items.push_back(it);
            // ListAddNode returns the new node and updates head itself, unlike ListAdd, whose
            // result is the head.
            StringListNode *node = ListAddNode(head, it.text.c_str(), 0, it.value);
            node->words2[4] = i; // identity, ignored by the comparison
        }
        // The expected order uses the same CompareListText as the list, so the two can differ only
        // in how they sort, not in how they compare letters.
        std::stable_sort(items.begin(), items.end(), [](const Item &x, const Item &y) {
            if (x.value != y.value) return x.value < y.value;
            return CompareListText(x.text.c_str(), y.text.c_str()) < 0;
        });
        head = SortLineList(head, 2);
        ASSERT_TRUE(WellFormed(head));
        std::vector<int> ids;
        for (StringListNode *p = head; p; p = p->next) ids.push_back(p->words2[4]);
        std::vector<int> expected;
        for (const Item &it : items) expected.push_back(it.id);
        EXPECT_EQ(ids, expected) << "round " << round;
        ListFree(head);
    }
}

// ---- key type 3 ----

struct TokenLine {
    const char *text;
    int offset; // -1: no token
};

// Fills the fields that key type 3 reads from each node: the token's offset, the flags and the end
// character. In the flags 1 reverses, 2 compares as numbers and 4 asks the script. The cast to
// unsigned char keeps an end character above 127 from turning negative.
StringListNode *TokenList(std::initializer_list<TokenLine> lines, int flags, char end)
{
    StringListNode *head = nullptr;
    for (const TokenLine &l : lines) {
        StringListNode *node = ListAddNode(head, l.text, 0, 0);
        node->words1[0] = l.offset;
        node->words1[1] = flags;
        node->words2[0] = static_cast<unsigned char>(end);
    }
    return head;
}

// Offsets count from the start of the text, so offset 2 in "1,b,x" starts at "b" and the comma
// after it ends the token.
Strings SortTokens(std::initializer_list<TokenLine> lines, int flags, char end = ',')
{
    StringListNode *head = SortLineList(TokenList(lines, flags, end), 3);
    EXPECT_TRUE(WellFormed(head));
    Strings out = Texts(head);
    ListFree(head);
    return out;
}

TEST(LineSorting, TokenOrder)
{
    // Tokens are cut at their end character; ties go by the rest of the line.
    EXPECT_EQ(SortTokens({{"1,b,x", 2}, {"2,a,z", 2}, {"3,a,y", 2}}, 0),
              (Strings{"3,a,y", "2,a,z", "1,b,x"}));
    // A line without the token goes last, also in reverse.
    EXPECT_EQ(SortTokens({{"", -1}, {"x,b", 2}, {"x,a", 2}}, 0), (Strings{"x,a", "x,b", ""}));
    // Flag 1 turns "a" and "b" round, but the line without a token isn't turned with them and
    // stays at the end.
    EXPECT_EQ(SortTokens({{"", -1}, {"x,a", 2}, {"x,b", 2}}, 1), (Strings{"x,b", "x,a", ""}));
    // An offset beyond the text counts as no token.
    EXPECT_EQ(SortTokens({{"ab", 9}, {"cd", 0}}, 0), (Strings{"cd", "ab"}));
}

TEST(LineSorting, NumericTokenOrder)
{
    // As texts "10" would come before "9". Flag 2 compares the numbers instead, giving -3, 9, 10,
    // and puts the token that isn't a number behind them.
    EXPECT_EQ(SortTokens({{"k,10", 2}, {"k,9", 2}, {"k,word", 2}, {"k,-3", 2}}, 2),
              (Strings{"k,-3", "k,9", "k,10", "k,word"}));
    // Reversed: the numbers turn round but stay before the other tokens.
    EXPECT_EQ(SortTokens({{"k,10", 2}, {"k,9", 2}, {"k,word", 2}, {"", -1}}, 3),
              (Strings{"k,10", "k,9", "k,word", ""}));
    // Equal values compare by the text from the token on.
    EXPECT_EQ(SortTokens({{"7.9 b", 0}, {"7.1 a", 0}}, 2, ' '), (Strings{"7.1 a", "7.9 b"}));
}

// The comparison script of the tests: "bylength" orders by the tokens'
// lengths; "nested" answers 0; anything else fails. Like a real evaluation it
// may change its parameters and sort another list of its own meanwhile.
char NestedResult[kValueBuffer];
// Counts the evaluator's calls, so a test can tell whether the script was asked or the tokens were
// compared directly.
int Evaluations = 0;
int FakeEvaluate(HWND, char *text, const char *first, const char *second, int, ScriptFileRecord *)
{
    ++Evaluations;
    // The inner sort started further down comes back into this function with this text. Answering
    // it at once ends the recursion after one level.
    if (strcmp(text, "nested") == 0) {
        // The text buffer is both input and output: the answer replaces the script's text, and the
        // return value 1 marks it as valid.
        CopyText(text, kValueBuffer, "0");
        return 1;
    }
    if (strcmp(text, "bylength") != 0) return 0;
    // The lengths are taken before the parameters are overwritten below, and are turned into a
    // signed difference: "y" against "xxxx" gives 1 - 4 = -3.
    int order = static_cast<int>(strlen(first)) - static_cast<int>(strlen(second));
    // If the sort passed the list's own texts instead of copies, these marks would show up in the
    // sorted list and the test's comparison would fail.
    memset(const_cast<char *>(first), '#', strlen(first));
    memset(const_cast<char *>(second), '#', strlen(second));
    // Both globals are left changed on return. The outer sort gets its order right only if it
    // holds on to its own script text and result buffer across the evaluation; otherwise later
    // comparisons would ask "nested" and get 0.
    SortScriptText = "nested";
    SortScriptResult = NestedResult;
    StringListNode *other = SortLineList(TokenList({{"q", 0}, {"p", 0}}, 4, 0), 3);
    ListFree(other);
    FormatText(text, kValueBuffer, "%d", order);
    return 1;
}

// Installs the evaluator and a result buffer for the script tests. The buffer is a member of the
// fixture, so TearDown must clear the global pointer before the fixture is destroyed.
class ScriptComparison : public testing::Test {
protected:
    char result[kValueBuffer];
    void SetUp() override
    {
        StandinEvaluateScriptText = FakeEvaluate;
        SortScriptResult = result;
        Evaluations = 0;
    }
    void TearDown() override
    {
        StandinEvaluateScriptText = nullptr;
        SortScriptText = nullptr;
        SortScriptResult = nullptr;
    }
};

TEST_F(ScriptComparison, OrdersByTheScriptWithoutChangingTheList)
{
    SortScriptText = "bylength";
    // Offset 0 and end character 0 make the whole text the token, so the script sees the full
    // lines.
    StringListNode *head = TokenList({{"zzz", 0}, {"y", 0}, {"xxxx", 0}, {"ww", 0}}, 4, 0);
    head = SortLineList(head, 3);
    ASSERT_TRUE(WellFormed(head));
    EXPECT_GT(Evaluations, 0);
    // The lengths 1, 2, 3 and 4 are in order, and the texts are free of the '#' marks the
    // evaluator wrote.
    EXPECT_EQ(Texts(head), (Strings{"y", "ww", "zzz", "xxxx"}));
    ListFree(head);
}

TEST_F(ScriptComparison, AFailedEvaluationFallsBackToTheTokens)
{
    SortScriptText = "unknown";
    StringListNode *head = TokenList({{"zzz", 0}, {"y", 0}, {"ww", 0}}, 4, 0);
    head = SortLineList(head, 3);
    EXPECT_GT(Evaluations, 0);
    // By length "y" would lead. "ww" comes first because the failed evaluation leaves the decision
    // to the token texts.
    EXPECT_EQ(Texts(head), (Strings{"ww", "y", "zzz"}));
    ListFree(head);

    // Without a script text flag 4 is not used at all.
    SortScriptText = nullptr;
    Evaluations = 0;
    head = SortLineList(TokenList({{"b", 0}, {"a", 0}}, 4, 0), 3);
    EXPECT_EQ(Evaluations, 0);
    EXPECT_EQ(Texts(head), (Strings{"a", "b"}));
    ListFree(head);
}

// ---- key types 4 and 44 ----

TEST(LineSorting, ScriptSortFlags)
{
    // The flags travel in the node's value, which Sorted passes on. Flag 1 sorts as text, 2 as
    // numbers, 4 by name prefix with '@' before '+' before unmarked names, and 8 reverses. As
    // texts "10" and "100" would come before "2.5", but flag 2 gives 2.5, 9, 10, 100. Under type
    // 44 "A" overtakes an "a" that stood before it, so that order is more than a stable one that
    // ignores case.
    struct {
        int type, flags;
        Strings in, out;
    } cases[] = {
        {4, 1, {"b", "A", "a"}, {"A", "a", "b"}},
        {44, 1, {"b", "a", "A"}, {"A", "a", "b"}},
        {4, 1 | 8, {"a", "c", "b"}, {"c", "b", "a"}},
        {4, 2, {"10", "9", "2.5", "100"}, {"2.5", "9", "10", "100"}},
        {4, 2 | 8, {"10", "9", "2.5"}, {"10", "9", "2.5"}},
        {4, 2, {"b", "a"}, {"a", "b"}}, // not numbers: as texts
        {4, 4, {"plain", "+v", "@o", "@a", "Able"}, {"@a", "@o", "+v", "Able", "plain"}},
        {4, 0, {"b", "a"}, {"a", "b"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Sorted(c.in, c.type, c.flags), c.out) << "type " << c.type << " flags " << c.flags;
}

// ---- key type 5 ----

TEST(LineSorting, SplitFileNameParts)
{
    // The expected parts come from peeling the name off from the right. In "a.b.c.7.log" the last
    // part, "log", is dropped, "7" is the number, "c" the extension, and "a.b" is left as the
    // name. A part made of digits counts as the number, so "nick.20240101.log" has no extension.
    // Parts that are absent come back as empty strings, not as null.
    struct {
        const char *in, *name, *extension, *number;
    } cases[] = {
        {"log.txt.10.x", "log", "txt", "10"},
        {"chan.net.log", "chan", "net", ""},
        {"nick.20240101.log", "nick", "", "20240101"},
        {"plain.log", "plain", "", ""},
        {"noext", "noext", "", ""},
        {"a..log", "a", "", ""},
        {"a.b.c.7.log", "a.b", "c", "7"},
    };
    for (auto c : cases) {
        char buffer[kLineBuffer];
        CopyText(buffer, c.in);
        const char *name, *extension, *number;
        SplitFileNameParts(buffer, &name, &extension, &number);
        EXPECT_STREQ(name, c.name) << c.in;
        EXPECT_STREQ(extension, c.extension) << c.in;
        EXPECT_STREQ(number, c.number) << c.in;
    }
}

class FileNameOrder : public testing::Test {
protected:
    // Read while the fixture is constructed, before a test body changes the setting, so TearDown
    // can put the earlier value back.
    int saved = OptionSetting(OPT_LOG_LIST_SORT);
    void TearDown() override { OptionSetting(OPT_LOG_LIST_SORT) = saved; }
};

TEST_F(FileNameOrder, NumbersCompareAsTexts)
{
    OptionSetting(OPT_LOG_LIST_SORT) = 0;
    // The numbers "2" and "10" are compared as characters, and '1' comes before '2', so file 10 is
    // listed before file 2.
    EXPECT_EQ(Sorted({"log.txt.2.x", "log.txt.10.x"}, 5), (Strings{"log.txt.10.x", "log.txt.2.x"}));
}

TEST_F(FileNameOrder, TheSettingChoosesThePartOrder)
{
    // Without "log" these are b/x/1, a/y/2 and a/x/3 as name, extension and number. Each part
    // ranks them differently, so the three settings give three different orders.
    Strings names = {"b.x.1.log", "a.y.2.log", "a.x.3.log"};
    OptionSetting(OPT_LOG_LIST_SORT) = 0; // name, extension, number
    EXPECT_EQ(Sorted(names, 5), (Strings{"a.x.3.log", "a.y.2.log", "b.x.1.log"}));
    OptionSetting(OPT_LOG_LIST_SORT) = 3; // extension, number, name
    EXPECT_EQ(Sorted(names, 5), (Strings{"b.x.1.log", "a.x.3.log", "a.y.2.log"}));
    OptionSetting(OPT_LOG_LIST_SORT) = 4; // number, name, extension
    EXPECT_EQ(Sorted(names, 5), (Strings{"b.x.1.log", "a.y.2.log", "a.x.3.log"}));

    // This setting ignores the names and uses the node values, so 900 comes before 70 and 5.
    OptionSetting(OPT_LOG_LIST_SORT) = 6; // value, largest first
    StringListNode *head = nullptr;
    head = ListAdd(head, "small", 0, 5);
    head = ListAdd(head, "large", 0, 900);
    head = ListAdd(head, "middle", 0, 70);
    head = SortLineList(head, 5);
    EXPECT_EQ(Texts(head), (Strings{"large", "middle", "small"}));
    ListFree(head);
}

// ---- key type 1 ----

TEST(LineSorting, ServerListOrder)
{
    // The groups sort without regard to case, so "one" falls in with "One", ahead of "Two". Inside
    // a group the random entry leads, although "Random" would follow "Beta" by text. Entries with
    // an empty group or none go to the end.
    Strings in = {"No group SERVER:c.net:6667",
                  "Zeta SERVER:z.one:6667GROUP:One",
                  "Alpha SERVER:a.two:6667GROUP:Two",
                  "Empty group SERVER:e.net:6667GROUP:",
                  "Beta SERVER:b.one:6667GROUP:One",
                  "Random One server SERVER:r.one:6667GROUP:one"};
    EXPECT_EQ(Sorted(in, 1), (Strings{"Random One server SERVER:r.one:6667GROUP:one",
                                      "Beta SERVER:b.one:6667GROUP:One",
                                      "Zeta SERVER:z.one:6667GROUP:One",
                                      "Alpha SERVER:a.two:6667GROUP:Two",
                                      "Empty group SERVER:e.net:6667GROUP:",
                                      "No group SERVER:c.net:6667"}));
}

// ---- windows ----

class WindowOrder : public testing::Test {
protected:
    // Holding the records through pointers keeps their addresses fixed while the vector grows. The
    // window chain and the list of sends store raw addresses, which would otherwise go stale.
    std::vector<std::unique_ptr<WindowRecord>> records;
    std::vector<std::unique_ptr<DccSendSession>> sends;

    WindowRecord *Window(int type, int subtype, const char *name)
    {
        auto w = std::make_unique<WindowRecord>();
        memset(w.get(), 0, sizeof(WindowRecord));
        w->type = static_cast<unsigned char>(type);
        w->subtype = static_cast<unsigned char>(subtype);
        CopyText(w->name, name);
        // A made-up handle that differs for each record. It serves only as the key that ties a
        // send session to its window.
        w->window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1000 + records.size()));
        records.push_back(std::move(w));
        return records.back().get();
    }
    // Puts a session at the front of the global send list, tied to its window by the handle.
    // Moving the unique_ptr into the vector afterwards doesn't move the session, so the list's
    // pointer stays valid.
    void Send(WindowRecord *w, uint32_t progress, const char *file)
    {
        auto s = std::make_unique<DccSendSession>();
        memset(s.get(), 0, sizeof(DccSendSession));
        s->window = w->window;
        s->progress = progress;
        CopyText(s->fileName, file);
        s->next = StandinDccSendList;
        StandinDccSendList = s.get();
        sends.push_back(std::move(s));
    }
    // Links the records from the last to the first, which leaves the chain in the order of
    // creation. Call it after the last Window call, since records made later wouldn't be in the
    // chain.
    WindowRecord *Chain()
    {
        WindowRecord *head = nullptr;
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            (*it)->next = head;
            head = it->get();
        }
        return head;
    }
    static Strings Names(const WindowRecord *w)
    {
        Strings out;
        for (; w; w = w->next) out.push_back(w->name);
        return out;
    }
    // The sessions are destroyed with the fixture, so the global list must let go of them first.
    void TearDown() override { StandinDccSendList = nullptr; }
};

TEST_F(WindowOrder, SortsByKindThenName)
{
    Window(WT_CUSTOM, 0, "@custom");
    Window(WT_PRIVATE, WS_CHAT, "amy");
    Window(WT_CHANNEL, 0, "#b");
    Window(WT_TRANSFER, WS_RECEIVE, "recv");
    Window(WT_PRIVATE, WS_QUERY, "Zed");
    Window(WT_URL_LIST, 0, "urls");
    Window(WT_STATUS, 0, "status");
    Window(WT_PRIVATE, WS_QUERY, "bob");
    Window(WT_CHANNEL, 0, "#A");
    Window(WT_TRANSFER, WS_SEND, "send");
    Window(WT_CHANNEL_LIST, 0, "list");
    Window(WT_PRIVATE, WS_MESSAGE_WINDOW, "msgs");
    Window(WT_FINGER, 0, "finger");
    // The kind and subtype outrank the name: "msgs" comes before "amy" because message windows
    // precede chats. Within one kind the names ignore case, so "bob" comes before "Zed" although
    // 'Z' has the lower code.
    WindowRecord *head = SortWindowList(Chain());
    EXPECT_EQ(Names(head), (Strings{"status", "#A", "#b", "bob", "Zed", "msgs", "amy", "send", "recv",
                                    "list", "finger", "urls", "@custom"}));
    EXPECT_EQ(SortWindowList(nullptr), nullptr);
}

TEST_F(WindowOrder, TransfersOfOneDirectionGoByProgressThenFileName)
{
    WindowRecord *slow = Window(WT_TRANSFER, WS_SEND, "slow");
    WindowRecord *fast = Window(WT_TRANSFER, WS_SEND, "fast");
    WindowRecord *zfile = Window(WT_TRANSFER, WS_SEND, "zfile");
    WindowRecord *afile = Window(WT_TRANSFER, WS_SEND, "afile");
    Send(slow, 50, "s.txt");
    Send(fast, 10, "f.txt");
    Send(zfile, 30, "z.txt");
    Send(afile, 30, "A.txt");
    // Progress rises from 10 to 50. The two sends at 30 are ordered by file name without regard to
    // case, so "A.txt" comes before "z.txt".
    EXPECT_EQ(Names(SortWindowList(Chain())), (Strings{"fast", "afile", "zfile", "slow"}));
}

TEST_F(WindowOrder, TransfersWithoutARecordCompareEqual)
{
    WindowRecord *known = Window(WT_TRANSFER, WS_SEND, "known");
    WindowRecord *unknown = Window(WT_TRANSFER, WS_SEND, "unknown");
    Send(known, 99, "k.txt");
    // Equality has to hold in both directions, or the result would depend on which window the sort
    // passes first. The stable sort then leaves the pair in chain order.
    EXPECT_EQ(CompareWindows(known, unknown), 0);
    EXPECT_EQ(CompareWindows(unknown, known), 0);
    EXPECT_EQ(Names(SortWindowList(Chain())), (Strings{"known", "unknown"}));
}

} // namespace
