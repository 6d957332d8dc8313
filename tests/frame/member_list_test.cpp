// The member list of a channel window: order by rank and name (the prefix
// table's ranks, names without case), the list, hash table and list-box rows
// kept in step through adds, removes, renames and mode changes, the steady
// view, the stored side and width, the options dialog's bits and the
// splitter drag.
#include "frame/member_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/hash_table.h"
#include "foundation/option_vectors.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "foundation/string_list.h"
#include "frame/frame_standins.h"
#include "frame/window_keys.h"
#include "irc/prefix_tables.h"
#include "tests/frame/mdi_test_frame.h"
#include "tests/support/list_checks.h"

namespace {

// Prefix table "@%+": op 8, half-op 4, voice 2; bit 1 for every member.
constexpr int32_t kOp = 8, kHalf = 4, kVoice = 2;

// The two strings pair up by position, '@' with 'o', '%' with 'h' and '+' with 'v', so an edit to
// one needs the same edit to the other. The rebuild comes last, once strings and flag are in
// place.
void UseTestPrefixes()
{
    ResetServerAnnouncements();
    CopyText(PrefixTables.symbols, "@%+");
    CopyText(PrefixTables.letters, "ohv");
    PrefixTables.prefixAnnounced = 1;
    ResetPrefixTables();
}

// Each test gets its own channel window and reads its record r directly. The checks compare what
// UpdateChannelMember answers with what the list, the hash table and the list box then hold.
class MemberListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseTestPrefixes();
        // With -1 no rule supplies a colour, and a member without a colour of its own shows 99 as
        // row data.
        StandinNickColour = -1;
        // This global carries a rename from a remove to the next add, so a value left by an
        // earlier test would leak into the first member added here.
        MemberRenameFlags = 0;
        window = CreateTypedWindow("#members", WT_CHANNEL, 0, 0);
        ASSERT_NE(nullptr, window);
        ShowWindow(window, SW_RESTORE);
        // The splitter tests drag to fixed x positions between 0 and 400, and the scrolling tests
        // need more rows than fit, so the size is set explicitly.
        MoveWindow(window, 0, 0, 600, 400, TRUE);
        r = FindWindowRecord(window);
        ASSERT_NE(nullptr, r);
        ASSERT_NE(nullptr, r->sideList);
    }
    void TearDown() override { ResetServerAnnouncements(); }

    // Reads the rows back from the control itself, so a test sees what the list box holds and not
    // what the record claims.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        int n = (int)SendMessageA(r->sideList, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; i++) {
            // LB_GETTEXT takes no buffer length, so the buffer must hold the longest row: a
            // symbol, a nick of 99 characters and the terminator make 101.
            char text[200] = "";
            SendMessageA(r->sideList, LB_GETTEXT, i, (LPARAM)text);
            rows.push_back(text);
        }
        return rows;
    }
    // The member list, the hash table and the rows agree: the same nicks in
    // the same order, each row the member's prefix and nick.
    testing::AssertionResult InStep() const
    {
        // Checked first, because the walk below relies on the links.
        if (!WellFormed(r->memberList)) return testing::AssertionFailure() << "list broken";
        std::vector<std::string> rows = Rows();
        // Declared outside the loop because afterwards it holds the number of members, which the
        // last check compares with the number of rows.
        size_t i = 0;
        for (StringListNode *n = r->memberList; n; n = n->next, i++) {
            if (i >= rows.size()) return testing::AssertionFailure() << "fewer rows than members";
            // A member without a ranked mode gives 0 and its row is the bare nick. Bits 1 + 8 + 2
            // give '@' alone, since just the highest rank is shown.
            char symbol = (char)ModeBitsToPrefixSymbol(n->value);
            std::string expected = symbol ? std::string(1, symbol) + n->text : std::string(n->text);
            if (rows[i] != expected) return testing::AssertionFailure() << "row " << i << " " << rows[i];
            // Compares node addresses, not names: an entry that leads to another node with the
            // same nick would also count as out of step.
            if (HashTableFind(n->text, nullptr, &r->memberHash) != n)
                return testing::AssertionFailure() << n->text << " not hashed";
        }
        if (i != rows.size()) return testing::AssertionFailure() << "more rows than members";
        return testing::AssertionSuccess();
    }
    int RowColour(int i) const { return (int)SendMessageA(r->sideList, LB_GETITEMDATA, i, 0); }
    // LB_GETSEL answers -1 for a row that does not exist, so the test is for more than 0 and such
    // a row reads as not selected.
    bool RowSelected(int i) const { return SendMessageA(r->sideList, LB_GETSEL, i, 0) > 0; }
    // Takes the whole row text with its symbol, so "+carol" is found and "carol" is not. Answers
    // -1 when no row matches.
    int RowOf(const std::string &text) const
    {
        std::vector<std::string> rows = Rows();
        for (size_t i = 0; i < rows.size(); i++)
            if (rows[i] == text) return (int)i;
        return -1;
    }

    MdiTestFrame frame;
    HWND window = nullptr;
    WindowRecord *r = nullptr;
};

