// The names and topic replies of channels: 353/366 rebuilding a channel
// window's member list (prefixes, order, addresses, colours carried over),
// and 331/332/333 setting the topic, its history and the window title.
#include "irc/channel_replies.h"

#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "frame/colours.h"
#include "irc/numeric_replies.h"
#include "tests/irc/handler_test_frame.h"

namespace {

// Feeds raw server lines to the handlers and checks what they leave in the channel's record, its
// list box, its title and the status window. A names burst is one or more 353 lines closed by a
// 366, so a test sends the closing line before it looks at the members. What the handlers remember
// between lines is not part of a window, which is why the fixture resets it around each test.
// Member values are compared as bits built from the prefix tables, so the tests do not depend on
// which bit a mode letter has.
int Op() { return ModeLetterToModeBit("o"); }
int Voice() { return ModeLetterToModeBit("v"); }
std::string Title(const WindowRecord *r)
{
    char title[500];
    GetWindowTextA(r->window, title, sizeof title);
    return title;
}
// The rows of the channel's list box, as shown.
std::vector<std::string> Rows(const WindowRecord *r)
{
    std::vector<std::string> out;
    int count = (int)SendMessageA(r->sideList, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        // LB_GETTEXT takes no buffer size, so a row must fit into 199 characters and its
        // terminator.
        char row[200] = "";
        SendMessageA(r->sideList, LB_GETTEXT, i, (LPARAM)row);
        out.push_back(row);
    }
    return out;
}
// Searches the whole box, ignoring case, and gives -1 when the row is missing. The prefix is part
// of the row, so "bob" does not find "@bob".
int RowOf(const WindowRecord *r, const char *row)
{
    return (int)SendMessageA(r->sideList, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)row);
}

struct ChannelRepliesTest : HandlerTest {
    void SetUp() override
    {
        // The base comes first here and last in TearDown, so the reply state is reset while the
        // frame exists.
        HandlerTest::SetUp();
        ResetChannelReplyState();
    }
    void TearDown() override
    {
        ResetChannelReplyState();
        HandlerTest::TearDown();
    }
};

TEST_F(ChannelRepliesTest, NamesBurstFillsTheMemberListByRankAndName)
{
    WindowRecord *r = Joined("#c");
    ASSERT_NE(nullptr, r);
    ASSERT_NE(nullptr, r->sideList);
    Feed(":irc.test 353 me = #c :+zed @bob amy me!u@me.host");
    // Both 353 lines belong to one burst: members add up until the 366.
    Feed(":irc.test 353 me = #c :@al +Cat dan!d@dan.host");
    Feed(":irc.test 366 me #c :End of /NAMES list.");
    // Bit 1 is set for every member and the prefix bits are added to it, so a plain member has
    // exactly 1.
    std::string op = std::to_string(1 | Op()), voice = std::to_string(1 | Voice());
    EXPECT_EQ((std::vector<std::string>{"al:" + op, "bob:" + op, "Cat:" + voice, "zed:" + voice, "amy:1", "dan:1",
                                        "me:1"}),
              Members(r));
    // Ranks come first, then names without regard to case, so "Cat" stands before "zed". The box
    // and the member list must keep the same order.
    EXPECT_EQ((std::vector<std::string>{"@al", "@bob", "+Cat", "+zed", "amy", "dan", "me"}), Rows(r));
    EXPECT_EQ("#c [7]", Title(r));
    char address[kLineBuffer];
    // An entry sent as nick!user@host gives the member list the bare nick and the address list the
    // address.
    ASSERT_NE(nullptr, LookupNickAddress("dan", address));
    EXPECT_NE(std::string::npos, std::string(address).find("d@dan.host"));
    // The replies themselves are shown from the channel on.
    auto lines = Lines(status);
    EXPECT_TRUE(Contains(lines, "#c +zed @bob amy me!u@me.host"));
    EXPECT_TRUE(Contains(lines, "#c End of /NAMES list."));

    // A later burst replaces the list: members not named again are gone.
    Feed(":irc.test 353 me = #c :@me amy");
    Feed(":irc.test 366 me #c :End of /NAMES list.");
    EXPECT_EQ((std::vector<std::string>{"@me", "amy"}), Rows(r));
    EXPECT_EQ("#c [2]", Title(r));
}

