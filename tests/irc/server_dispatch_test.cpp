// HandleServerLine: the handler a command word finds, prefix-less PING and
// NOTICE lines, numerics, the raw event and plain print of unknown lines,
// nested lines, the per-line reset, and the shared print, reply-window,
// ignore and common-channel routines.
#include "irc/server_dispatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/bounded_text.h"
#include "foundation/general_settings.h"
#include "foundation/option_vectors.h"
#include "foundation/string_list.h"
#include "frame/colours.h"
#include "frame/line_printer.h"
#include "frame/member_list.h"
#include "frame/window_create.h"
#include "frame/window_list.h"
#include "irc/irc_standins.h"
#include "irc/join_part_handlers.h"
#include "irc/message_handlers.h"
#include "irc/mode_topic_handlers.h"
#include "irc/notice_handlers.h"
#include "irc/prefix_tables.h"
#include "irc/send_queue.h"
#include "script/event_ids.h"
#include "script/script_standins.h"
#include "tests/frame/mdi_test_frame.h"

namespace {

// SetUp writes this text into SeparatorText, so the framing tests compare against a known line and
// not whatever text was set before.
constexpr char kSeparator[] = "-----";

// Lines sent to the server (SendServerLine is diverted here).
std::vector<std::string> SentLines;
// Installed as DivertServerLines. A null line is kept as an empty string, since a std::string
// cannot be built from null. Lines are stored unchanged, so the expected replies include their
// closing line feed.
int KeepSentLine(const char *line, int origin)
{
    SentLines.push_back(line ? line : "");
    return 1;
}

// The lines of a window's buffer printed since Forget (a last-read marker
// placed meanwhile left out).
struct Buffer {
    HWND window;
    // Counts nodes from the head of the list, so it stays right only while nothing is removed from
    // the front of the buffer.
    int skip = 0;
    explicit Buffer(HWND w) : window(w) { Forget(); }
    // Counts last-read markers too. Lines() steps its index over markers as well, so both use the
    // same numbering.
    void Forget() { skip = ListCount(FindWindowRecord(window)->lineList); }
    // Looks the window record up anew on each call, so the window must still exist. The index
    // advances before the marker test; otherwise a marker ahead of the skipped position would
    // shift the start.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> out;
        int i = 0;
        for (StringListNode *n = FindWindowRecord(window)->lineList; n; n = n->next)
            if (i++ >= skip && WindowLineFlagOf(n) != LINE_MARKER) out.push_back(n->text);
        return out;
    }
    // Reaches the last line through the head's prev link, so the buffer must not be empty.
    int LastColour() const { return FindWindowRecord(window)->lineList->prev->value; }
};

// Clears the pending custom window request first, so each window is made from the arguments alone.
// Gives null when creation fails, which callers assert on before touching the record.
WindowRecord *Window(const char *name, int type, int subtype = 0)
{
    ResetCustomWindowRequest();
    HWND w = CreateTypedWindow(name, type, subtype, 0);
    return w ? FindWindowRecord(w) : nullptr;
}

// Gives each test a frame, a status window and known server, nick and option globals. The code
// under test works on globals, so whatever SetUp or a test body changes has to be put back in
// TearDown or by the test itself.
struct DispatchTest : ::testing::Test {
    MdiTestFrame frame;
    WindowRecord *status = nullptr;
    char savedSeparator[kSeparatorText];
    void SetUp() override
    {
        CopyText(savedSeparator, SeparatorText);
        CopyText(SeparatorText, kSeparator);
        status = Window("Status", WT_STATUS);
        ASSERT_NE(nullptr, status);
        // The tests read their output through the global StatusWindow, so the window created here
        // has to be the one it names.
        ASSERT_EQ(StatusWindow, status->window);
        DivertServerLines = KeepSentLine;
        SentLines.clear();
        CopyText(ServerName, "irc.test");
        CopyText(CurrentNick, "me");
        CopyText(IdentUserId, "ident");
        ResetServerAnnouncements();
        OptionSetting(OPT_RAW_EVENTS_ON) = 1;
    }
    // Removes the hooks and remembered windows that a test may have left behind, even when it
    // stopped early at a failed ASSERT.
    void TearDown() override
    {
        DivertServerLines = nullptr;
        StandinScriptEventHook = nullptr;
        FreeRememberedReplyWindows();
        OptionSetting(OPT_REMEMBER_LAST_QUERY) = 0;
        CopyText(SeparatorText, savedSeparator);
        ResetServerAnnouncements();
        ServerName[0] = 0;
    }
    // Copies the text into a local array, so the handler works on that copy and not on the string
    // literal.
    static void Handle(const char *line)
    {
        char buffer[2000];
        CopyText(buffer, line);
        HandleServerLine(buffer);
    }
};