// Members are added out of order, so each one has to find its place. vic, with op and voice,
// stands among the ops by name. "_under" comes after "Zoe" because '_' is 95 and the capital
// letters end at 90; compared with small letters, which start at 97, it would come first.
TEST_F(MemberListTest, SortedByRankThenNameWithoutCase)
{
    struct Add {
        const char *nick;
        int32_t bits;
    } adds[] = {
        {"bob", 1},       {"Alice", 1},         {"_under", 1},      {"zed", 1 | kVoice}, {"Carol", 1 | kOp},
        {"alice2", 1},    {"abe", 1 | kOp},     {"Hal", 1 | kHalf}, {"Zoe", 1},          {"amy", 1 | kVoice},
        {"BOB2", 1},      {"vic", 1 | kOp | kVoice},
    };
    // For a new member the answer is the very set of bits passed in.
    for (const Add &a : adds) EXPECT_EQ(a.bits, UpdateChannelMember(a.nick, r, MEMBER_CHANGE, a.bits)) << a.nick;
    std::vector<std::string> expected = {"@abe", "@Carol", "@vic", "%Hal", "+amy",   "+zed",
                                         "Alice", "alice2", "bob",  "BOB2", "Zoe",   "_under"};
    EXPECT_EQ(expected, Rows());
    EXPECT_TRUE(InStep());
    // The first character word is lower-cased.
    EXPECT_EQ('c', r->memberList->next->words1[kMemberFirstCharWord]);
}

TEST_F(MemberListTest, OpThenVoiceMovesOnceAndLosingOpDropsToVoiceRank)
{
    for (const char *nick : {"ann", "dave", "zak"}) UpdateChannelMember(nick, r, MEMBER_CHANGE, 1);
    UpdateChannelMember("bea", r, MEMBER_CHANGE, 1 | kVoice);
    UpdateChannelMember("eve", r, MEMBER_CHANGE, 1 | kVoice);
    UpdateChannelMember("omar", r, MEMBER_CHANGE, 1 | kOp);

    // A positive value is added to the bits already held: 1 with 8 gives 9, and dave moves from
    // the plain names to the ops, before omar by name.
    EXPECT_EQ(1 | kOp, UpdateChannelMember("dave", r, MEMBER_CHANGE, kOp));
    EXPECT_EQ((std::vector<std::string>{"@dave", "@omar", "+bea", "+eve", "ann", "zak"}), Rows());
    // Bits go from 9 to 11, but op still decides the rank, so the row stays where it is. The nick
    // is matched without case and the row keeps its first spelling.
    EXPECT_EQ(1 | kOp | kVoice, UpdateChannelMember("DAVE", r, MEMBER_CHANGE, kVoice));
    EXPECT_EQ((std::vector<std::string>{"@dave", "@omar", "+bea", "+eve", "ann", "zak"}), Rows());
    // Bits already held change nothing and answer the bits.
    EXPECT_EQ(1 | kOp | kVoice, UpdateChannelMember("dave", r, MEMBER_CHANGE, kOp));

    // A negative value takes bits away: 11 without 8 leaves 3, so the row changes from '@' to '+'
    // and lands between bea and eve.
    EXPECT_EQ(1 | kVoice, UpdateChannelMember("dave", r, MEMBER_CHANGE, -kOp));
    EXPECT_EQ((std::vector<std::string>{"@omar", "+bea", "+dave", "+eve", "ann", "zak"}), Rows());
    // Removing bits it does not hold changes nothing.
    EXPECT_EQ(1 | kVoice, UpdateChannelMember("dave", r, MEMBER_CHANGE, -kHalf));
    // 3 without 2 leaves 1, the plain member bit, and the row drops below the voiced ones without
    // a symbol.
    EXPECT_EQ(1, UpdateChannelMember("dave", r, MEMBER_CHANGE, -kVoice));
    EXPECT_EQ((std::vector<std::string>{"@omar", "+bea", "+eve", "ann", "dave", "zak"}), Rows());
    EXPECT_TRUE(InStep());
}

