// Unknown command words and plain text: where ':' goes in a raw line and
// what sending it changes, the help file that sends nothing, the error when
// not connected, plain text to channels, queries, chats and the message
// window with its echo, the "!nick file" request, the automatic return from
// away, `say` and the guard that keeps a value from starting a second
// protocol line.
#include "builtins/unknown_command.h"

#include "dcc/dcc_standins.h"
#include "frame/frame_standins.h"
#include "frame/member_list.h"
#include "irc/irc_standins.h"
#include "tests/script/script_test_frame.h"

namespace {

using Lines = std::vector<std::string>;

// Each row is typed into the channel window and must leave as exactly one line. The command word
// is lower-cased, and the ':' goes before the last parameter the command takes: the first for
// away, the second for topic, the third for kick and the fourth for user. In the kick row the two
// blanks before "bye" also shrink to none after the ':'. With "/topic #a" there is no text for the
// trailing place, so no ':' is added, and mode gets none at all.
TEST_F(ScriptTest, UnknownWordsGoToTheServerWithTheTrailingParameter)
{
    struct Case {
        const char *typed;
        const char *sent;
    } cases[] = {
        {"/away gone fishing", "away :gone fishing\r\n"},
        {"/TOPIC #a new topic here", "topic #a :new topic here\r\n"},
        {"/kick #a bob  bye now", "kick #a bob :bye now\r\n"},
        {"/user u h s the real name", "user u h s :the real name\r\n"},
        {"/mode #a +o bob", "mode #a +o bob\r\n"},
        {"/wallops one", "wallops :one\r\n"},
        {"/topic #a", "topic #a\r\n"},
    };
    for (const Case &c : cases) {
        // Emptied for each row, so that the comparison with a single line also proves that nothing
        // extra was sent.
        Sent().clear();
        EXPECT_EQ(RESULT_DONE, RunScriptLine(channel, c.typed, nullptr, TypedLine, nullptr, nullptr)) << c.typed;
        EXPECT_EQ(SentLines(), (Lines{c.sent})) << c.typed;
        EXPECT_EQ(0, Sent()[0].second);
    }
}

// The words still go to the server as typed; what is checked besides is the state the client
// changes on the way, read before and after each line.
TEST_F(ScriptTest, SideEffectsOfAwayUserhostAndWho)
{
    // Away with a text sets the flag, away without one clears it.
    RunScriptLine(channel, "/away gone", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(1, OwnAwayFlag);
    RunScriptLine(channel, "/away", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(0, OwnAwayFlag);

    int userhosts = PendingUserhostCount;
    RunScriptLine(channel, "/userhost bob", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(userhosts + 1, PendingUserhostCount);

    // A who for a channel raises the count, with or without a filter after the name; only the one
    // with a filter is expected in WhoFilterList, as its full parameter text. A who for a nick
    // leaves the count at raises + 2.
    int raises = StandinPendingWhoRaises;
    RunScriptLine(channel, "/who #chan", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(raises + 1, StandinPendingWhoRaises);
    RunScriptLine(channel, "/who #chan *.fi", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(raises + 2, StandinPendingWhoRaises);
    ASSERT_NE(nullptr, WhoFilterList);
    EXPECT_STREQ("#chan *.fi", WhoFilterList->prev->text);
    RunScriptLine(channel, "/who bob", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(raises + 2, StandinPendingWhoRaises);
    // The list is global, so it is freed and reset here to keep its entry out of later tests.
    ListFree(WhoFilterList);
    WhoFilterList = nullptr;
    EXPECT_EQ(SentLines(), (Lines{"away :gone\r\n", "away\r\n", "userhost bob\r\n", "who #chan\r\n",
                                  "who #chan *.fi\r\n", "who bob\r\n"}));
}

// Stands for a help file "manual" that knows the single topic "x". A call without a topic gives 0,
// because topic is tested before it is compared.
int HelpFor(const char *name, const char *topic) { return !strcmp(name, "manual") && topic && !strcmp(topic, "x"); }

// A result of 1 from the hook ends the command with nothing sent; on 0, as for topic "y", the word
// goes to the server like any unknown one.
TEST_F(ScriptTest, AHelpFileWordSendsNothing)
{
    StandinOpenCommandHelpHook = HelpFor;
    EXPECT_EQ(RESULT_DONE, RunScriptLine(channel, "/manual x", nullptr, TypedLine, nullptr, nullptr));
    EXPECT_TRUE(Sent().empty());
    RunScriptLine(channel, "/manual y", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(SentLines(), (Lines{"manual y\r\n"}));
    // The hook is a global pointer and would otherwise stay set for the tests that follow.
    StandinOpenCommandHelpHook = nullptr;
}

TEST_F(ScriptTest, NotConnectedTheWordFailsWithItsError)
{
    Connect(false);
    EXPECT_EQ(RESULT_FAILED, RunScriptLine(channel, "/foo bar", nullptr, TypedLine, nullptr, nullptr));
    EXPECT_TRUE(Sent().empty());
    char expected[1000];
    // The error names the bare word "foo", without its slash and its parameter.
    FormatStringMessage(expected, sizeof expected, MSG_COMMAND_NOT_CONNECTED, "foo", nullptr);
    EXPECT_EQ(expected, NewestLine(channel));
    // Plain text offline: message 601 in the status window, no script error.
    size_t before = BufferLines(channel).size();
    EXPECT_EQ(RESULT_FAILED, RunScriptLine(channel, "hello", nullptr, TypedLine, nullptr, nullptr));
    EXPECT_EQ(before, BufferLines(channel).size());
    EXPECT_EQ(LoadResString(MSG_NOT_CONNECTED), NewestLine(status));
}

// Plain text keeps its double blank, unlike the parameters of a command. The echo shows the text
// after "<me> " while the option is on and the bare text while it is off; what is sent has the
// same form in both cases.
TEST_F(ScriptTest, PlainTextToChannelsAndQueriesWithTheEcho)
{
    OptionSetting(OPT_FORMAT_OWN_NICK) = 1;
    RunScriptLine(channel, "hello  there", nullptr, TypedLine, nullptr, nullptr);
    RunScriptLine(query, "hi bob", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(SentLines(), (Lines{"PRIVMSG #chan :hello  there\r\n", "PRIVMSG bob :hi bob\r\n"}));
    EXPECT_EQ("<me> hello  there", NewestLine(channel));
    EXPECT_EQ("<me> hi bob", NewestLine(query));
    OptionSetting(OPT_FORMAT_OWN_NICK) = 0;
    RunScriptLine(query, "plain", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ("plain", NewestLine(query));
    OptionSetting(OPT_FORMAT_OWN_NICK) = OptionDefault(OPT_FORMAT_OWN_NICK);
}

// The first message goes out before the "AWAY" that ends the away state. That line clears the
// flag, so "again" is sent without a second one. With the option off the message is sent alone and
// the flag stays 1.
TEST_F(ScriptTest, TheNextMessageMarksTheUserBack)
{
    OptionSetting(OPT_AUTO_CANCEL_AWAY) = 1;
    RunScriptLine(channel, "/away lunch", nullptr, TypedLine, nullptr, nullptr);
    RunScriptLine(channel, "back now", nullptr, TypedLine, nullptr, nullptr);
    RunScriptLine(channel, "again", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(SentLines(), (Lines{"away :lunch\r\n", "PRIVMSG #chan :back now\r\n", "AWAY\r\n",
                                  "PRIVMSG #chan :again\r\n"}));
    EXPECT_EQ(0, OwnAwayFlag);
    OptionSetting(OPT_AUTO_CANCEL_AWAY) = 0;
    RunScriptLine(channel, "/away later", nullptr, TypedLine, nullptr, nullptr);
    Sent().clear();
    RunScriptLine(channel, "still away", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(SentLines(), (Lines{"PRIVMSG #chan :still away\r\n"}));
    EXPECT_EQ(1, OwnAwayFlag);
}

// The message window and the status window fail, each with its own message shown in the window the
// text was typed in. The custom window reports RESULT_DONE although nothing is sent.
TEST_F(ScriptTest, WindowsWithoutATarget)
{
    BufferedWindow messages(WT_PRIVATE);
    messages.record()->subtype = WS_MESSAGE_WINDOW;
    EXPECT_EQ(RESULT_FAILED, RunScriptLine(messages.get(), "hi", nullptr, TypedLine, nullptr, nullptr));
    EXPECT_EQ(LoadResString(MSG_MESSAGE_WINDOW_SEND), NewestLine(messages.get()));
    EXPECT_EQ(RESULT_FAILED, RunScriptLine(status, "hi", nullptr, TypedLine, nullptr, nullptr));
    EXPECT_EQ(LoadResString(MSG_NO_SEND_TARGET), NewestLine(status));
    // A custom window takes the text and sends nothing; so does say there.
    BufferedWindow custom(WT_CUSTOM);
    EXPECT_EQ(RESULT_DONE, RunScriptLine(custom.get(), "hi", nullptr, TypedLine, nullptr, nullptr));
    EXPECT_EQ(RESULT_DONE, RunScriptLine(custom.get(), "/say hi", nullptr, TypedLine, nullptr, nullptr));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ScriptTest, TextOverADirectChat)
{
    BufferedWindow chatWindow(WT_PRIVATE);
    chatWindow.record()->subtype = WS_FILE_SERVER;
    DccChatSession chat = {};
    chat.window = chatWindow.get();
    // The text is accepted while the state is 3; the second half sets it to 0 and the same window
    // then refuses.
    chat.state = 3;
    StandinDccChatList = &chat;
    StandinFileRequestsAllowed = 1;
    StandinRequestedFile[0] = 0;
    int lines = StandinChatLines;
    EXPECT_EQ(RESULT_DONE, RunScriptLine(chatWindow.get(), "get  song.mp3", nullptr, TypedLine, nullptr, nullptr));
    // The chat receives the text with both blanks and a line feed at its end, while the requested
    // file name is taken without the blanks before it.
    EXPECT_STREQ("get  song.mp3\n", StandinChatLastLine);
    EXPECT_STREQ("song.mp3", StandinRequestedFile);
    EXPECT_EQ("<me> get  song.mp3", NewestLine(chatWindow.get()));
    // A chat that is no longer connected fails without a message.
    chat.state = 0;
    size_t before = BufferLines(chatWindow.get()).size();
    EXPECT_EQ(RESULT_FAILED, RunScriptLine(chatWindow.get(), "lost", nullptr, TypedLine, nullptr, nullptr));
    // Still one more than at the start: only the first text reached the chat, and the refused one
    // left neither an echo nor a script error.
    EXPECT_EQ(lines + 1, StandinChatLines);
    EXPECT_EQ(before, BufferLines(chatWindow.get()).size());
    EXPECT_STREQ("", ScriptErrorText);
    EXPECT_TRUE(Sent().empty());
    // chat lives on this function's stack, so the global list must let go of it before the test
    // returns.
    StandinDccChatList = nullptr;
    StandinFileRequestsAllowed = 0;
}

// The request goes privately to the nick after '!' only when the option is on, that nick is a
// member of the channel and the file name fits; the extension matches in upper case too. The other
// three lines each miss one condition (a .doc file, a nick not in the channel, the option off) and
// go to the channel as ordinary text.
TEST_F(ScriptTest, BangRequestsInAChannel)
{
    WindowRecord *record = FindWindowRecord(channel);
    UpdateChannelMember("bot", record, MEMBER_CHANGE, 1);
    OptionSetting(OPT_CHANNEL_BANG_REQUESTS) = 1;
    RunScriptLine(channel, "!bot Song Name.MP3", nullptr, TypedLine, nullptr, nullptr);
    RunScriptLine(channel, "!bot notes.doc", nullptr, TypedLine, nullptr, nullptr);
    RunScriptLine(channel, "!nobody song.mp3", nullptr, TypedLine, nullptr, nullptr);
    OptionSetting(OPT_CHANNEL_BANG_REQUESTS) = 0;
    RunScriptLine(channel, "!bot song.mp3", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(SentLines(), (Lines{"PRIVMSG bot :!bot Song Name.MP3\r\n", "PRIVMSG #chan :!bot notes.doc\r\n",
                                  "PRIVMSG #chan :!nobody song.mp3\r\n", "PRIVMSG #chan :!bot song.mp3\r\n"}));
    OptionSetting(OPT_CHANNEL_BANG_REQUESTS) = OptionDefault(OPT_CHANNEL_BANG_REQUESTS);
}

// As a command, say has its words joined with single blanks, so "two  words" is sent as "two
// words". The second statement has no text and sends nothing; it leaves the missing-arguments
// error as the newest line.
TEST_F(ScriptTest, SayAndItsMissingText)
{
    RunLines(channel, {"say two  words | say"});
    EXPECT_EQ(SentLines(), (Lines{"PRIVMSG #chan :two words\r\n"}));
    char expected[1000];
    FormatStringMessage(expected, sizeof expected, MSG_COMMAND_MISSING_ARGUMENTS, "say", nullptr);
    EXPECT_EQ(expected, NewestLine(channel));
}

// In script lines the evaluated value is cut at its line break, so only "a" is sent. The line run
// as PlainTextLine is not evaluated at all and "$crlf" goes out as typed.
TEST_F(ScriptTest, AValueNeverStartsASecondProtocolLine)
{
    UseTestEvaluator(); // $crlf gives "a" CR LF "QUIT :injected"
    RunLines(channel, {"foo $crlf", "say $crlf"});
    RunLines(query, {"$crlf"}, PlainTextLine);
    EXPECT_EQ(SentLines(), (Lines{"foo a\r\n", "PRIVMSG #chan :a\r\n", "PRIVMSG bob :$crlf\r\n"}));
    Sent().clear();
    // Plain text from elsewhere (a program's request) with a line break.
    RunScriptLine(query, "one\r\nQUIT :bye", nullptr, RemotePlainTextLine, nullptr, nullptr);
    EXPECT_EQ(SentLines(), (Lines{"PRIVMSG bob :one\r\n"}));
}

// before is the number of parameters that stay in front of the ':', 0 for away and 1 for topic,
// and the word is found in any case. A word can have a row without taking a ':', as who does; mode
// has no row, so the lookup gives null.
TEST(TrailingParameters, TheTableKnowsEachWordOnce)
{
    EXPECT_EQ(0, FindTrailingParameterRow("AWAY")->before);
    EXPECT_EQ(WORD_AWAY, FindTrailingParameterRow("away")->effect);
    EXPECT_EQ(1, FindTrailingParameterRow("topic")->before);
    EXPECT_EQ(kNoTrailingParameter, FindTrailingParameterRow("who")->before);
    EXPECT_EQ(nullptr, FindTrailingParameterRow("mode"));
}

} // namespace
