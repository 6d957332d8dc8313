// PRIVMSG lines: channel messages, private messages that open query
// windows or are collected in the single-message window, WHOIS of new
// correspondents, CTCP requests screened by the ignore list, messages to
// server masks, and lines the printer must survive.
#include "irc/message_handlers.h"

#include "frame/colours.h"
#include "irc/flood_control.h"
#include "tests/irc/handler_test_frame.h"

namespace {

std::string Title(const WindowRecord *r)
{
    char title[500];
    GetWindowTextA(r->window, title, sizeof title);
    return title;
}

int HaltQueryOpening(int event, int mode) { return event == 44 && mode == 1 ? 0 : 1; }

struct MessageTest : HandlerTest {
    void TearDown() override
    {
        ListFree(MessageHistory);
        MessageHistory = nullptr;
        StandinIgnoredAddress[0] = 0;
        HandlerTest::TearDown();
    }
};

TEST_F(MessageTest, ChannelMessages)
{
    WindowRecord *r = Joined("#c", {"bob"});
    int events = StandinEventCount;
    Feed(":bob!u@h PRIVMSG #c :hello  world");
    EXPECT_EQ("<bob> hello  world", Lines(r).back());
    EXPECT_EQ(NormalColour, LastColour(r));
    EXPECT_EQ((std::vector<std::string>{"63/1", "63/0"}), EventsSince(events));
    // To the channel's operators: the operator form, the notice colour.
    Feed(":bob!u@h PRIVMSG @#c :ops only");
    EXPECT_EQ("<bob:@#c> ops only", Lines(r).back());
    EXPECT_EQ(NoticeColour, LastColour(r));
    Feed(":bob!u@h PRIVMSG +#c :voiced");
    EXPECT_EQ("<bob:+#c> voiced", Lines(r).back());
    // No trailing parameter; a channel without a window shows nothing.
    Feed(":bob!u@h PRIVMSG #c word");
    EXPECT_EQ("<bob> word", Lines(r).back());
    size_t lines = Lines(status).size();
    Feed(":bob!u@h PRIVMSG #other :x");
    EXPECT_EQ(lines, Lines(status).size());
    // A sender ignored for channel messages.
    CopyText(StandinIgnoredAddress, "bob!u@h");
    OptionSetting(OPT_IGNORE_ON) = 1;
    lines = Lines(r).size();
    Feed(":bob!u@h PRIVMSG #c :hidden");
    EXPECT_EQ(lines, Lines(r).size());
}

TEST_F(MessageTest, PrivateMessagesOpenAQueryWindow)
{
    int events = StandinEventCount;
    Feed(":bob!user@bob.host PRIVMSG me :hi there");
    WindowRecord *q = FindQueryWindow("bob");
    ASSERT_NE(nullptr, q);
    EXPECT_EQ((std::vector<std::string>{"<bob> hi there"}), Lines(q));
    EXPECT_EQ("bob (user@bob.host)", Title(q));
    EXPECT_STREQ("user@bob.host", q->queryAddress);
    EXPECT_EQ((std::vector<std::string>{"44/1", "44/0", "63/1", "63/0"}), EventsSince(events));
    EXPECT_TRUE(SentLines().empty()); // no WHOIS unless asked for
    // The next message reuses the window.
    Feed(":bob!user@bob.host PRIVMSG me :again");
    EXPECT_EQ(2u, Lines(q).size());
    // A halted opening event shows nothing.
    StandinScriptEventHook = HaltQueryOpening;
    Feed(":amy!u@h PRIVMSG me :hello");
    StandinScriptEventHook = nullptr;
    EXPECT_EQ(nullptr, FindQueryWindow("amy"));
}

TEST_F(MessageTest, WhoisOfANewCorrespondent)
{
    OptionSetting(OPT_WHOIS_ON_QUERY) = 1;
    Feed(":bob!u@h PRIVMSG me :hi");
    ASSERT_EQ(1u, Sent().size());
    EXPECT_EQ("WHOIS bob\n", Sent()[0].first);
    EXPECT_EQ(1, Sent()[0].second); // an automatic line caused by bob

    // In the single-message window: one WHOIS per sender and address while
    // the history remembers it.
    Sent().clear();
    OptionSetting(OPT_SINGLE_MESSAGE_WINDOW) = 1;
    Feed(":amy!u@a.host PRIVMSG me :one");
    Feed(":amy!u@a.host PRIVMSG me :two");
    EXPECT_EQ((std::vector<std::string>{"WHOIS amy\n"}), SentLines());
    for (int i = 0; i < 299; i++) AgeMessageHistory();
    Feed(":amy!u@a.host PRIVMSG me :three");
    EXPECT_EQ(1u, Sent().size());
    Feed(":amy!u@other.host PRIVMSG me :four");
    EXPECT_EQ(2u, Sent().size());
    for (int i = 0; i < 301; i++) AgeMessageHistory();
    EXPECT_EQ(nullptr, MessageHistory);
}

TEST_F(MessageTest, TheSingleMessageWindowCollectsAndAQueryTakesTheLinesOver)
{
    OptionSetting(OPT_SINGLE_MESSAGE_WINDOW) = 1;
    Feed(":bob!u@h PRIVMSG me :first");
    Feed(":amy!u@h PRIVMSG me :other");
    Feed(":bob!u@h PRIVMSG me :second");
    WindowRecord *collected = FindWindowRecord(MessageWindow);
    ASSERT_NE(nullptr, collected);
    EXPECT_EQ(nullptr, FindQueryWindow("bob"));
    EXPECT_EQ((std::vector<std::string>{"<bob> first", "<amy> other", "<bob> second"}), Lines(collected));
    EXPECT_EQ("Messages: bob (u@h)", Title(collected));

    // A notify-list user who is online gets a query window all the same.
    NotifyEntry entry = {};
    CopyText(entry.name, "friend");
    entry.online = 1;
    NotifyList = &entry;
    Feed(":friend!u@h PRIVMSG me :hello");
    NotifyList = nullptr;
    EXPECT_NE(nullptr, FindQueryWindow("friend"));

    // A query opened later takes bob's lines, in order, with what the
    // single-message window held before them.
    OptionSetting(OPT_SINGLE_MESSAGE_WINDOW) = 0;
    Feed(":bob!u@h PRIVMSG me :third");
    WindowRecord *q = FindQueryWindow("bob");
    ASSERT_NE(nullptr, q);
    EXPECT_EQ((std::vector<std::string>{"<bob> first", "<bob> second", "<bob> third"}), Lines(q));
    EXPECT_EQ((std::vector<std::string>{"<amy> other"}), Lines(collected));
    EXPECT_EQ(ListCount(collected->lineList), collected->lineCount);
}

TEST_F(MessageTest, CtcpRequestsAndActions)
{
    WindowRecord *r = Joined("#c", {"bob"});
    int calls = StandinCtcpRequestCalls;
    Feed(":bob!u@h PRIVMSG #c :\x01" "ACTION waves\x01");
    EXPECT_EQ(calls + 1, StandinCtcpRequestCalls);
    EXPECT_STREQ("\x01" "ACTION waves\x01", StandinCtcpRequestText);
    // A private action from an ignored sender without a query: dropped.
    OptionSetting(OPT_IGNORE_ON) = 1;
    CopyText(StandinIgnoredAddress, "bad!u@h");
    Feed(":bad!u@h PRIVMSG me :\x01" "ACTION shouts\x01");
    Feed(":bad!u@h PRIVMSG me :\x01VERSION\x01");
    EXPECT_EQ(calls + 1, StandinCtcpRequestCalls);
    // A plain message of that sender while its query is open is shown: the
    // ignore test for private messages is skipped when a window exists.
    CreateTypedWindow("bad", WT_PRIVATE, WS_QUERY, 0);
    Feed(":bad!u@h PRIVMSG me :let me talk");
    EXPECT_EQ("<bad> let me talk", Lines(FindQueryWindow("bad")).back());
    // An action to a channel without a window goes nowhere.
    Feed(":bob!u@h PRIVMSG #gone :\x01" "ACTION x\x01");
    EXPECT_EQ(calls + 1, StandinCtcpRequestCalls);
    (void)r;
}

TEST_F(MessageTest, ServerMasksProbesAndOddLines)
{
    Feed(":oper!u@h PRIVMSG $*.test :maintenance");
    EXPECT_EQ("*oper* maintenance", Lines(status).back());
    EXPECT_EQ(GetSchemeColourIndex(kSchemePrivate), LastColour(status));
    // The echo of flood control's probe shows nothing.
    size_t lines = Lines(status).size();
    std::string probe = std::string(":me!u@h PRIVMSG me :") + kProbeText;
    Feed(probe);
    EXPECT_EQ(nullptr, FindQueryWindow("me"));
    EXPECT_EQ(lines, Lines(status).size());

    // A line longer than the printer takes: cut, never overrun.
    WindowRecord *r = Joined("#long", {"bob"});
    Feed(":bob!u@h PRIVMSG #long :" + std::string(1500, 'y'));
    ASSERT_FALSE(Lines(r).empty());
    EXPECT_LE(Lines(r).back().size(), 949u);
    EXPECT_EQ(0u, Lines(r).back().find("<bob> yyy"));
    // An empty prefix, a missing text, an empty target: nothing happens.
    for (const char *line : {": PRIVMSG #long :x", ":bob!u@h PRIVMSG #long", ":bob!u@h PRIVMSG @ :x",
                             ":bob!u@h PRIVMSG #long :"})
        Feed(line);
    EXPECT_EQ(0u, Lines(r).back().find("<bob> yyy"));
    // A colour code in the text is kept as a value; nothing is evaluated.
    Feed(":bob!u@h PRIVMSG #long :$me %var \x03" "4red");
    EXPECT_EQ("<bob> $me %var \x03" "4red", Lines(r).back());
}

} // namespace
