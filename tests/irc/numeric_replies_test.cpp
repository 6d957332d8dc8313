// Numeric replies fed to HandleServerLine: the window and the text each
// leaves (separators show as kSeparator), the state of registration and of
// the message of the day, the lines sent, the raw-line event, and the reply
// families that other modules own (stand-ins here, so those replies take
// the default display).
#include "irc/numeric_replies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/builtins_standins.h"
#include "dialogs/dialogs_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/error_sound.h"
#include "foundation/general_settings.h"
#include "foundation/option_vectors.h"
#include "foundation/string_list.h"
#include "frame/colours.h"
#include "frame/command_line.h"
#include "frame/frame_messages.h"
#include "frame/timer_ids.h"
#include "frame/line_printer.h"
#include "frame/window_create.h"
#include "frame/window_list.h"
#include "irc/channel_fields.h"
#include "irc/host_lookup.h"
#include "irc/irc_standins.h"
#include "irc/prefix_tables.h"
#include "irc/registration_replies.h"
#include "irc/send_queue.h"
#include "irc/server_connection.h"
#include "irc/server_dispatch.h"
#include "script/event_ids.h"
#include "script/script_standins.h"
#include "tests/frame/mdi_test_frame.h"

namespace {

// SetUp copies this over SeparatorText, so the expected lines can name the separator whatever text
// the program uses; TearDown puts the old text back.
constexpr char kSeparator[] = "-----";
using Lines = std::vector<std::string>;

// The lines sent to the server.
Lines sent;
// Takes the place of ServerSend. It reports the full length as sent and no error, so the sending
// code sees a complete send and has nothing to retry.
int RecordSend(const char *bytes, int length, int *error)
{
    sent.emplace_back(bytes, (size_t)length);
    *error = 0;
    return length;
}

// The lines of a window's buffer printed since Forget (the last-read
// marker line of a window that is not the active one left out).
struct Buffer {
    HWND window;
    // The number of lines at the head of the list that were there before the part under test; Get
    // passes over them.
    int skip = 0;
    explicit Buffer(HWND w) : window(w) { Forget(); }
    void Forget() { skip = ListCount(FindWindowRecord(window)->lineList); }
    // Walks the list from its head. The counter is raised before the marker test, so marker lines
    // are counted too; it has to be so, because skip came from ListCount, which covers the whole
    // list.
    Lines Get() const
    {
        Lines out;
        int i = 0;
        for (StringListNode *n = FindWindowRecord(window)->lineList; n; n = n->next)
            if (i++ >= skip && WindowLineFlagOf(n) != LINE_MARKER) out.push_back(n->text);
        return out;
    }
};

// Halts the raw-line event alone. Other events get 1, so they run as if no script were there.
int HaltRawEvent(int event, int mode) { return event == EVENT_RAW_LINE ? 0 : 1; }

// Gives each test a frame with a status window and a connection in the middle of registering. The
// connection state lives in globals shared by all tests, so SetUp puts every value the replies
// read into a known state and TearDown clears it again. The frame is a member and so outlives
// TearDown, which still needs the main window.
struct NumericTest : ::testing::Test {
    MdiTestFrame frame;
    WindowRecord *status = nullptr;
    // The program's own texts, kept while a test overwrites them.
    char savedSeparator[kSeparatorText];
    char savedNick[kIdentityText], savedAltNick[kIdentityText];
    ServerSendFunction savedSend = nullptr;