TEST_F(ChannelRepliesTest, PrefixSymbolsAreTakenOnceEachInRankOrder)
{
    WindowRecord *r = Joined("#p");
    struct Case {
        const char *name;
        const char *member;
        int bits;
    } cases[] = {
        {"@+both", "both", 1 | Op() | Voice()},
        {"+@weird", "@weird", 1 | Voice()},
        {"@@twice", "@twice", 1 | Op()},
        {"plain", "plain", 1},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh reply state, so its burst replaces the member left by the
        // case before.
        ResetChannelReplyState();
        Feed(std::string(":irc.test 353 me = #p :") + c.name);
        Feed(":irc.test 366 me #p :End of /NAMES list.");
        // Prefixes are read from the highest rank down, each at most once. In "+@weird" the '@'
        // ranks above the '+' already taken, and in "@@twice" it is a repeat, so both stay in the
        // name.
        EXPECT_EQ((std::vector<std::string>{std::string(c.member) + ":" + std::to_string(c.bits)}), Members(r))
            << c.name;
    }
}

TEST_F(ChannelRepliesTest, NamesWithoutAWindowOrOutsideTheRulesChangeNoList)
{
    WindowRecord *r = Joined("#w");
    UpdateChannelMember("keep", r, 1, 1);
    Feed(":irc.test 353 me = #other :@x y");
    Feed(":irc.test 366 me #other :End of /NAMES list.");
    EXPECT_TRUE(Contains(Lines(status), "#other @x y"));
    // Taken after the replies that are shown, so that any further line shows up as a difference.
    int before = (int)Lines(status).size();
    // A channel name over 90 characters, or fewer than five words: nothing.
    Feed(":irc.test 353 me = #" + std::string(95, 'a') + " :x");
    Feed(":irc.test 353 me :x");
    // The name has 96 characters with its '#', and the second line has four words, so both miss
    // the limits.
    EXPECT_EQ(before, (int)Lines(status).size());
    // The member put in by hand is still there, because no burst named this channel.
    EXPECT_TRUE(Contains(Members(r), "keep:1"));
}

TEST_F(ChannelRepliesTest, AFixedRowColourSurvivesANewBurst)
{
    WindowRecord *r = Joined("#k");
    Feed(":irc.test 353 me = #k :bob amy");
    Feed(":irc.test 366 me #k :End of /NAMES list.");
    int row = RowOf(r, "bob");
    ASSERT_GE(row, 0);
    // The row's item data holds its colour; the word set on the member node below is what marks
    // that colour as fixed.
    SendMessageA(r->sideList, LB_SETITEMDATA, row, 4);
    for (StringListNode *n = r->memberList; n; n = n->next)
        if (std::string(n->text) == "bob") n->words2[kMemberColourFixedWord] = 2;
    Feed(":irc.test 353 me = #k :amy @bob");
    Feed(":irc.test 366 me #k :End of /NAMES list.");
    // The row must be looked up again: bob was second after amy, and as "@bob" he now comes first.
    row = RowOf(r, "@bob");
    ASSERT_GE(row, 0);
    EXPECT_EQ(4, (int)SendMessageA(r->sideList, LB_GETITEMDATA, row, 0));
    // The members remembered to carry colours over are released once the burst ends.
    EXPECT_EQ(nullptr, r->rememberedMembers);
}

TEST_F(ChannelRepliesTest, TopicAtJoinSetsTopicHistoryAndTitle)
{
    WindowRecord *r = Joined("#t");
    // The escape \x02 ends at the 'w' only because that is no hex digit; a word starting with a to
    // f would be swallowed into it.
    Feed(":irc.test 332 me #t :Hello \x02world\x02");
    Feed(":irc.test 332 me #t :Hello \x02world\x02");
    Feed(":irc.test 333 me #t setter 1700000000");
    EXPECT_STREQ("Hello \x02world\x02", r->topic);
    // The topic arrived twice, but a repeat adds no second history entry.
    EXPECT_EQ(1, ListCount(ChannelTopicHistory(r)));
    // The title shows the topic without its control codes, while the record above keeps them.
    EXPECT_EQ("#t [1]: Hello world", Title(r));
    auto lines = Lines(r);
    EXPECT_TRUE(Contains(lines, "* Topic is 'Hello "));
    // Only the start is compared, since the time that follows depends on the local zone and
    // format.
    EXPECT_TRUE(Contains(lines, "* Set by setter on "));
    EXPECT_EQ(GetSchemeColourIndex(kSchemeTopic), LastColour(r));

    // A long topic keeps 390 characters; 331 empties it.
    Feed(":irc.test 332 me #t :" + std::string(400, 'x'));
    EXPECT_EQ(390u, std::strlen(r->topic));
    Feed(":irc.test 331 me #t :No topic is set.");
    EXPECT_STREQ("", r->topic);
    // With an empty topic the colon goes as well; only the name and the member count remain.
    EXPECT_EQ("#t [1]", Title(r));
}