TEST_F(DispatchTest, CommandWordsFindTheirHandlers)
{
    // Covers matching without regard to case ("privmsg", "Join") and on whole words only: "P" is
    // too short and "PRIVMSGX" too long for PRIVMSG. Numerics, empty and null words find no
    // handler.
    struct Case {
        const char *word;
        ServerCommandHandler handler;
    } cases[] = {
        {"INVITE", HandleInvite},   {"JOIN", HandleJoin},         {"KICK", HandleKick}, {"KILL", HandleKill},
        {"MODE", HandleMode},       {"NOTICE", HandleNotice},     {"NICK", HandleNick}, {"PRIVMSG", HandlePrivmsg},
        {"PART", HandlePart},       {"PING", HandlePing},         {"PONG", HandlePong}, {"QUIT", HandleQuit},
        {"TOPIC", HandleTopic},
        {"WALLOPS", HandleWallops}, {"privmsg", HandlePrivmsg},   {"Join", HandleJoin}, {"P", nullptr},
        {"PRIVMSGX", nullptr},      {"FOO", nullptr},             {"001", nullptr},     {"", nullptr},
        {nullptr, nullptr},
        // The extended dialect's commands need its server-type bit.
        {"EVENT", nullptr},         {"KNOCK", nullptr},           {"PROP", nullptr},    {"WHISPER", nullptr},
    };
    // The fallback text keeps a null word out of the failure message, because streaming a null
    // character pointer is undefined.
    for (const Case &c : cases) EXPECT_EQ(c.handler, FindServerCommandHandler(c.word, 0)) << (c.word ? c.word : "");
    EXPECT_EQ(HandleServerEvent, FindServerCommandHandler("EVENT", kServerExtendedChat));
    EXPECT_EQ(HandleKnock, FindServerCommandHandler("knock", kServerExtendedChat));
    EXPECT_EQ(HandleProperty, FindServerCommandHandler("PROP", kServerExtendedChat));
    EXPECT_EQ(HandleWhisper, FindServerCommandHandler("WHISPER", kServerExtendedChat));
    // The dialect bit adds commands to the ordinary ones; it does not replace them.
    EXPECT_EQ(HandleJoin, FindServerCommandHandler("JOIN", kServerExtendedChat));
}

TEST_F(DispatchTest, PrefixlessPingIsAnsweredAtOnce)
{
    Handle("PING :irc.test");
    // With no parameter the answer is a bare PONG, without a blank or colon after it.
    Handle("PING");
    EXPECT_EQ((std::vector<std::string>{"PONG :irc.test\n", "PONG\n"}), SentLines);
}

TEST_F(DispatchTest, PingWithTheServersPrefixIsAnsweredToo)
{
    Handle(":irc.test PING :token");
    // A parameter that came without a colon is still sent back with one, so "irc.test" becomes
    // "PONG :irc.test".
    Handle(":irc.test PING irc.test");
    Handle(":irc.test PING");
    EXPECT_EQ((std::vector<std::string>{"PONG :token\n", "PONG :irc.test\n", "PONG\n"}), SentLines);
}