TEST_F(MemberListTest, TestAndStateOperations)
{
    UpdateChannelMember("four", r, MEMBER_CHANGE, 1 | kHalf);
    UpdateChannelMember("two", r, MEMBER_CHANGE, 1 | kVoice);
    // Value 0 asks for all the bits. Any other value is answered whole as soon as one of its bits
    // is held: "two" holds 3, so asking for voice or op (10) answers 10 and not the shared bit 2.
    struct Case {
        const char *nick;
        int32_t value, result;
    } cases[] = {
        {"four", kHalf, kHalf},  {"two", kHalf, 0},        {"four", 0, 1 | kHalf},
        {"TWO", 0, 1 | kVoice},  {"two", kVoice | kOp, kVoice | kOp}, {"nobody", 0, 0},
        {"nobody", kHalf, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.result, UpdateChannelMember(c.nick, r, MEMBER_TEST, c.value)) << c.nick << " " << c.value;

    // The answer is the member's mode bits, 3, not the state just written. The state goes to a
    // word of its own and leaves the modes alone.
    EXPECT_EQ(1 | kVoice, UpdateChannelMember("two", r, MEMBER_SET_STATE, 2));
    // "two" is the second node because half-op ranks above voice.
    EXPECT_EQ(2, r->memberList->next->words1[kMemberStateWord]);
    EXPECT_EQ(0, UpdateChannelMember("nobody", r, MEMBER_SET_STATE, 2));
}

TEST_F(MemberListTest, RefusedCallsChangeNothing)
{
    UpdateChannelMember("here", r, MEMBER_CHANGE, 1);
    // 100 characters is the shortest length refused; the end of the test shows that 99 pass.
    std::string longNick(100, 'n');
    WindowRecord *status = FindWindowRecord(CreateTypedWindow("Status", WT_STATUS, 0, 0));
    // A copy with the same contents at another address. "here" is a member with bits 1, so an
    // answer of 0 shows that the record's own address decides, not what is in it.
    WindowRecord dead = *r;
    struct Case {
        const char *what;
        const char *nick;
        WindowRecord *record;
        int operation;
        int32_t value;
    } cases[] = {
        {"empty nick", "", r, MEMBER_CHANGE, 1},
        {"null nick", nullptr, r, MEMBER_CHANGE, 1},
        {"nick of 100", longNick.c_str(), r, MEMBER_CHANGE, 1},
        {"not a channel", "here", status, MEMBER_TEST, 0},
        {"record not in the list", "here", &dead, MEMBER_TEST, 0},
        {"null record", "here", nullptr, MEMBER_REMOVE, 0},
        {"value 0 adds nothing", "new", r, MEMBER_CHANGE, 0},
        {"removing bits creates nothing", "new", r, MEMBER_CHANGE, -kOp},
        {"removing a stranger", "stranger", r, MEMBER_REMOVE, 0},
        {"unknown operation", "here", r, 7, 1},
    };
    for (const Case &c : cases) EXPECT_EQ(0, UpdateChannelMember(c.nick, c.record, c.operation, c.value)) << c.what;
    // The answers alone would not show a side effect, so the rows and the count confirm that "new"
    // was not created and "here" was not removed.
    EXPECT_EQ(std::vector<std::string>{"here"}, Rows());
    EXPECT_EQ(1, ListCount(r->memberList));
    // 99 characters is still a nick.
    std::string nick99(99, 'm');
    EXPECT_EQ(1, UpdateChannelMember(nick99.c_str(), r, MEMBER_CHANGE, 1));
}

TEST_F(MemberListTest, RemoveAnswersTheFormerBitsAndForgetsTheMember)
{
    UpdateChannelMember("keep", r, MEMBER_CHANGE, 1);
    UpdateChannelMember("gone", r, MEMBER_CHANGE, 1 | kOp);
    // The nick matches without case, and the answer is what the member held before it went, 9. A
    // nick change passes these bits on to the new nick.
    EXPECT_EQ(1 | kOp, UpdateChannelMember("GONE", r, MEMBER_REMOVE, 0));
    // Checked on its own, because InStep looks up just the nicks still in the list and would not
    // notice an entry left behind.
    EXPECT_EQ(nullptr, HashTableFind("gone", nullptr, &r->memberHash));
    EXPECT_EQ(std::vector<std::string>{"keep"}, Rows());
    EXPECT_EQ(0, UpdateChannelMember("gone", r, MEMBER_TEST, 0));
    EXPECT_TRUE(InStep());
}

TEST_F(MemberListTest, RowsComingAndGoingAboveTheTopKeepTheVisibleRows)
{
    char nick[16];
    for (int i = 0; i < 80; i++) {
        // The zero padding makes name order equal number order, so row 30 is "n030".
        FormatText(nick, sizeof nick, "n%03d", i);
        UpdateChannelMember(nick, r, MEMBER_CHANGE, 1);
    }
    // Sets the view that the 80 adds left pending, so that it cannot move the list after the test
    // has scrolled it.
    RedrawMemberList(r);
    SendMessageA(r->sideList, LB_SETTOPINDEX, 30, 0);
    SendMessageA(r->sideList, LB_SETCARETINDEX, 35, FALSE);
    // The remaining numbers hold only if the list is long enough to scroll to row 30, so the test
    // stops here if it is not.
    ASSERT_EQ(30, SendMessageA(r->sideList, LB_GETTOPINDEX, 0, 0));
    std::string topRow = Rows()[30];

    // Row 5 lies above the top row, so the rows in view move up by one index: top 30 becomes 29
    // and caret 35 becomes 34, with the same text at the top.
    UpdateChannelMember("n005", r, MEMBER_REMOVE, 0);
    RedrawMemberList(r);
    EXPECT_EQ(29, SendMessageA(r->sideList, LB_GETTOPINDEX, 0, 0));
    EXPECT_EQ(topRow, Rows()[29]);
    EXPECT_EQ(34, SendMessageA(r->sideList, LB_GETCARETINDEX, 0, 0));

    // '-' sorts before the digits and 'a' before 'n', so this becomes row 0 and pushes top and
    // caret back to 30 and 35.
    UpdateChannelMember("a-first", r, MEMBER_CHANGE, 1);
    RedrawMemberList(r);
    EXPECT_EQ(30, SendMessageA(r->sideList, LB_GETTOPINDEX, 0, 0));
    EXPECT_EQ(topRow, Rows()[30]);
    EXPECT_EQ(35, SendMessageA(r->sideList, LB_GETCARETINDEX, 0, 0));

    // A row below the view changes nothing above it.
    UpdateChannelMember("zz-last", r, MEMBER_CHANGE, 1);
    RedrawMemberList(r);
    EXPECT_EQ(30, SendMessageA(r->sideList, LB_GETTOPINDEX, 0, 0));
    EXPECT_TRUE(InStep());
}

TEST_F(MemberListTest, ABurstOfChangesSetsTheViewOnceAfterwards)
{
    char nick[16];
    for (int i = 0; i < 60; i++) {
        FormatText(nick, sizeof nick, "m%03d", i);
        UpdateChannelMember(nick, r, MEMBER_CHANGE, 1);
    }
    RedrawMemberList(r);
    SendMessageA(r->sideList, LB_SETTOPINDEX, 20, 0);
    ASSERT_EQ(20, SendMessageA(r->sideList, LB_GETTOPINDEX, 0, 0));
    // During the burst the view is only noted...
    for (int i = 0; i < 5; i++) {
        FormatText(nick, sizeof nick, "a%03d", i);
        UpdateChannelMember(nick, r, MEMBER_CHANGE, 1);
    }
    // Five rows now stand above "m000", yet the top index is unchanged, because the control has
    // not been given its new view.
    EXPECT_EQ(20, SendMessageA(r->sideList, LB_GETTOPINDEX, 0, 0));
    // ... and set once the program waits for messages: the same rows at the top.
    DWORD end = GetTickCount() + 2000;
    // Ends as soon as the view is set, at 20 + 5 = 25, or after two seconds, so that a failure
    // shows in the check below instead of hanging the run.
    while (SendMessageA(r->sideList, LB_GETTOPINDEX, 0, 0) != 25 && GetTickCount() < end) {
        PumpMessages();
        Sleep(5);
    }
    EXPECT_EQ(25, SendMessageA(r->sideList, LB_GETTOPINDEX, 0, 0));
    EXPECT_EQ("m020", Rows()[25]);
    EXPECT_TRUE(InStep());
}

TEST_F(MemberListTest, AHiddenListStaysHidden)
{
    ApplyChannelListSettings(window, kListOptionNone);
    ASSERT_FALSE(IsWindowVisible(r->sideList));
    UpdateChannelMember("quiet", r, MEMBER_CHANGE, 1);
    // Pumping on both sides of a short sleep gives the delayed redraw time to run, as that is the
    // step that could show the list again.
    PumpMessages();
    Sleep(30);
    PumpMessages();
    // Reads the style bit of the list itself: IsWindowVisible also depends on the parents, and
    // WM_SETREDRAW with TRUE sets WS_VISIBLE even on a hidden window.
    EXPECT_FALSE(GetWindowLongA(r->sideList, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(std::vector<std::string>{"quiet"}, Rows());

    // Hidden in the middle of a burst: it stays hidden after the redraw.
    ApplyChannelListSettings(window, kListOptionRight);
    ASSERT_TRUE(IsWindowVisible(r->sideList));
    UpdateChannelMember("loud", r, MEMBER_CHANGE, 1);
    // The add has left a redraw pending from when the list was visible. Position and window are
    // changed by hand in between, so the redraw must go by the present state.
    r->sideListPosition = MEMBER_LIST_NONE;
    ShowWindow(r->sideList, SW_HIDE);
    RedrawMemberList(r);
    EXPECT_FALSE(GetWindowLongA(r->sideList, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(MemberListTest, ARenamedMemberKeepsItsRowColourAndSelection)
{
    UpdateChannelMember("alpha", r, MEMBER_CHANGE, 1);
    UpdateChannelMember("carol", r, MEMBER_CHANGE, 1 | kVoice);
    UpdateChannelMember("zulu", r, MEMBER_CHANGE, 1);
    int row = RowOf("+carol");
    SendMessageA(r->sideList, LB_SETITEMDATA, row, 4);
    SendMessageA(r->sideList, LB_SETSEL, TRUE, row);
    // Voice ranks above the two plain members, so carol heads the list and the next line marks the
    // right node.
    ASSERT_STREQ("carol", r->memberList->text);
    r->memberList->words2[kMemberColourFixedWord] = 2;

    // The nick-change handler's sequence.
    MemberRenameFlags = kMemberRenaming;
    // With the renaming flag set, the remove saves the row's colour, its colour-fixed word and its
    // selection in globals before the row goes.
    int32_t bits = UpdateChannelMember("carol", r, MEMBER_REMOVE, 0);
    EXPECT_EQ(kMemberRenaming | kMemberWasSelected, MemberRenameFlags);
    EXPECT_EQ(4, RenamedMemberColour);
    EXPECT_EQ(2, RenamedMemberColourFixed);
    // The next add takes the saved values over, which is why the remove and the add must follow
    // each other directly.
    EXPECT_EQ(bits, UpdateChannelMember("zara", r, MEMBER_CHANGE, bits));

    // Cleared by the add, so that a later join does not inherit the colour.
    EXPECT_EQ(0, MemberRenameFlags);
    int now = RowOf("+zara");
    // The bits were handed on, so zara has voice and stands first, although by name alone she
    // would come after alpha.
    ASSERT_EQ(0, now);
    EXPECT_EQ(4, RowColour(now));
    EXPECT_TRUE(RowSelected(now));
    EXPECT_EQ(2, r->memberList->words2[kMemberColourFixedWord]);
    EXPECT_TRUE(InStep());

    // An unselected member stays unselected under its new nick.
    MemberRenameFlags = kMemberRenaming;
    bits = UpdateChannelMember("alpha", r, MEMBER_REMOVE, 0);
    EXPECT_EQ(kMemberRenaming | kMemberWasNotSelected, MemberRenameFlags);
    UpdateChannelMember("omega", r, MEMBER_CHANGE, bits);
    EXPECT_FALSE(RowSelected(RowOf("omega")));
    // alpha had no colour of its own, so the row data carried over is 99, the value for none.
    EXPECT_EQ(99, RowColour(RowOf("omega")));
}

TEST_F(MemberListTest, ColoursFromRememberedAttributesRulesOrNone)
{
    // A remembered attribute with the colour-fixed flag gives the colour and
    // is used up; one without the flag leaves the colour to the rules.
    StringListNode *eve = ListAddNode(r->rememberedMembers, "Eve", 0, 0);
    eve->words1[kRememberedColourWord] = 6;
    eve->words2[0] = 2;
    StringListNode *ray = ListAddNode(r->rememberedMembers, "ray", 0, 0);
    ray->words1[kRememberedColourWord] = 9;
    UpdateChannelMember("eve", r, MEMBER_CHANGE, 1);
    EXPECT_EQ(6, RowColour(RowOf("eve")));
    EXPECT_EQ(2, r->memberList->words2[kMemberColourFixedWord]);
    // Just the entry for eve has gone; the one for ray waits for its own nick.
    ASSERT_EQ(1, ListCount(r->rememberedMembers));

    UpdateChannelMember("RAY", r, MEMBER_CHANGE, 1);
    // The stored 9 is ignored without the flag, and with no rule colour the row gets 99.
    EXPECT_EQ(99, RowColour(RowOf("RAY")));
    // The entry is used up even though its colour was not taken.
    EXPECT_EQ(nullptr, r->rememberedMembers);

    StandinNickColour = 3;
    UpdateChannelMember("ruled", r, MEMBER_CHANGE, 1);
    EXPECT_EQ(3, RowColour(RowOf("ruled")));
    // With the rules off again, a colour lost in the mode change below would show as 99 instead of
    // 6.
    StandinNickColour = -1;

    // A change of modes keeps an explicitly set colour, and the selection.
    SendMessageA(r->sideList, LB_SETSEL, TRUE, RowOf("eve"));
    UpdateChannelMember("eve", r, MEMBER_CHANGE, kOp);
    int row = RowOf("@eve");
    ASSERT_EQ(0, row);
    EXPECT_EQ(6, RowColour(row));
    EXPECT_TRUE(RowSelected(row));
    EXPECT_EQ(2, r->memberList->words2[kMemberColourFixedWord]);
}

TEST_F(MemberListTest, WorksWithoutAHashTableAndAfterClearing)
{
    UpdateChannelMember("one", r, MEMBER_CHANGE, 1);
    // With 1 the table itself goes, and the calls that follow must find members through the list
    // alone.
    HashTableClear(&r->memberHash, 1);
    UpdateChannelMember("two", r, MEMBER_CHANGE, 1 | kOp);
    EXPECT_EQ(1 | kOp, UpdateChannelMember("TWO", r, MEMBER_TEST, 0));
    EXPECT_EQ(1, UpdateChannelMember("one", r, MEMBER_REMOVE, 0));
    EXPECT_EQ(std::vector<std::string>{"@two"}, Rows());

    // A table is needed again before members are added, since InStep looks each one up in it.
    HashTableCreate(&r->memberHash, 99);
    ClearChannelMembers(r);
    EXPECT_EQ(nullptr, r->memberList);
    EXPECT_TRUE(Rows().empty());
    UpdateChannelMember("b", r, MEMBER_CHANGE, 1);
    UpdateChannelMember("a", r, MEMBER_CHANGE, 1);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), Rows());
    EXPECT_TRUE(InStep());

    // A list emptied elsewhere (as the part handling may do) is followed.
    ListFree(r->memberList);
    r->memberList = nullptr;
    // The entries point to the nodes just freed, so they must go too. With 0 the table stays
    // usable, and InStep below finds the new members in it.
    HashTableClear(&r->memberHash, 0);
    SendMessageA(r->sideList, LB_RESETCONTENT, 0, 0);
    UpdateChannelMember("c", r, MEMBER_CHANGE, 1);
    UpdateChannelMember("b", r, MEMBER_CHANGE, 1);
    EXPECT_EQ((std::vector<std::string>{"b", "c"}), Rows());
    EXPECT_TRUE(InStep());
}

// ---- side and width ----

void StoreListValue(const char *channel, const char *value)
{
    // The key is the encoded channel name, the same encoding StoredListValue uses. A null value
    // leaves the channel without a stored one.
    char key[kWindowKeyBuffer];
    EncodeWindowKey(channel, key, sizeof key);
    IniWriteString(kSectionMemberLists, key, value, SettingsPath);
}

// Answers an empty string when the channel has no value, which the tests below use to see that an
// entry was deleted.
std::string StoredListValue(const char *channel)
{
    char key[kWindowKeyBuffer], value[200];
    EncodeWindowKey(channel, key, sizeof key);
    IniReadString(kSectionMemberLists, key, nullptr, value, sizeof value, SettingsPath);
    return value;
}

TEST_F(MemberListTest, StoredPositionAndWidth)
{
    OptionSetting(OPT_MEMBER_LIST_DEFAULT) = 1;
    // Positions are 0 for right, 1 for left and 2 for off. An unknown word gives the default side,
    // set to 1 above so that it differs from right. A width of -1 in this table stands for the
    // limit worked out below.
    struct Case {
        const char *value;
        int position, width;
    } cases[] = {
        {nullptr, 1, 0}, {"right", 0, 0},   {"LEFT,140", 1, 140}, {"off,20", 2, 20},
        {"sideways", 1, 0}, {"right,-2", 0, -2}, {"left,5000", 1, -1},
    };
    RECT client;
    GetClientRect(window, &client);
    // The widest list that still fits: with a client width of 580 and a scroll bar of 17 the limit
    // is 561, and a stored 5000 is cut to that.
    int limit = client.right - 2 - GetSystemMetrics(SM_CXVSCROLL);
    for (const Case &c : cases) {
        StoreListValue(r->name, c.value);
        EXPECT_EQ(c.position, GetChannelListPosition(window)) << (c.value ? c.value : "none");
        // A stored -2 is a value in its own right and comes back unchanged, so it is kept apart
        // from the table's -1.
        EXPECT_EQ(c.width < 0 && c.width != -2 ? limit : c.width, GetChannelListWidth(window))
            << (c.value ? c.value : "none");
    }
    // Not a channel: the default; an unusable default reads as the right side.
    HWND status = CreateTypedWindow("Status", WT_STATUS, 0, 0);
    EXPECT_EQ(1, GetChannelListPosition(status));
    EXPECT_EQ(0, GetChannelListWidth(status));
    OptionSetting(OPT_MEMBER_LIST_DEFAULT) = 7;
    EXPECT_EQ(0, GetChannelListPosition(status));
}

TEST_F(MemberListTest, WidthFromTheStoreTheDefaultOrASampleText)
{
    // Measures the sample with the window's own font, so the expected width follows the fonts of
    // the machine running the test.
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, r->font);
    SIZE sample;
    GetTextExtentPoint32A(dc, "XoXoXoXoXoX", 11, &sample);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    // A sample 77 wide and a scroll bar of 17 would give 97.
    int sampleWidth = sample.cx + GetSystemMetrics(SM_CXVSCROLL) + 3;

    StoreListValue(r->name, "right,150");
    SetMemberListWidth(r, 1);
    EXPECT_EQ(150, r->sideListWidth);
    // With 0 the stored 150 is passed over and the sample decides; with 1 the order is stored
    // width, then the default option, then the sample.
    SetMemberListWidth(r, 0);
    EXPECT_EQ(sampleWidth, r->sideListWidth);

    StoreListValue(r->name, nullptr);
    OptionSetting(OPT_MEMBER_LIST_WIDTH) = 120;
    SetMemberListWidth(r, 1);
    EXPECT_EQ(120, r->sideListWidth);
    OptionSetting(OPT_MEMBER_LIST_WIDTH) = 0;
    SetMemberListWidth(r, 1);
    EXPECT_EQ(sampleWidth, r->sideListWidth);
    // -2 is no width in pixels but asks for the sample width.
    StoreListValue(r->name, "left,-2");
    SetMemberListWidth(r, 1);
    EXPECT_EQ(sampleWidth, r->sideListWidth);
}

TEST_F(MemberListTest, OptionBitsOfTheDialog)
{
    // A second channel without a window, there to show that clearing all reaches beyond the
    // channel the dialog was opened for.
    StoreListValue("#other", "left");
    StoreListValue(r->name, "right,150");
    OptionSetting(OPT_MEMBER_LIST_DEFAULT) = 0;

    ApplyChannelListSettings(window, kListOptionLeft);
    EXPECT_EQ(1, r->sideListPosition);
    // Only the side was chosen, so the stored width of 150 survives the change.
    EXPECT_EQ("left,150", StoredListValue(r->name));

    ApplyChannelListSettings(window, kListOptionNone | kListOptionResetWidth);
    EXPECT_EQ(2, r->sideListPosition);
    EXPECT_FALSE(IsWindowVisible(r->sideList));
    EXPECT_FALSE(IsWindowEnabled(r->sideList));
    // The width reset drops the 150, and without a width the value is the bare word.
    EXPECT_EQ("off", StoredListValue(r->name));

    // No side given: the channel's value goes and the default applies.
    ApplyChannelListSettings(window, kListOptionResetWidth);
    EXPECT_EQ("", StoredListValue(r->name));
    EXPECT_EQ(0, r->sideListPosition);
    EXPECT_TRUE(IsWindowVisible(r->sideList));
    EXPECT_TRUE(IsWindowEnabled(r->sideList));

    // Make default: the global side and width become this window's.
    ApplyChannelListSettings(window, kListOptionLeft | kListOptionDefault);
    EXPECT_EQ(1, OptionSetting(OPT_MEMBER_LIST_DEFAULT));
    EXPECT_EQ(r->sideListWidth, OptionSetting(OPT_MEMBER_LIST_WIDTH));
    // The channel's own value is removed, since it would otherwise override the new default; the
    // position read next comes from the global option.
    EXPECT_EQ("", StoredListValue(r->name));
    EXPECT_EQ(1, GetChannelListPosition(window));

    // Clear all deletes every channel's value.
    StoreListValue(r->name, "right,90");
    ApplyChannelListSettings(window, kListOptionClearAll);
    EXPECT_EQ("", StoredListValue("#other"));
    EXPECT_EQ("", StoredListValue(r->name));

    // Cancelled: nothing.
    StoreListValue(r->name, "right,90");
    ApplyChannelListSettings(window, 0);
    EXPECT_EQ("right,90", StoredListValue(r->name));
}

// ---- the splitter ----

class SplitterTest : public MemberListTest {
protected:
    // Posts moves to the x positions and the release, then presses at the
    // list's edge; the drag loop takes them from the queue.
    int Drag(const std::vector<int> &xs)
    {
        // The splitter ignores presses in a window that is not the active child.
        ActiveChild = window;
        RECT list;
        GetWindowRect(r->sideList, &list);
        // The press and the moves are in client coordinates of the channel window, while
        // GetWindowRect answers in screen coordinates.
        MapWindowPoints(nullptr, window, (POINT *)&list, 2);
        POINT press = {list.left, 20};
        int last = press.x;
        for (int x : xs) {
            // Posted before the press, because the drag loop runs inside ChannelSplitterMouse and
            // nothing could be posted while it waits. The mask keeps the low 16 bits, so -40
            // travels as 65496 and reads as -40 again when taken as signed.
            PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x & 0xFFFF, 20));
            last = x;
        }
        // The release comes at the last position, so it adds no movement of its own.
        PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(last & 0xFFFF, 20));
        return ChannelSplitterMouse(r, press, MK_LBUTTON, 0);
    }
};