TEST_F(ChannelRepliesTest, TopicRepliesWithoutAWindowGoToTheStatusWindow)
{
    Feed(":irc.test 332 me #far :far topic");
    Feed(":irc.test 333 me #far setter 1700000000");
    auto lines = Lines(status);
    EXPECT_TRUE(Contains(lines, "#far far topic"));
    EXPECT_TRUE(Contains(lines, "#far topic set by setter on "));
    // A setter reply without its time takes the common display.
    Feed(":irc.test 333 me #far setter");
    EXPECT_TRUE(Contains(Lines(status), "#far setter"));
}

TEST_F(ChannelRepliesTest, ModesAndCreationTimeAnsweringTheJoinQueryAreNotShown)
{
    WindowRecord *r = Joined("#m");
    // Joining leaves one mode query pending whose answers are to stay hidden. The 324 and 329
    // below use it up, so the next pair is shown.
    ASSERT_EQ(1, ChannelSilentModeQueries(r));
    // Gives the key a value, so that the '*' further down can be seen to empty it.
    CopyText(r->channelKey, "old");
    int before = (int)Lines(status).size();
    Feed(":irc.test 324 me #m +nt");
    Feed(":irc.test 329 me #m 1700000000");
    EXPECT_EQ(before, (int)Lines(status).size());
    EXPECT_EQ(0, ChannelSilentModeQueries(r));
    EXPECT_EQ(0, ChannelSilentCreationReplies(r));
    // Asked for by the user: shown; '*' empties the key, 25 is the limit.
    Feed(":irc.test 324 me #m +ktl * 25");
    Feed(":irc.test 329 me #m 1700000000");
    EXPECT_STREQ("", r->channelKey);
    // Arguments go to the modes in order: 'k' takes the '*', 't' takes none and 'l' takes the 25.
    EXPECT_EQ(25, r->channelLimit);
    EXPECT_NE(std::string::npos, std::string(r->channelModes).find("25"));
    EXPECT_NE(std::string::npos, Title(r).find(r->channelModes));
    auto lines = Lines(status);
    EXPECT_TRUE(Contains(lines, "#m +ktl * 25"));
    EXPECT_TRUE(Contains(lines, "* #m was created on "));
    Feed(":irc.test 341 me bob #m");
    EXPECT_TRUE(Contains(Lines(status), "* Inviting bob to #m"));
}

TEST_F(ChannelRepliesTest, ARefusedRejoinClosesTheWaitingWindow)
{
    WindowRecord *r = Joined("#r");
    // The handle is copied because the record goes away with the window.
    HWND window = r->window;
    ChannelRejoinState(r) = 2;
    // The option is shared with other tests, so its value is put back at the end.
    int keep = OptionSetting(OPT_KEEP_CHANNELS_ON_CONNECT);
    OptionSetting(OPT_KEEP_CHANNELS_ON_CONNECT) = 0;
    Feed(":irc.test 474 me #r :Cannot join channel (+b)");
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(nullptr, Channel("#r"));
    EXPECT_TRUE(Contains(Lines(status), "* Cannot rejoin #r (the user is banned)"));
    // A refusal without a waiting window is only reported.
    Feed(":irc.test 473 me #x :Cannot join channel (+i)");
    EXPECT_TRUE(Contains(Lines(status), "* Cannot join #x (the channel is invite only)"));
    // With the keep option on the window stays, to be rejoined later.
    r = Joined("#s");
    ChannelRejoinState(r) = 3;
    OptionSetting(OPT_KEEP_CHANNELS_ON_CONNECT) = 1;
    Feed(":irc.test 403 me #s :No such channel");
    EXPECT_TRUE(IsWindowRecordAlive(r));
    // The window stops waiting for this rejoin, and the keep flag now marks it for a later one.
    EXPECT_EQ(0, ChannelRejoinState(r));
    EXPECT_EQ(1, ChannelKeepFlag(r));
    OptionSetting(OPT_KEEP_CHANNELS_ON_CONNECT) = keep;
}

TEST_F(ChannelRepliesTest, CannotSendIsShownInTheChannelWindow)
{
    WindowRecord *r = Joined("#q");
    Feed(":irc.test 404 me #q :Cannot send to channel");
    EXPECT_TRUE(Contains(Lines(r), "#q Cannot send to channel"));
}

} // namespace