TEST_F(DispatchTest, PrefixlessNoticeIsTheServers)
{
    Buffer printed(StatusWindow);
    int events = StandinEventCount;
    Handle("NOTICE AUTH :*** Looking up your hostname");
    ASSERT_FALSE(printed.Lines().empty());
    std::string all;
    for (const std::string &l : printed.Lines()) all += l + "\n";
    EXPECT_NE(std::string::npos, all.find("*** Looking up your hostname"));
    EXPECT_EQ(std::string::npos, all.find("AUTH"));
    bool serverNoticeEvent = false;
    // StandinEventCount keeps growing while the entries wrap around after 64, hence the modulo.
    // The loop accepts the event anywhere among those raised by this line, as others may be raised
    // with it.
    for (int i = events; i < StandinEventCount; i++) serverNoticeEvent |= StandinEvents[i % 64].event == 56;
    EXPECT_TRUE(serverNoticeEvent);
}

TEST_F(DispatchTest, NumericsGoToTheNumericReplies)
{
    // The numeric replies print an unknown reply from its first parameter
    // after the own nick; an unknown line would be printed whole.
    Buffer printed(StatusWindow);
    Handle(":irc.test 999 me :an unknown reply");
    ASSERT_FALSE(printed.Lines().empty());
    std::string all;
    for (const std::string &l : printed.Lines()) all += l + "\n";
    EXPECT_EQ(std::string::npos, all.find("irc.test 999"));
    EXPECT_NE(std::string::npos, all.find("an unknown reply"));
    printed.Forget();
    // Without a prefix the numeric is the first word, yet it must still take the numeric path: the
    // text is printed and the number is not.
    Handle("999 me :prefix-less");
    all.clear();
    for (const std::string &l : printed.Lines()) all += l + "\n";
    EXPECT_NE(std::string::npos, all.find("prefix-less"));
    EXPECT_EQ(std::string::npos, all.find("999"));
}

TEST_F(DispatchTest, UnknownLinesFireTheRawEventAndArePrinted)
{
    Buffer printed(StatusWindow);
    int events = StandinEventCount;
    Handle(":n!user@host FOO bar :two words");
    // Exactly one event may be raised. The count taken beforehand is then also the index of the
    // new entry, which the next two checks read.
    ASSERT_EQ(events + 1, StandinEventCount);
    EXPECT_EQ(EVENT_RAW_LINE, StandinEvents[events % 64].event);
    EXPECT_EQ(0, StandinEvents[events % 64].mode);
    // Printed from the sender's nick on, in the status window.
    EXPECT_EQ((std::vector<std::string>{"n FOO bar two words"}), printed.Lines());
    EXPECT_EQ(NormalColour, printed.LastColour());

    // A numeric 000 is no numeric reply: printed as it came.
    printed.Forget();
    Handle(":irc.test 000 me x");
    EXPECT_EQ((std::vector<std::string>{"irc.test 000 me x"}), printed.Lines());

    // Without the dialect its commands are unknown lines; a prefix-less
    // NICK keeps its words, so its parameter is taken as the command word.
    printed.Forget();
    Handle(":n!u@h KNOCK #c 1");
    Handle("NICK newnick");
    EXPECT_EQ((std::vector<std::string>{"n KNOCK #c 1", "NICK newnick"}), printed.Lines());
    // Only a prefix, or nothing: dropped.
    printed.Forget();
    Handle(":prefix.only");
    Handle("");
    // A lone carriage return counts as an empty line.
    Handle("\r");
    EXPECT_TRUE(printed.Lines().empty());
}

// A hook result of 0 halts the event's default action and 1 lets it go on. Only the raw event is
// halted, so other events behave as usual.
int HaltRawEvent(int event, int mode) { return event == EVENT_RAW_LINE ? 0 : 1; }

TEST_F(DispatchTest, AHaltedRawEventOrTheDataWordPrintsNothing)
{
    Buffer printed(StatusWindow);
    StandinScriptEventHook = HaltRawEvent;
    Handle(":n!u@h FOO bar");
    EXPECT_TRUE(printed.Lines().empty());
    StandinScriptEventHook = nullptr;

    // With raw events off the line raises no event but is still printed, which brings the buffer
    // to one line.
    OptionSetting(OPT_RAW_EVENTS_ON) = 0;
    int events = StandinEventCount;
    Handle(":n!u@h FOO bar");
    EXPECT_EQ(events, StandinEventCount);
    EXPECT_EQ(1u, printed.Lines().size());

    // With the dialect bit set, a DATA line prints nothing and the count stays at one. Once the
    // bit is cleared, the same line is an unknown one and brings the count to two.
    ServerTypeFlags = kServerExtendedChat;
    Handle(":n!u@h DATA #c me :payload");
    EXPECT_EQ(1u, printed.Lines().size());
    ServerTypeFlags = 0;
    Handle(":n!u@h DATA #c me :payload");
    EXPECT_EQ(2u, printed.Lines().size());
}