    void SetUp() override
    {
        CopyText(savedSeparator, SeparatorText);
        CopyText(SeparatorText, kSeparator);
        CopyText(savedNick, Nick);
        CopyText(savedAltNick, AltNick);
        ResetCustomWindowRequest();
        HWND w = CreateTypedWindow("Status", WT_STATUS, 0, 0);
        ASSERT_NE(nullptr, w);
        status = FindWindowRecord(w);
        // The replies print to the global StatusWindow, so it must be the window just created or
        // the tests would read the wrong buffer.
        ASSERT_EQ(StatusWindow, w);
        savedSend = ServerSend;
        ServerSend = RecordSend;
        ServerSocket = (SOCKET)1; // sends go to RecordSend
        sent.clear();
        CopyText(ServerName, "irc.test");
        CopyText(CurrentNick, "me");
        CopyText(Nick, "me");
        // Empty means no alternative nick: the first refusal then goes straight to the prompt
        // unless a test fills this in.
        AltNick[0] = 0;
        ResetServerAnnouncements();
        ResetNumericReplyState();
        OptionSetting(OPT_RAW_EVENTS_ON) = 1;
        // Registration is under way but not complete, and EndOfMotdState 1 below means the work
        // tied to the end of the message of the day is still to be done. The tests watch 001 turn
        // the first two round and 376 or 422 clear the last.
        ServerRegistering = 1;
        ServerRegistered = 0;
        NickPromptFlag = 0;
        EndOfMotdState = 1;
        HideMotdOption = 0;
        PendingJoinText[0] = 0;
        LocalAddressNumber = 0;
        LocalAddressText[0] = LocalHostName[0] = 0;
        ClearHostLookups();
    }
    void TearDown() override
    {
        StandinScriptEventHook = nullptr;
        ClearHostLookups();
        // The made-up socket goes before the real send function comes back, so that function never
        // gets to use it.
        ServerSocket = INVALID_SOCKET;
        ServerSend = savedSend;
        FreeSendQueues();
        CopyText(SeparatorText, savedSeparator);
        CopyText(Nick, savedNick);
        CopyText(AltNick, savedAltNick);
        ResetServerAnnouncements();
        ResetNumericReplyState();
        ServerName[0] = 0;
        ServerRegistering = ServerRegistered = NickPromptFlag = EndOfMotdState = 0;
        HideMotdOption = 0;
        OptionSetting(OPT_SEND_USER_MODE_AFTER_MOTD) = 0;
        OptionSetting(OPT_NOTIFY_ON) = 0;
        // A refused nick may have started the repeated beep, whose timer would otherwise run on
        // into the next test.
        if (MainWindow) KillTimer(MainWindow, TIMER_REPEATED_BEEP);
        RepeatedBeepRunning = RepeatedBeepCount = 0;
        MSG msg;
        // Drops any on-connect message still waiting. Left in the queue, it would make
        // OnConnectPosted answer yes in a later test that posted nothing.
        while (PeekMessageA(&msg, MainWindow, FrameMessage(FM_ON_CONNECT_COMMANDS),
                            FrameMessage(FM_ON_CONNECT_COMMANDS), PM_REMOVE)) {
        }
    }
    // The handler takes a writable buffer, so the line is copied first. 2000 bytes hold the
    // longest line fed here, 1500 characters of text after an 18-character head.
    static void Handle(const std::string &line)
    {
        char buffer[2000];
        CopyText(buffer, line.c_str());
        HandleServerLine(buffer);
    }
    // Feeds the lines and answers what the status window got.
    Lines Feed(const std::vector<std::string> &lines)
    {
        // Made before the first line is fed, so only what these lines print is returned.
        Buffer printed(StatusWindow);
        for (const std::string &line : lines) Handle(line);
        return printed.Get();
    }
    // The host of the own-host lookup queued last, or "" when none is queued.
    static std::string OwnHostLookup()
    {
        std::string host;
        // There is no break at a match, so the request furthest down the list wins.
        for (HostLookupRequest *r = HostLookups; r; r = r->next)
            if (r->type == LOOKUP_OWN_HOST) host = r->host;
        return host;
    }
    // Takes the message out of the queue as it looks, so a second call answers only for what was
    // posted in between.
    static int OnConnectPosted()
    {
        MSG msg;
        return PeekMessageA(&msg, MainWindow, FrameMessage(FM_ON_CONNECT_COMMANDS),
                            FrameMessage(FM_ON_CONNECT_COMMANDS), PM_REMOVE);
    }
};

// One table: each block of lines and what the status window shows.
TEST_F(NumericTest, RepliesAndTheTextTheyLeaveInTheStatusWindow)
{
    // The lines of a case are fed in order as one block, because the separators depend on what
    // came before: three STATS replies share one separator in front and one behind, not a pair
    // each.
    struct Case {
        const char *what;
        std::vector<std::string> lines;
        Lines expected;
    } cases[] = {
        {"002 and 003 leave out the own nick",
         {":irc.test 002 me :Your host is irc.test", ":irc.test 003 me :This server was created today"},
         {"Your host is irc.test", "This server was created today"}},
        {"004 from word 3",
         {":irc.test 004 me irc.test ircd-2.11 iow biklmnopstv"},
         {"irc.test ircd-2.11 iow biklmnopstv"}},
        {"005 from word 3",
         {":irc.test 005 me PREFIX=(ov)@+ CHANTYPES=#& :are supported by this server"},
         {"PREFIX=(ov)@+ CHANTYPES=#& are supported by this server"}},
        {"lusers are one framed block",
         {":irc.test 251 me :There are 3 users and 0 services on 1 servers", ":irc.test 252 me 2 :operator(s) online",
          ":irc.test 253 me 1 :unknown connection(s)", ":irc.test 254 me 4 :channels formed",
          ":irc.test 255 me :I have 3 clients and 0 servers"},
         {kSeparator, "There are 3 users and 0 services on 1 servers", "2 operator(s) online",
          "1 unknown connection(s)", "4 channels formed", "I have 3 clients and 0 servers", kSeparator}},
        {"a STATS block gets one separator before and one after",
         {":irc.test 211 me link1 0 0", ":irc.test 211 me link2 0 0", ":irc.test 219 me l :End of /STATS report"},
         {kSeparator, "link1 0 0", "link2 0 0", "End of /STATS report", kSeparator}},
        {"an INFO block likewise",
         {":irc.test 371 me :line one", ":irc.test 371 me :line two", ":irc.test 374 me :End of /INFO list"},
         {kSeparator, "line one", "line two", "End of /INFO list", kSeparator}},
        {"a second MOTD within the connection is shown in full",
         {":irc.test 375 me :- irc.test Message of the Day - ", ":irc.test 372 me :- hello"},
         {kSeparator, "Message of the Day: irc.test", kSeparator, "- hello"}},
        {"402 framed", {":irc.test 402 me far.away :No such server"}, {kSeparator, "No such server", kSeparator}},
        {"412 from the trailing parameter", {":irc.test 412 me :No text to send"}, {"No text to send"}},
        {"421 from word 3", {":irc.test 421 me FOO :Unknown command"}, {kSeparator, "FOO Unknown command", kSeparator}},
        {"an unknown numeric without the own nick", {":irc.test 999 me foo :bar baz"}, {"foo bar baz"}},
        {"an unknown numeric of three words", {":irc.test 999 me"}, {"irc.test 999 me"}},
        {"no trailing parameter: the default path from word 3", {":irc.test 999 me a b c"}, {"a b c"}},
        {"no trailing parameter: 251 shows the whole line",
         {":irc.test 251 me There are 3 users"},
         {kSeparator, "irc.test 251 me There are 3 users"}},
        {"no trailing parameter: 252 from word 3", {":irc.test 252 me 2 operators"}, {"2 operators"}},
        {"no trailing parameter and no word 3: 421 shows nothing", {":irc.test 421 me"}, {}},
        {"401 reaches the user module; the stand-in leaves the default display",
         {":irc.test 401 me nobody :No such nick/channel"},
         {"nobody No such nick/channel"}},
        {"403 and 482 reach the channel module",
         {":irc.test 403 me #nowhere :No such channel", ":irc.test 482 me #c :You're not channel operator"},
         {kSeparator, "#nowhere No such channel", kSeparator, "#c You're not channel operator"}},
        {"353 and 366 reach the channel module",
         {":irc.test 353 me = #c :@me +you", ":irc.test 366 me #c :End of /NAMES list."},
         {kSeparator, "#c @me +you", "#c End of /NAMES list.", kSeparator}},
        {"436 framed", {":irc.test 436 me x :Nickname collision"}, {kSeparator, "Nickname collision", kSeparator}},
    };
    for (const Case &c : cases) {
        // Each case starts without a block left open by the one before. EndOfMotdState 0 says the
        // first message of the day is over, which the case of the second one relies on.
        ResetNumericReplyState();
        EndOfMotdState = 0;
        // A plain line between the cases: a block's first separator is
        // never swallowed by the previous block's last one.
        AddWindowLine(StatusWindow, "(next case)", NormalColour);
        EXPECT_EQ(c.expected, Feed(c.lines)) << c.what;
    }
}

TEST_F(NumericTest, FamiliesAreAskedBeforeTheDefaultDisplay)
{
    struct Case { const char *line; const char *family; } cases[] = {
        {":irc.test 401 me x :No such nick", "user"},    {":irc.test 311 me x u h * :Real", "user"},
        {":irc.test 303 me :a b", "notify"},
        {":irc.test 322 me #x 5 :topic", "channel list"}, {":irc.test 364 me a b :0 d", "links"},
    };
    // The name is cleared for each reply, so a family recorded by the previous one cannot pass for
    // this one's.
    for (const Case &c : cases) {
        StandinLastReplyFamily = nullptr;
        Handle(c.line);
        ASSERT_NE(nullptr, StandinLastReplyFamily) << c.line;
        EXPECT_STREQ(c.family, StandinLastReplyFamily) << c.line;
    }
    StandinLastReplyFamily = nullptr;
    Handle(":irc.test 251 me :x");
    EXPECT_EQ(nullptr, StandinLastReplyFamily);
}

TEST_F(NumericTest, WelcomeRegistersAndTakesTheNumericAddress)
{
    WindowRecord *channel = nullptr;
    {
        ResetCustomWindowRequest();
        HWND w = CreateTypedWindow("#chan", WT_CHANNEL, 0, 0);
        ASSERT_NE(nullptr, w);
        channel = FindWindowRecord(w);
        // This and the address state below start at values the welcome has to change: both must
        // end at 0, while the rejoin state becomes 2.
        ChannelKeepFlag(channel) = 1;
        ChannelAddressState(channel) = 2;
    }
    // A name left over from an earlier connection; the welcome must empty it.
    CopyText(NetworkName, "Old");
    Lines printed = Feed({":irc.server.net 001 me2 :Welcome to the Test Network me2!user@10.1.2.3"});
    EXPECT_EQ((Lines{kSeparator, "Welcome to the Test Network me2!user@10.1.2.3"}), printed);
    EXPECT_EQ(1, ServerRegistered);
    EXPECT_EQ(0, ServerRegistering);
    // The nick is taken from the reply and not from what was asked for: SetUp left "me", the
    // server says "me2".
    EXPECT_STREQ("me2", CurrentNick);
    EXPECT_STREQ("irc.server.net", ServerName);
    EXPECT_STREQ("", NetworkName);
    EXPECT_EQ(2, ChannelRejoinState(channel));
    EXPECT_EQ(0, ChannelKeepFlag(channel));
    EXPECT_EQ(0, ChannelAddressState(channel));
    // The first part of the address lands in the highest byte: 10, 1, 2, 3 become 0A, 01, 02, 03.
    EXPECT_EQ(0x0A010203UL, LocalAddressNumber);
    EXPECT_STREQ("10.1.2.3", LocalAddressText);
    EXPECT_EQ("10.1.2.3", OwnHostLookup());
    // The welcome text held the address, so no USERHOST question goes out.
    EXPECT_TRUE(sent.empty());
}

TEST_F(NumericTest, WelcomeWithAHostNameLosesTheClosingBracket)
{
    Handle(":irc.test 001 me :Welcome (me!user@host.example.net)");
    // The text after '@' is "host.example.net)"; the bracket goes. What remains is no dotted
    // number, so the numeric address stays 0 and the name is queued for lookup instead.
    EXPECT_STREQ("host.example.net", LocalHostName);
    EXPECT_EQ(0UL, LocalAddressNumber);
    EXPECT_EQ("host.example.net", OwnHostLookup());
}

TEST_F(NumericTest, WelcomeWithoutAddressAsksForTheOwnAddress)
{
    // This welcome has no '@' and so no address to read. The client asks the server with USERHOST
    // about its own nick and marks the question as open in OwnAddressRequest.
    EXPECT_EQ((Lines{kSeparator, "Welcome to IRC"}), Feed({":irc.test 001 me :Welcome to IRC"}));
    EXPECT_EQ((Lines{"USERHOST me\n"}), sent);
    EXPECT_EQ(1, OwnAddressRequest);
    // The answer is taken, not printed; a later 302 is the user module's.
    EXPECT_EQ(Lines{}, Feed({":irc.test 302 me :me=+user@192.168.7.9 "}));
    EXPECT_EQ(0, OwnAddressRequest);
    EXPECT_EQ(0xC0A80709UL, LocalAddressNumber);
    EXPECT_EQ("192.168.7.9", OwnHostLookup());
    // With the question answered, OwnAddressRequest is back at 0 and the next 302 takes the normal
    // way to the user family.
    StandinLastReplyFamily = nullptr;
    Handle(":irc.test 302 me :other=+u@h");
    EXPECT_STREQ("user", StandinLastReplyFamily);
}

TEST_F(NumericTest, MotdEndRunsTheConnectWorkOnce)
{
    // All three kinds of work are prepared here: the user mode, the joins left pending, and the
    // channels named at the start.
    OptionSetting(OPT_SEND_USER_MODE_AFTER_MOTD) = 1;
    CopyText(PendingJoinText, "#a,#b");
    CopyText(StartupChannels, "#start key"); // from the command line
    Lines printed = Feed({":irc.test 375 me :- irc.test Message of the Day - ", ":irc.test 372 me :- hello",
                          ":irc.test 376 me :End of /MOTD command."});
    EXPECT_EQ((Lines{kSeparator, "Message of the Day: irc.test", kSeparator, "- hello", "End of /MOTD command.",
                     kSeparator}),
              printed);
    // The order matters: the user mode goes out before the first JOIN, and the pending channels go
    // before those from the command line.
    EXPECT_EQ((Lines{"MODE me +i\n", "JOIN #a,#b\n", "JOIN #start key\n"}), sent);
    // Both channel texts are emptied once used and EndOfMotdState drops to 0; this is what keeps a
    // later 376 or 422 from joining again.
    EXPECT_STREQ("", StartupChannels);
    EXPECT_EQ(0, EndOfMotdState);
    EXPECT_STREQ("", PendingJoinText);
    EXPECT_TRUE(OnConnectPosted());
    // A 422 later in the same connection repeats none of it.
    sent.clear();
    // (Its separator before follows the separator that ended the MOTD.)
    EXPECT_EQ((Lines{"MOTD File is missing", kSeparator}), Feed({":irc.test 422 me :MOTD File is missing"}));
    // The 422 is printed but sends nothing and posts nothing, since the connect work was done at
    // the 376.
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(OnConnectPosted());
}

TEST_F(NumericTest, PendingJoinsRefusedByTheLockAreReported)
{
    CopyText(PendingJoinText, "#secret");
    // Makes the lock refuse. It is set back right after the feed, before any check that could
    // leave the test early and pass the refusal on to later tests.
    StandinLockAllows = 0;
    Lines printed = Feed({":irc.test 422 me :MOTD File is missing"});
    StandinLockAllows = 1;
    // The message (wrapped at 85 columns) framed, then the reply.
    ASSERT_LE(5u, printed.size()) << ::testing::PrintToString(printed);
    // Five lines are the least possible: a separator, one or more lines of message, a separator,
    // the reply and a separator. The message and the reply share the middle separator, so the last
    // three lines can be compared exactly.
    EXPECT_EQ(kSeparator, printed.front());
    EXPECT_NE(std::string::npos, printed[1].find("access"));
    EXPECT_EQ((Lines{kSeparator, "MOTD File is missing", kSeparator}), Lines(printed.end() - 3, printed.end()));
    // The refused channel is not joined, and its text is dropped rather than kept for another try.
    EXPECT_TRUE(sent.empty());
    EXPECT_STREQ("", PendingJoinText);
}

TEST_F(NumericTest, HiddenMotdShowsOnlyItsStartLine)
{
    // Hides the 372 lines of the first message of the day only; its start and end lines still
    // show, without the separator that normally follows the start line.
    HideMotdOption = 1;
    Lines printed = Feed({":irc.test 375 me :- irc.test Message of the Day - ", ":irc.test 372 me :- line one",
                          ":irc.test 372 me :- line two", ":irc.test 376 me :End of /MOTD command."});
    EXPECT_EQ((Lines{kSeparator, "Message of the Day: irc.test", "End of /MOTD command.", kSeparator}), printed);
    // Requested again later, it is shown in full.
    printed = Feed({":irc.test 375 me :- irc.test Message of the Day - ", ":irc.test 372 me :- line one"});
    // The 376 cleared EndOfMotdState, so the text is shown although the option is still on. No
    // separator leads, because the buffer already ends with one.
    EXPECT_EQ((Lines{"Message of the Day: irc.test", "- line one"}), printed);
}

TEST_F(NumericTest, NickInUseTriesTheAlternativeThenOffersTheNickCommand)
{
    // Different from the nick in use, so there is one more name to try before the user is asked.
    CopyText(AltNick, "me_");
    Lines printed = Feed({":irc.test 433 * me :Nickname is already in use"});
    EXPECT_EQ((Lines{kSeparator, "me Nickname is already in use", kSeparator}), printed);
    EXPECT_EQ((Lines{"NICK me_\n"}), sent);
    // The nick is changed as soon as NICK is sent, without waiting for the server. The second
    // refusal can then be seen to concern the alternative itself.
    EXPECT_STREQ("me_", CurrentNick);
    EXPECT_EQ(0, NickPromptFlag);

    sent.clear();
    Handle(":irc.test 433 * me_ :Nickname is already in use");
    // "me_" was the last name to try, so nothing more is sent. The user is called instead: the
    // prompt flag is set, the beep runs and the input box offers the command.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(1, NickPromptFlag);
    EXPECT_EQ(1, RepeatedBeepRunning);
    char input[64] = "";
    GetWindowTextA(status->inputBox, input, sizeof input);
    EXPECT_STREQ("/nick ", input);

    // Once the message of the day has ended, a refusal is only shown.
    Handle(":irc.test 376 me_ :End of /MOTD command.");
    sent.clear();
    // Emptied, so that the "/nick " from the earlier refusal cannot hide a new one being written.
    SetWindowTextA(status->inputBox, "");
    printed = Feed({":irc.test 433 me_ other :Nickname is already in use"});
    EXPECT_EQ((Lines{"other Nickname is already in use", kSeparator}), printed);
    EXPECT_TRUE(sent.empty());
    GetWindowTextA(status->inputBox, input, sizeof input);
    EXPECT_STREQ("", input);
}

TEST_F(NumericTest, WithoutAlternativeTheFirstRefusalPrompts)
{
    // An invalid nick (432) is handled like one in use (433). AltNick is empty from SetUp, so no
    // NICK is sent and the current nick stays as it was.
    Handle(":irc.test 432 * b@d :Erroneous Nickname");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(1, NickPromptFlag);
    EXPECT_STREQ("me", CurrentNick);
}

TEST_F(NumericTest, AHaltingRawHandlerSuppressesTheDisplay)
{
    StandinScriptEventHook = HaltRawEvent;
    EXPECT_EQ(Lines{}, Feed({":irc.test 251 me :There are 3 users", ":irc.test 999 me x :y",
                             ":irc.test 372 me :- motd line"}));
    // The state change before the display still happens.
    CopyText(PendingJoinText, "#a");
    EXPECT_EQ(Lines{}, Feed({":irc.test 376 me :End of /MOTD command."}));
    // The halt stops only the printing. The joins go out and the state is cleared, so a script
    // that hides the end of the message of the day does not keep the user out of the channels.
    EXPECT_EQ((Lines{"JOIN #a\n"}), sent);
    EXPECT_EQ(0, EndOfMotdState);

    // With the raw events off no event fires and everything is shown.
    OptionSetting(OPT_RAW_EVENTS_ON) = 0;
    // The count is taken after the option is off and must not move while the reply is shown.
    int events = StandinEventCount;
    EXPECT_EQ((Lines{"x y"}), Feed({":irc.test 999 me x :y"}));
    EXPECT_EQ(events, StandinEventCount);
}

TEST_F(NumericTest, EachReplyFiresTheRawEventOnce)
{
    // Replies handled in different ways: one of the plain framed numbers, a collision, a refused
    // nick and an unknown number. Each must fire the event exactly once, however it is displayed.
    for (const char *line : {":irc.test 250 me :Highest connection count", ":irc.test 436 me x :collision",
                             ":irc.test 433 * me :in use", ":irc.test 999 me :x"}) {
        int events = StandinEventCount;
        Handle(line);
        ASSERT_EQ(events + 1, StandinEventCount) << line;
        EXPECT_EQ(EVENT_RAW_LINE, StandinEvents[events % 64].event) << line;
        EXPECT_EQ(0, StandinEvents[events % 64].mode) << line;
    }
}

TEST_F(NumericTest, OwnUserModesFrom221)
{
    Lines printed = Feed({":irc.test 221 me +iw"});
    EXPECT_EQ((Lines{kSeparator, "me +iw", kSeparator}), printed);
    // The modes are stored in square brackets, while the printed line keeps the nick in front of
    // them.
    EXPECT_STREQ("[+iw]", OwnUserModes);
    // A 221 that names another nick must leave the own modes alone.
    Handle(":irc.test 221 someone +o");
    EXPECT_STREQ("[+iw]", OwnUserModes);
    ResetNumericReplyState();
    EXPECT_STREQ(kDefaultOwnUserModes, OwnUserModes);
}

TEST_F(NumericTest, LongRepliesAreCutAtTheLineLimit)
{
    // 950 characters of text: the printed logical line holds 949 of them.
    std::string text(950, 'x');
    Lines printed = Feed({":irc.test 999 me :" + text});
    // The reply may be wrapped over several buffer lines, so the letters are added up over all of
    // them: 949 of the 950 remain.
    size_t count = 0;
    for (const std::string &line : printed)
        for (char c : line) count += c == 'x';
    EXPECT_EQ(949u, count);
    // A line longer than the parser keeps is cut, not overrun.
    printed = Feed({":irc.test 372 me :" + std::string(1500, 'y')});
    EXPECT_FALSE(printed.empty());
}

TEST_F(NumericTest, PlaybackToAVanishedTargetStops)
{
    // The queue is a global; the test works on a list of its own and puts the old one back at the
    // end.
    StringListNode *saved = PlaybackQueue;
    PlaybackQueue = nullptr;
    PlaybackQueue = ListAdd(PlaybackQueue, "#gone", 0, 0);
    PlaybackQueue = ListAdd(PlaybackQueue, "#kept", 0, 0);
    PlaybackQueue = ListAdd(PlaybackQueue, "#GONE", 0, 0);
    // The case differs from both "#gone" and "#GONE", and both must match. Their entries are not
    // taken out but have their text emptied, so "#kept" stays second in a list of three.
    StopPlaybackToTarget("#Gone");
    // The stand-in's halt leaves the playing request queued: it sends nothing.
    EXPECT_STREQ("", PlaybackQueue->text);
    EXPECT_STREQ("#kept", PlaybackQueue->next->text);
    EXPECT_STREQ("", PlaybackQueue->next->next->text);
    // A null target is accepted; the call only has to return.
    StopPlaybackToTarget(nullptr);
    ListFree(PlaybackQueue);
    PlaybackQueue = saved;
}

TEST(RegistrationText, AddressFromWelcomeText)
{
    struct Case { const char *text; const char *expected; } cases[] = {
        {"Welcome me!user@1.2.3.4", "1.2.3.4"},
        {"Welcome (me!user@host.example.net)", "host.example.net"},
        {"Welcome me!user@host.example.net) more words", "host.example.net"},
        {"Welcome me!user@", ""},
        {"Welcome to IRC", ""},
        {nullptr, ""},
        {"a@b@c.d", "b@c.d"},
        {"x@hostwithoutdot)", "hostwithoutdot)"},
    };
    for (const Case &c : cases) {
        char out[100];
        EXPECT_STREQ(c.expected, AddressFromWelcomeText(c.text, out, sizeof out)) << (c.text ? c.text : "(null)");
    }
    unsigned long n = 0;
    EXPECT_EQ(1, ParseDottedAddress("1.2.3.4", &n));
    EXPECT_EQ(0x01020304UL, n);
    // The refused forms are too few or too many parts, a part over 255, letters, an empty part, a
    // part of four digits even though its value is 1, and no text at all.
    for (const char *bad : {"1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.x", "1..2.3", "0001.2.3.4", "", "a.b.c.d"})
        EXPECT_EQ(0, ParseDottedAddress(bad, &n)) << bad;
}

} // namespace