// A press with a slight jitter must not count as a drag: after two moves the answer is 0 and
// nothing is stored, though the pointer ended far from the edge.
TEST_F(SplitterTest, ADragOfTwoMovesChangesNothing)
{
    int before = r->sideListWidth;
    EXPECT_EQ(0, Drag({300, 310}));
    EXPECT_EQ(before, r->sideListWidth);
    EXPECT_EQ("", StoredListValue(r->name));
}

TEST_F(SplitterTest, DraggingSetsAndStoresTheWidth)
{
    RECT client;
    GetClientRect(window, &client);
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    ASSERT_EQ(1, Drag({400, 390, 380, 370, 360}));
    // The width runs from the last x to the right border, less the scroll bar and 3: with a client
    // width of 580 and a bar of 17, 580 - 360 - 20 gives 200.
    int expected = client.right - 360 - (bar + 3);
    EXPECT_EQ(expected, r->sideListWidth);
    EXPECT_EQ("right," + std::to_string(expected), StoredListValue(r->name));
    RECT list;
    GetWindowRect(r->sideList, &list);
    EXPECT_EQ(expected + 2, list.right - list.left); // laid out again
}

TEST_F(SplitterTest, DraggingPastTheEdgeGivesTheLimit)
{
    RECT client;
    GetClientRect(window, &client);
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    // Ends left of the window, at a negative x, where the plain formula would give a list wider
    // than the window.
    ASSERT_EQ(1, Drag({300, 200, 100, 0, -40}));
    // The same limit that GetChannelListWidth puts on a stored width that is too large.
    EXPECT_EQ(client.right - bar - 2, r->sideListWidth);
}

TEST_F(SplitterTest, NoDragOutsideTheHotZoneOrInAnInactiveWindow)
{
    ActiveChild = window;
    // Far to the left of the list, which stands on the right side, while the window is active; so
    // the position alone causes the refusal.
    POINT away = {10, 20};
    EXPECT_EQ(0, ChannelSplitterMouse(r, away, MK_LBUTTON, 0));
    // Now the other way round: the press is exactly on the edge, and only the active window is
    // lacking.
    ActiveChild = nullptr;
    RECT list;
    GetWindowRect(r->sideList, &list);
    MapWindowPoints(nullptr, window, (POINT *)&list, 2);
    POINT edge = {list.left, 20};
    EXPECT_EQ(0, ChannelSplitterMouse(r, edge, MK_LBUTTON, 0));
}

} // namespace