// The raw-line handler of the outer line feeds a second line in, once.
int nestedFeeds = 0;
int FeedNestedLine(int event, int mode)
{
    // The inner line raises a raw event of its own, which comes back here. The counter is 0 for
    // the outer line and 1 by then, so the second call returns at once instead of recursing
    // without end. Other events leave the counter alone.
    if (event != EVENT_RAW_LINE || nestedFeeds++) return 1;
    char inner[] = ":x!y@z BAR inner :words";
    HandleServerLine(inner);
    return 1;
}

TEST_F(DispatchTest, ANestedLineGetsARecordOfItsOwn)
{
    Buffer printed(StatusWindow);
    nestedFeeds = 0;
    StandinScriptEventHook = FeedNestedLine;
    Handle(":outer!u@h FOO #outer :outer words");
    // The outer line is printed intact after the inner one.
    EXPECT_EQ((std::vector<std::string>{"x BAR inner words", "outer FOO #outer outer words"}), printed.Lines());
    // The static record is free again.
    StandinScriptEventHook = nullptr;
    printed.Forget();
    Handle(":a!b@c BAZ x");
    EXPECT_EQ((std::vector<std::string>{"a BAZ x"}), printed.Lines());
}

// What the raw-line handler finds when the line reaches it.
struct LineState {
    int wrap, indent, activity, halt, separatorAfter, context;
    HWND window;
    std::string scratch;
} lineState;
int RecordLineState(int event, int mode)
{
    // Filled by position, so the order here must match the member order of LineState.
    lineState = {PrintOptions.wrapWidth, PrintOptions.indent, PrintOptions.activity,     ScriptHaltFlag,
                 ReplyTarget.separatorAfter, MessageContextFlag, ReplyTarget.window, ReplyScratchText};
    return 1;
}

TEST_F(DispatchTest, EveryLineStartsFromTheResetState)
{
    // These values differ from the ones expected after the reset, so a field the reset missed
    // would show up. Activity is the exception: its 0 has to survive.
    PrintOptions.wrapWidth = 0;
    PrintOptions.indent = 2;
    PrintOptions.activity = 0;
    ScriptHaltFlag = 1;
    ReplyTarget = {nullptr, 3, 1, 1};
    MessageContextFlag = 1;
    CopyText(ReplyScratchText, "left over");
    StandinScriptEventHook = RecordLineState;
    Handle(":n!u@h FOO #c");
    EXPECT_EQ(85, lineState.wrap);
    EXPECT_EQ(0, lineState.indent);
    EXPECT_EQ(0, lineState.activity); // activity marking keeps its value
    EXPECT_EQ(0, lineState.halt);
    EXPECT_EQ(0, lineState.separatorAfter);
    EXPECT_EQ(StatusWindow, lineState.window);
    EXPECT_EQ(0, lineState.context);
    EXPECT_EQ("", lineState.scratch);
    // The line leaves activity at 0, and TearDown does not touch the print options, so they are
    // restored here for later tests.
    ResetPrintOptions();
}

