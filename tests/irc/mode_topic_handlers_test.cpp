// MODE, TOPIC, KNOCK and PROP lines: member prefixes, key, limit and mode
// text of channel windows, bans handed to the ban cache, the own user
// modes, topics and their history, and the lines printed and sent.
#include "irc/mode_topic_handlers.h"

#include "frame/colours.h"
#include "irc/numeric_replies.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "tests/irc/handler_test_frame.h"

namespace {

int Op() { return ModeLetterToModeBit("o"); }
int Voice() { return ModeLetterToModeBit("v"); }
std::string Bits(int bits) { return std::to_string(bits); }
std::string Title(const WindowRecord *r)
{
    char title[500];
    GetWindowTextA(r->window, title, sizeof title);
    return title;
}
std::vector<std::string> BanCalls()
{
    std::vector<std::string> out;
    for (StringListNode *n = StandinBanCacheCalls; n; n = n->next)
        out.push_back(std::string(n->value ? "+" : "-") + n->text);
    ListFree(StandinBanCacheCalls);
    StandinBanCacheCalls = nullptr;
    return out;
}

struct ModeTopicTest : HandlerTest {};

TEST_F(ModeTopicTest, MemberPrefixesChangeWithTheirArguments)
{
    WindowRecord *r = Joined("#m", {"bob", "amy"});
    UpdateChannelMember("amy", r, 1, Voice());
    Sent().clear();
    int events = StandinEventCount;
    // Operator for the user, voice off for amy, voice for bob, in one line.
    Feed(":op!u@h MODE #m +o-v+v me amy bob");
    EXPECT_EQ((std::vector<std::string>{"me:" + Bits(1 | Op()), "bob:" + Bits(1 | Voice()), "amy:1"}), Members(r));
    // The key is unknown: one silent MODE query for it.
    EXPECT_EQ((std::vector<std::string>{"MODE #m\n"}), SentLines());
    EXPECT_EQ(2, ChannelSilentModeQueries(r)); // the join's and this one
    EXPECT_EQ("* op sets mode: +o-v+v me amy bob", Lines(r).back());
    EXPECT_EQ(GetSchemeColourIndex(kSchemeMode), LastColour(r));
    EXPECT_EQ((std::vector<std::string>{"37/1", "37/0"}), EventsSince(events));

    // The modes as one trailing word; a server as setter fires event 54.
    events = StandinEventCount;
    Feed(":irc.test MODE #m :-o me");
    EXPECT_EQ("me:1", Members(r)[2]);
    EXPECT_EQ((std::vector<std::string>{"54/1", "54/0"}), EventsSince(events));
    // A prefix letter without its argument ends the walk; a non-member
    // argument changes nothing.
    Feed(":op!u@h MODE #m +v nobody");
    Feed(":op!u@h MODE #m +vo bob");
    EXPECT_EQ("bob:" + Bits(1 | Voice()), Members(r)[0]);
}

TEST_F(ModeTopicTest, KeyLimitAndTheModeText)
{
    WindowRecord *r = Joined("#k");
    Feed(":op!u@h MODE #k +ntkl secret 25");
    EXPECT_STREQ("secret", r->channelKey);
    EXPECT_EQ(25, r->channelLimit);
    EXPECT_STREQ("[+ntlk 25 secret]", r->channelModes);
    EXPECT_EQ("#k [1] [+ntlk 25 secret]", Title(r));

    // Keys hidden: the mode text leaves the key out.
    OptionSetting(OPT_HIDE_CHANNEL_KEYS) = 1;
    Feed(":op!u@h MODE #k +s");
    EXPECT_STREQ("[+nstlk 25]", r->channelModes);
    OptionSetting(OPT_HIDE_CHANNEL_KEYS) = 0;

    // -k with the placeholder consumes it; -l takes no argument.
    Feed(":op!u@h MODE #k -lk+i * ");
    EXPECT_STREQ("", r->channelKey);
    EXPECT_EQ(0, r->channelLimit);
    EXPECT_STREQ("[+inst]", r->channelModes);
    Feed(":op!u@h MODE #k -inst");
    EXPECT_STREQ("[+]", r->channelModes);
    EXPECT_EQ("#k [1]", Title(r));
}

TEST_F(ModeTopicTest, BansGoToTheBanCache)
{
    WindowRecord *r = Joined("#b");
    Feed(":op!u@h MODE #b +bb-b *!*@a.host *!*@b.host *!*@c.host");
    EXPECT_EQ((std::vector<std::string>{"+*!*@a.host", "+*!*@b.host", "-*!*@c.host"}), BanCalls());
    EXPECT_EQ(1, StandinTimedUnbanRemovals);
    StandinTimedUnbanRemovals = 0;
    // A ban letter without its argument ends the walk; the letters before it
    // still count.
    Feed(":op!u@h MODE #b +mb");
    EXPECT_TRUE(BanCalls().empty());
    EXPECT_STREQ("[+m]", r->channelModes);
}

TEST_F(ModeTopicTest, ProtectedUsersAndUnknownChannels)
{
    WindowRecord *r = Joined("#p", {"bad", "friend"});
    UpdateChannelMember("me", r, 1, Op());
    UpdateChannelMember("bad", r, 1, Op());
    UpdateChannelMember("friend", r, 1, Op());
    Sent().clear();
    OptionSetting(OPT_PROTECT_ON) = 1;
    CopyText(StandinProtectedNick, "friend");
    Feed(":bad!u@h MODE #p -o friend");
    EXPECT_EQ((std::vector<std::string>{"MODE #p -o bad\n"}), SentLines());
    StandinProtectedNick[0] = 0;

    // A MODE for a channel without a window: nothing at all.
    Sent().clear();
    int events = StandinEventCount;
    size_t lines = Lines(status).size();
    Feed(":op!u@h MODE #none +o me");
    EXPECT_EQ(events, StandinEventCount);
    EXPECT_EQ(lines, Lines(status).size());
    EXPECT_TRUE(SentLines().empty());
}

TEST_F(ModeTopicTest, ModeLinesGoWhereTheChannelSays)
{
    WindowRecord *r = Joined("#d");
    r->channelOptions[CHANNEL_EVENT_MODE] = 2;
    Feed(":op!u@h MODE #d +m");
    EXPECT_EQ("* op sets mode on #d: +m", Lines(status).back());
    r->channelOptions[CHANNEL_EVENT_MODE] = 3;
    size_t lines = Lines(status).size();
    Feed(":op!u@h MODE #d +n");
    EXPECT_EQ(lines, Lines(status).size());
    EXPECT_STREQ("[+mn]", r->channelModes);
}

TEST_F(ModeTopicTest, OwnUserModes)
{
    ResetNumericReplyState();
    int events = StandinEventCount;
    Feed(":me MODE me :+iw");
    EXPECT_STREQ("[+iw]", OwnUserModes);
    Feed(":me MODE me +ox-w");
    EXPECT_STREQ("[+iox]", OwnUserModes);
    EXPECT_TRUE(HaveOperatorUserMode());
    Feed(":me MODE me -o");
    EXPECT_FALSE(HaveOperatorUserMode());
    EXPECT_EQ("70/1", EventsSince(events)[0]);
    EXPECT_EQ("* me sets mode: -o", Lines(status).back());
    ServerTypeFlags = kServerOperatorMode;
    Feed(":me MODE me +a");
    EXPECT_TRUE(HaveOperatorUserMode());
    ResetNumericReplyState();
}

TEST_F(ModeTopicTest, TopicsAndTheirHistory)
{
    WindowRecord *r = Joined("#t");
    Feed(":bob!u@h TOPIC #t :Welcome \x02" "all\x02");
    EXPECT_STREQ("Welcome \x02" "all\x02", r->topic);
    EXPECT_EQ("#t [1]: Welcome all", Title(r));
    EXPECT_EQ("* bob changes the topic to 'Welcome \x02" "all\x02'", Lines(r).back());
    EXPECT_EQ(GetSchemeColourIndex(kSchemeTopic), LastColour(r));
    Feed(":bob!u@h TOPIC #t :second");
    Feed(":bob!u@h TOPIC #t :Welcome \x02" "all\x02");
    std::vector<std::string> history;
    for (StringListNode *n = ChannelTopicHistory(r); n; n = n->next) history.push_back(n->text);
    EXPECT_EQ((std::vector<std::string>{"Welcome \x02" "all\x02", "second"}), history);

    // A topic of 500 characters is kept as 390; an empty one removes it.
    Feed(":bob!u@h TOPIC #t :" + std::string(500, 't'));
    EXPECT_EQ(390u, std::string(r->topic).size());
    Feed(":bob!u@h TOPIC #t :");
    EXPECT_STREQ("", r->topic);
    EXPECT_EQ("* bob removes the channel topic", Lines(r).back());
    EXPECT_EQ("#t [1]", Title(r));
    Feed(":bob!u@h TOPIC #t");
    EXPECT_STREQ("", r->topic);
}

TEST_F(ModeTopicTest, KnockAndPropertiesOfTheExtendedDialect)
{
    ServerTypeFlags = kServerExtendedChat;
    WindowRecord *r = Joined("#x");
    Feed(":bob!u@h KNOCK #x 475");
    EXPECT_EQ("* bob (u@h) asks to be let in " + std::string(LoadResString(MSG_KNOCK_NEEDS_KEY)), Lines(r).back());
    Feed(":bob!u@h PROP #x MEMBERKEY :sesame");
    EXPECT_STREQ("sesame", r->channelKey);
    EXPECT_STREQ("[+k sesame]", r->channelModes);
    Feed(":bob!u@h PROP #x MEMBERKEY :");
    EXPECT_STREQ("", r->channelKey);
    Feed(":bob!u@h PROP #x TOPIC :via property");
    EXPECT_STREQ("via property", r->topic);
    // Other properties show only for raw-event handlers.
    size_t lines = Lines(status).size();
    OptionSetting(OPT_RAW_EVENTS_ON) = 0;
    Feed(":bob!u@h PROP #x OWNERKEY :k");
    EXPECT_EQ(lines, Lines(status).size());
    OptionSetting(OPT_RAW_EVENTS_ON) = 1;
    Feed(":bob!u@h PROP #x OWNERKEY :k");
    EXPECT_EQ("bob PROP #x OWNERKEY k", Lines(status).back());
}

} // namespace
