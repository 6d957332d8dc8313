// NOTICE, CTCP replies, WALLOPS, PING, PONG, ERROR and the extended
// dialect's EVENT and WHISPER, fed as server lines.
#include "irc/notice_handlers.h"

#include <ctime>

#include "frame/colours.h"
#include "tests/irc/handler_test_frame.h"

namespace {

// Answering 0 plays a script that halts the event, so a handler fed while this hook is installed
// should leave no line in the window.
int HaltAll(int event, int mode) { return 0; }
std::vector<std::string> seenEvents;
// Notes how many lines had already been sent when the event fired, so a test can prove which came
// first: "47/1 sent 1" is event 47 in mode 1, fired after one line had gone out. Answering 1 lets
// the handler carry on and print.
int RecordEvent(int event, int mode)
{
    seenEvents.push_back(std::to_string(event) + "/" + std::to_string(mode) + " sent " +
                         std::to_string(HandlerTest::Sent().size()));
    return 1;
}

struct NoticeTest : HandlerTest {};

TEST_F(NoticeTest, ServerNoticesBeforeRegistration)
{
    int events = StandinEventCount;
    Feed("NOTICE AUTH :*** Looking up your hostname");
    EXPECT_EQ("-irc.test- *** Looking up your hostname", Lines(status).back());
    EXPECT_EQ(NoticeColour, LastColour(status));
    // One notice fires its event twice, first in mode 1 and then in mode 0.
    EXPECT_EQ((std::vector<std::string>{"56/1", "56/0"}), EventsSince(events));
    // A notice without a text word: its one word is the text, to the user.
    Feed(":irc.test NOTICE :just this");
    EXPECT_EQ("-irc.test- just this", Lines(status).back());
}

TEST_F(NoticeTest, UserNoticesGoWhereTheSenderIs)
{
    // bob is in #a and #b but not in #c, which gives the three routes below: active channel with
    // the sender, active channel without, and no shared channel.
    WindowRecord *a = Joined("#a", {"bob"}), *b = Joined("#b", {"bob"}), *c = Joined("#c");
    // The active channel holds the sender: only there.
    ActiveChild = a->window;
    size_t na = Lines(a).size(), nb = Lines(b).size(), ns = Lines(status).size();
    int events = StandinEventCount;
    Feed(":bob!u@h NOTICE me :psst");
    EXPECT_EQ(na + 1, Lines(a).size());
    EXPECT_EQ("-bob- psst", Lines(a).back());
    EXPECT_EQ(nb, Lines(b).size());
    EXPECT_EQ(ns, Lines(status).size());
    EXPECT_EQ((std::vector<std::string>{"41/1", "41/0"}), EventsSince(events));
    // Another channel is active: every channel with the sender, not status.
    ActiveChild = c->window;
    size_t nc = Lines(c).size();
    Feed(":bob!u@h NOTICE me :both");
    EXPECT_EQ("-bob- both", Lines(a).back());
    EXPECT_EQ("-bob- both", Lines(b).back());
    EXPECT_EQ(nc, Lines(c).size());
    EXPECT_EQ(ns, Lines(status).size());
    // No shared channel: the status window.
    Feed(":far!u@h NOTICE me :hello");
    EXPECT_EQ("-far- hello", Lines(status).back());
    // Channel notices go into the channel window.
    Feed(":bob!u@h NOTICE @#b :to the ops");
    EXPECT_EQ("-bob:@#b- to the ops", Lines(b).back());
    // A halted notice shows nothing; an ignored sender neither.
    StandinScriptEventHook = HaltAll;
    // Counted again because the notice from far above added a line to the status window.
    ns = Lines(status).size();
    Feed(":far!u@h NOTICE me :hidden");
    StandinScriptEventHook = nullptr;
    OptionSetting(OPT_IGNORE_ON) = 1;
    // Ignoring needs both the option and a matching address here; the address is emptied again
    // straight after the feed.
    CopyText(StandinIgnoredAddress, "far!u@h");
    Feed(":far!u@h NOTICE me :ignored");
    StandinIgnoredAddress[0] = 0;
    EXPECT_EQ(ns, Lines(status).size());
}

TEST_F(NoticeTest, CtcpReplies)
{
    // A CTCP PING carries the time it was sent, so a stamp three seconds in the past must come
    // back as "3sec".
    std::string sent = std::to_string((long)std::time(nullptr) - 3);
    Feed(":bob!u@h NOTICE me :\x01PING " + sent + "\x01");
    std::string line = Lines(status).back();
    // Position 0 pins only the start of the line, leaving room for text after the seconds.
    EXPECT_EQ(0u, line.find("[bob PING reply]: 3sec")) << line;
    EXPECT_EQ(CtcpColour, LastColour(status));
    Feed(":bob!u@h NOTICE me :\x01VERSION client 1.0\x01");
    EXPECT_EQ("[bob VERSION reply]: client 1.0", Lines(status).back());
    // A PING argument that is no number cannot be turned into a delay and is shown as it came.
    Feed(":bob!u@h NOTICE me :\x01PING abc\x01");
    EXPECT_EQ("[bob PING reply]: abc", Lines(status).back());
    size_t lines = Lines(status).size();
    // Two \x01 marks with nothing between them print nothing.
    Feed(":bob!u@h NOTICE me :\x01\x01");
    EXPECT_EQ(lines, Lines(status).size());
}

TEST_F(NoticeTest, PingIsAnsweredBeforeAnyScriptSeesIt)
{
    seenEvents.clear();
    StandinScriptEventHook = RecordEvent;
    Feed("PING :irc.test token");
    StandinScriptEventHook = nullptr;
    EXPECT_EQ((std::vector<std::string>{"PONG :irc.test token\n"}), SentLines());
    EXPECT_EQ(0, Sent()[0].second);
    ASSERT_FALSE(seenEvents.empty());
    // "sent 1" shows the PONG was already out when the first event fired, so a halting script
    // cannot hold back the answer and cost the connection.
    EXPECT_EQ("47/1 sent 1", seenEvents[0]);
    EXPECT_EQ(kPingNotice, Lines(status).back());
    EXPECT_EQ(Info2Colour, LastColour(status));

    // Halted, or with the notice switched off: answered, nothing shown.
    Sent().clear();
    size_t lines = Lines(status).size();
    StandinScriptEventHook = HaltAll;
    Feed("PING irc.test");
    StandinScriptEventHook = nullptr;
    OptionSetting(OPT_QUIET_PING_REPLY) = 1;
    Feed("PING");
    // The halted PING and the bare one are both answered; a PING without a parameter gets a PONG
    // without one.
    EXPECT_EQ((std::vector<std::string>{"PONG :irc.test\n", "PONG\n"}), SentLines());
    EXPECT_EQ(lines, Lines(status).size());
}

TEST_F(NoticeTest, PongErrorAndWallops)
{
    Feed(":irc.test PONG irc.test :lag");
    EXPECT_EQ("* PONG from irc.test: lag", Lines(status).back());
    EXPECT_EQ(InfoColour, LastColour(status));
    size_t lines = Lines(status).size();
    Feed(":bob!u@h PONG irc.test :lag"); // from a user: not shown
    EXPECT_EQ(lines, Lines(status).size());

    // Cleared first, so the 1 below can only come from the throttling text in this line.
    ServerThrottled = 0;
    Feed("ERROR :Closing Link: me (Throttled: Reconnecting too fast)");
    EXPECT_EQ(1, ServerThrottled);
    EXPECT_EQ("Closing Link: me (Throttled: Reconnecting too fast)", Lines(status).back());
    EXPECT_EQ(Info2Colour, LastColour(status));
    ServerThrottled = 0;
    Feed("ERROR :Server shutting down");
    EXPECT_EQ(0, ServerThrottled);
    // Other errors get the word ERROR in front, while the closing-link text above is shown without
    // it.
    EXPECT_EQ("ERROR Server shutting down", Lines(status).back());

    Feed(":oper!u@h WALLOPS :network maintenance");
    EXPECT_EQ("!oper! network maintenance", Lines(status).back());
    EXPECT_EQ(GetSchemeColourIndex(kSchemeWallops), LastColour(status));
}

TEST_F(NoticeTest, EventsAndWhispersOfTheExtendedDialect)
{
    // Set before the lines are fed, as WHISPER and EVENT belong to the extended dialect.
    ServerTypeFlags = kServerExtendedChat;
    WindowRecord *r = Joined("#w", {"bob"});
    Feed(":bob!u@h WHISPER #w me :just you");
    EXPECT_EQ("*bob whispers* just you", Lines(r).back());
    EXPECT_EQ(ActionColour, LastColour(r));
    Feed(":irc.test EVENT 0 USER LOGON bob");
    EXPECT_EQ(0u, Lines(status).back().find("* irc.test: USER LOGON bob"));
}

} // namespace