TEST_F(DispatchTest, PrintReplyWordsFramesStatusLines)
{
    // A plain line first: the buffer must not end with a separator already.
    ReplyTarget = {StatusWindow, 4, 0, 0};
    CopyText(ReplyOutputText, "before");
    PrintReplyWords(nullptr, 0);
    Buffer printed(StatusWindow);
    char line[] = ":irc.test 372 me :- message of the day";
    ServerMessage m;
    char *words[kServerWordSlots];
    ClearServerMessage(&m, words, kServerWordSlots);
    SplitServerLine(&m, line);
    ReplyTarget = {StatusWindow, 4, 1, 1};
    ReplyOutputText[0] = 0;
    // Words count from the prefix as 0: irc.test, 372, me, then "-" as word 3. Printing from 3
    // therefore leaves out the numeric and the nick. Both separator flags are set, which gives a
    // line on each side.
    PrintReplyWords(&m, 3);
    EXPECT_EQ((std::vector<std::string>{kSeparator, "- message of the day", kSeparator}), printed.Lines());

    // Words are joined with one blank after what the output holds; a
    // negative index adds nothing; an empty output prints nothing.
    printed.Forget();
    ReplyTarget = {StatusWindow, 4, 0, 0};
    CopyText(ReplyOutputText, "<");
    // Starting at word 1 brings in the numeric and the nick, and they follow the held "<"
    // directly.
    PrintReplyWords(&m, 1);
    EXPECT_EQ(4, printed.LastColour());
    ReplyOutputText[0] = 0;
    PrintReplyWords(&m, -1);
    PrintReplyWords(nullptr, 0);
    EXPECT_EQ((std::vector<std::string>{"<372 me - message of the day"}), printed.Lines());

    // A notice line in the status window always ends with a separator.
    printed.Forget();
    char notice[] = ":irc.test NOTICE me :hello";
    ClearServerMessage(&m, words, kServerWordSlots);
    SplitServerLine(&m, notice);
    ReplyOutputText[0] = 0;
    // The target still has both separator flags at 0 from above, so the closing separator and the
    // raised separatorAfter come from the routine itself.
    PrintReplyWords(&m, 3);
    EXPECT_EQ((std::vector<std::string>{"hello", kSeparator}), printed.Lines());
    EXPECT_EQ(1, ReplyTarget.separatorAfter);

    // Other windows get no separators; a vanished window falls back to the
    // status window.
    WindowRecord *channel = Window("#c", WT_CHANNEL);
    ASSERT_NE(nullptr, channel);
    printed.Forget();
    Buffer inChannel(channel->window);
    // Both flags are set, as in the framed status case, so the missing separators are due to the
    // window alone.
    ReplyTarget = {channel->window, 4, 1, 1};
    CopyText(ReplyOutputText, "in the channel");
    PrintReplyWords(nullptr, 0);
    EXPECT_EQ((std::vector<std::string>{"in the channel"}), inChannel.Lines());
    ReplyTarget = {(HWND)0x7777, 4, 0, 0};
    CopyText(ReplyOutputText, "lost");
    PrintReplyWords(nullptr, 0);
    EXPECT_EQ((std::vector<std::string>{"lost"}), printed.Lines());
}

TEST_F(DispatchTest, RepliesGoToTheWindowTheRequestCameFrom)
{
    WindowRecord *channel = Window("#c", WT_CHANNEL);
    WindowRecord *picture = Window("@pic", WT_CUSTOM);
    WindowRecord *list = Window("@list", WT_CUSTOM);
    ASSERT_TRUE(channel && picture && list);
    picture->pictureFlag = 1;
    list->subtype = WS_CUSTOM_LIST;
    // Differs from the colour 1 put in the target below, which shows that ChooseReplyWindow sets
    // the colour both when an entry is found and when it falls back to the status window.
    ReplyColour = 6;

    // Off: nothing is remembered.
    RememberReplyWindow(channel->window, "bob", nullptr);
    EXPECT_EQ(nullptr, RememberedReplyWindows);

    OptionSetting(OPT_REMEMBER_LAST_QUERY) = 1;
    RememberReplyWindow(channel->window, "bob", nullptr);
    RememberReplyWindow(channel->window, "a,b", nullptr);   // lists, servers and masks are not
    RememberReplyWindow(channel->window, "irc.x", nullptr);
    RememberReplyWindow(channel->window, "b*", nullptr);
    RememberReplyWindow(picture->window, "carl", nullptr);  // nor picture and list windows
    RememberReplyWindow(list->window, "carl", nullptr);
    ASSERT_EQ(1, ListCount(RememberedReplyWindows));

    ReplyTarget = {StatusWindow, 1, 0, 0};
    // Names match without regard to case. A second argument of 0 keeps the entry, so the next call
    // can still find it; 1 removes it after use.
    ChooseReplyWindow("BOB", 0);
    EXPECT_EQ(channel->window, ReplyTarget.window);
    EXPECT_EQ(6, ReplyTarget.colour);
    ChooseReplyWindow("bob", 1); // used up
    EXPECT_EQ(channel->window, ReplyTarget.window);
    EXPECT_EQ(nullptr, RememberedReplyWindows);
    ChooseReplyWindow("bob", 0);
    EXPECT_EQ(StatusWindow, ReplyTarget.window);
    EXPECT_EQ(6, ReplyTarget.colour);

    // An entry whose window closed is dropped.
    RememberReplyWindow(channel->window, "dan", nullptr);
    // SendMessageA returns only after the close has been handled, so the window is already gone
    // when the entry is looked up.
    SendMessageA(channel->window, WM_CLOSE, 0, 0);
    ASSERT_EQ(nullptr, FindWindowRecordByName("#c"));
    ChooseReplyWindow("dan", 0);
    EXPECT_EQ(StatusWindow, ReplyTarget.window);
    EXPECT_EQ(nullptr, RememberedReplyWindows);

    // Switching the option off frees the list.
    WindowRecord *query = Window("eve", WT_PRIVATE, WS_QUERY);
    ASSERT_NE(nullptr, query);
    RememberReplyWindow(query->window, "eve", nullptr);
    OptionSetting(OPT_REMEMBER_LAST_QUERY) = 0;
    ChooseReplyWindow("eve", 0);
    EXPECT_EQ(nullptr, RememberedReplyWindows);
    EXPECT_EQ(StatusWindow, ReplyTarget.window);
}

TEST_F(DispatchTest, IgnoredSenders)
{
    ServerMessage m;
    char *words[kServerWordSlots];
    ClearServerMessage(&m, words, kServerWordSlots);
    SplitServerLine(&m, ":Bad!User@Host.X PRIVMSG me :hi");
    CutSenderAddress(&m);
    CopyText(StandinIgnoredAddress, "bad!user@host.x");
    EXPECT_EQ(1, IsSenderIgnored(&m, "private"));
    // On a match the output text holds the sender's address in lower case; the next check shows it
    // is emptied when nothing matches.
    EXPECT_STREQ("bad!user@host.x", ReplyOutputText);
    CopyText(StandinIgnoredAddress, "other!user@host.x");
    EXPECT_EQ(0, IsSenderIgnored(&m, "private"));
    EXPECT_STREQ("", ReplyOutputText);
    m.userHost = nullptr;
    CopyText(StandinIgnoredAddress, "bad!user@host.x");
    EXPECT_EQ(0, IsSenderIgnored(&m, "private"));
    StandinIgnoredAddress[0] = 0;
}

TEST_F(DispatchTest, CommonChannels)
{
    WindowRecord *a = Window("#a", WT_CHANNEL);
    WindowRecord *b = Window("#b", WT_CHANNEL);
    ASSERT_TRUE(a && b);
    // Each nick is put in a different channel, so finding both shows that the search does not stop
    // at one channel.
    UpdateChannelMember("Ann", a, MEMBER_CHANGE, 1);
    UpdateChannelMember("Ben", b, MEMBER_CHANGE, 1);
    EXPECT_EQ(1, IsOnCommonChannel("ann"));
    EXPECT_EQ(1, IsOnCommonChannel("BEN"));
    EXPECT_EQ(0, IsOnCommonChannel("cat"));
    EXPECT_EQ(0, IsOnCommonChannel(""));
    EXPECT_EQ(0, IsOnCommonChannel(nullptr));
    b->rejoinFlag = 1; // waiting to rejoin: not shared
    EXPECT_EQ(0, IsOnCommonChannel("ben"));
    // Cleared again so that the next check depends on channelState alone; Ben stays in the member
    // list throughout.
    b->rejoinFlag = 0;
    b->channelState = 1;
    EXPECT_EQ(0, IsOnCommonChannel("ben"));
}

} // namespace
