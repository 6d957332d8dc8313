// The command executor: what a typed line, a script line and an event line
// run or send (and with which origin tag), statements and continued lines,
// comments, aliases (shadowing, recursion, the nesting limit, blocks,
// returned values, halt), labels and goto, local declarations, the shared
// buffers, and errors printed once with their file and line.
#include "script/script_execution.h"

#include "tests/script/script_test_frame.h"

namespace {

using Lines = std::vector<std::string>;

TEST_F(ScriptTest, TypedLinesAreCommandsOnlyAfterTheCommandCharacter)
{
    struct Case {
        const char *typed;
        Lines sent;
    } cases[] = {
        {"hello there", {"PRIVMSG #chan :hello there\r\n"}},
        {"/FOO a  b", {"foo a b\r\n"}},     // the word lower-cased, single blanks
        {"  /foo a | bar", {"foo a | bar\r\n"}}, // a typed line is never split
        {"/", {}},
        {"//", {}},
        {"/ ", {}},
    };
    for (const Case &c : cases) {
        Sent().clear();
        EXPECT_EQ(RESULT_DONE, RunScriptLine(channel, c.typed, nullptr, TypedLine, nullptr, nullptr)) << c.typed;
        EXPECT_EQ(c.sent, SentLines()) << c.typed;
    }
    // The command character of the settings works like '/'.
    CommandPrefix = '~';
    Sent().clear();
    RunScriptLine(channel, "~foo x", nullptr, TypedLine, nullptr, nullptr);
    RunScriptLine(channel, "/foo y", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(SentLines(), (Lines{"foo x\r\n", "foo y\r\n"}));
    EXPECT_EQ(RESULT_DONE, RunScriptLine(channel, "   ", nullptr, TypedLine, nullptr, nullptr));
    EXPECT_EQ(RESULT_FAILED, RunScriptLine(channel, "", nullptr, TypedLine, nullptr, nullptr));
}

TEST_F(ScriptTest, TypedLinesAreNotEvaluatedUnlessTheyBeginWithTwoSlashes)
{
    UseTestEvaluator();
    RunScriptLine(channel, "/foo $1 | bar", nullptr, TypedLine, nullptr, nullptr);
    RunScriptLine(channel, "//foo $1 | bar $2", "one two", TypedLine, nullptr, nullptr);
    RunScriptLine(channel, "/say $1", "one", TypedLine, nullptr, nullptr);
    EXPECT_EQ(SentLines(), (Lines{"foo $1 | bar\r\n", "foo one\r\n", "bar two\r\n", "PRIVMSG #chan :$1\r\n"}));
}

TEST_F(ScriptTest, EveryLineTypeSendsWithItsOriginTag)
{
    struct Case {
        int type;
        const char *text;
        const char *sent;
        int origin;
    } cases[] = {
        {TypedLine, "/foo", "foo\r\n", 0},
        {ScriptLine, "foo", "foo\r\n", 0},
        {EventLine, "foo", "foo\r\n", 1},
        {PlainTextLine, "/foo", "PRIVMSG #chan :/foo\r\n", 0},
        {TypedEvaluatedLine, "/foo | bar", "foo\r\n", 0},
        {RemoteTypedLine, "/foo", "foo\r\n", 2},
        {RemoteScriptLine, "foo", "foo\r\n", 2},
        {RemotePlainTextLine, "text", "PRIVMSG #chan :text\r\n", 2},
    };
    for (const Case &c : cases) {
        Sent().clear();
        RunScriptLine(channel, c.text, nullptr, c.type, nullptr, nullptr);
        ASSERT_FALSE(Sent().empty()) << c.type;
        EXPECT_EQ(c.sent, Sent()[0].first) << c.type;
        EXPECT_EQ(c.origin, Sent()[0].second) << c.type;
    }
    // A typed evaluated line is split after its test.
    Sent().clear();
    RunScriptLine(channel, "/foo | bar", nullptr, TypedEvaluatedLine, nullptr, nullptr);
    EXPECT_EQ(SentLines(), (Lines{"foo\r\n", "bar\r\n"}));
}

TEST_F(ScriptTest, StatementsCommentsAndPrefixes)
{
    RunLines(channel, {"foo 1 | ; bar 2 | comment baz | qux 3", "; a comment line | x", "", "last"});
    EXPECT_EQ(SentLines(), (Lines{"foo 1\r\n", "qux 3\r\n", "last\r\n"}));
    Sent().clear();
    // Quiet and no-alias prefixes are taken off before the word is sent.
    RunLines(channel, {"/.foo | //!bar | !.baz"});
    EXPECT_EQ(SentLines(), (Lines{"foo\r\n", "bar\r\n", "baz\r\n"}));
}

TEST_F(ScriptTest, ContinuedStatementsJoinUpTo949Characters)
{
    RunLines(channel, {"foo a~~", "b ~~  ", "c | bar"});
    EXPECT_EQ(SentLines(), (Lines{"foo ab c | bar\r\n"})); // pieces join directly
    Sent().clear();
    RunLines(channel, {"foo x ~~ | bar y"});
    EXPECT_EQ(SentLines(), (Lines{"foo x bar y\r\n"}));
    Sent().clear();
    RunLines(channel, {"foo z~~"}); // nothing follows: the marker goes
    EXPECT_EQ(SentLines(), (Lines{"foo z\r\n"}));

    Sent().clear();
    std::string half = "foo " + std::string(500, 'x') + "~~";
    std::string rest(500, 'y');
    EXPECT_EQ(RESULT_FAILED, RunLines(channel, {half.c_str(), rest.c_str()}));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(LoadResString(MSG_CONTINUED_TOO_LONG), NewestLine(channel));
}

TEST_F(ScriptTest, TheEvaluatedCommandLineIsLimitedTo949Characters)
{
    UseTestEvaluator();
    std::string word(600, 'p');
    EXPECT_EQ(RESULT_FAILED, RunLines(channel, {"averylongcommandword $1 $1"}, ScriptLine, word.c_str()));
    EXPECT_TRUE(Sent().empty());
    char expected[1000];
    FormatStringMessage(expected, sizeof expected, MSG_COMMAND_TOO_LONG, "averylongc...", nullptr);
    EXPECT_EQ(expected, NewestLine(channel));
}

TEST_F(ScriptTest, CommandWordPrefixesAndLengths)
{
    // The command character twice, an empty command, a 100-character word.
    std::string longWord(100, 'w');
    RunScriptLine(channel, "//", nullptr, TypedLine, nullptr, nullptr);
    RunScriptLine(channel, "/!.", nullptr, TypedLine, nullptr, nullptr);
    RunScriptLine(channel, ("/" + longWord + " x").c_str(), nullptr, TypedLine, nullptr, nullptr);
    RunScriptLine(channel, "//FOO", nullptr, TypedLine, nullptr, nullptr);
    RunScriptLine(channel, "/123 x", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(SentLines(), (Lines{longWord + " x\r\n", "foo\r\n", "123 x\r\n"}));
}

TEST_F(ScriptTest, AliasesShadowBuiltinsAndReachThemFromInside)
{
    AliasFile("c:\\prog\\aliases.txt",
              {"join sent-by-alias $1", "ping ping", "greet hello | !join #x", "twice greet | greet"});
    UseTestEvaluator();
    RunScriptLine(channel, "/join #a", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(SentLines(), (Lines{"sent-by-alias #a\r\n"}));
    // An alias whose body uses its own name reaches the fallback.
    Sent().clear();
    RunScriptLine(channel, "/ping", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(SentLines(), (Lines{"ping\r\n"}));
    // '!' always reaches the built-in command (not available yet: it fails).
    Sent().clear();
    EXPECT_EQ(RESULT_FAILED, RunScriptLine(channel, "/!join #a", nullptr, TypedLine, nullptr, nullptr));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ScriptTest, NestedAliasesStopSilentlyAfter100Levels)
{
    AliasFile("c:\\prog\\loop.txt", {"ping1 ping2", "ping2 ping1"});
    size_t before = BufferLines(channel).size();
    EXPECT_EQ(RESULT_FAILED, RunScriptLine(channel, "/ping1", nullptr, TypedLine, nullptr, nullptr));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(before, BufferLines(channel).size());
    EXPECT_STREQ("", ScriptErrorText);
}

TEST_F(ScriptTest, BlockAliasesEndAtTheNextDefinition)
{
    AliasFile("c:\\prog\\blocks.txt", {"blk {", "  one", "  two | three", "}", "", "; note", "next four",
                                       "inline { five", "  six", "}"});
    RunScriptLine(channel, "/blk", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(SentLines(), (Lines{"one\r\n", "two\r\n", "three\r\n"}));
    Sent().clear();
    RunScriptLine(channel, "/inline", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(SentLines(), (Lines{"five\r\n", "six\r\n"}));
}

TEST_F(ScriptTest, ReturnedValuesHaltAndTheSharedBuffers)
{
    AliasFile("c:\\prog\\values.txt",
              {"value return 42 and more", "stop halt | never", "keep inner | return kept", "inner foo $1"});
    UseTestEvaluator();
    EXPECT_EQ(RESULT_DONE, RunLines(channel, {"value | after"}));
    // The caller's next evaluation sees the returned value.
    EXPECT_EQ(Returned().back(), "42 and more");
    EXPECT_EQ(SentLines(), (Lines{"after\r\n"}));

    // halt ends the alias and every run up to the outermost.
    Sent().clear();
    EXPECT_EQ(RESULT_HALT, RunLines(channel, {"stop | after"}));
    EXPECT_EQ(1, ScriptHaltFlag);
    EXPECT_TRUE(Sent().empty());

    // A nested run clears the shared buffers, yet its caller's parameters
    // and its own next statement are intact.
    Sent().clear();
    RunLines(channel, {"keep a b | foo $1 $2"}, ScriptLine, "p q");
    EXPECT_EQ(SentLines(), (Lines{"foo\r\n", "foo p q\r\n"}));
}

TEST_F(ScriptTest, AnErrorThreeAliasesDeepPrintsOnceWithItsPlace)
{
    AliasFile("c:\\prog\\deep.txt", {"a1 a2", "a2 {", "  a3", "}", "a3 x | !join #y"});
    size_t before = BufferLines(channel).size();
    EXPECT_EQ(RESULT_FAILED, RunScriptLine(channel, "/a1", nullptr, TypedLine, nullptr, nullptr));
    Lines lines = BufferLines(channel);
    ASSERT_EQ(before + 1, lines.size());
    char notAvailable[1000], place[1000];
    FormatStringMessage(notAvailable, sizeof notAvailable, MSG_COMMAND_NOT_AVAILABLE, "join", nullptr);
    FormatStringMessage(place, sizeof place, MSG_SCRIPT_ERROR_PLACE, "5", "deep.txt");
    EXPECT_EQ(std::string(notAvailable) + place, lines.back());
    EXPECT_EQ(SentLines(), (Lines{"x\r\n"}));

    // A typed command's error has no place.
    RunScriptLine(channel, "/!join #z", nullptr, TypedLine, nullptr, nullptr);
    EXPECT_EQ(notAvailable, NewestLine(channel));
}

TEST_F(ScriptTest, ConditionsFailCleanlyUntilTheyAreAvailable)
{
    EXPECT_EQ(RESULT_FAILED, RunLines(channel, {"foo | if (1) bar | baz"}));
    EXPECT_EQ(SentLines(), (Lines{"foo\r\n"}));
    char expected[1000];
    FormatStringMessage(expected, sizeof expected, MSG_COMMAND_NOT_AVAILABLE, "if", nullptr);
    EXPECT_EQ(expected, NewestLine(channel));
}

TEST_F(ScriptTest, GotoSkipsForwardAndJumpsBack)
{
    AliasFile("c:\\prog\\labels.txt", {"fwd goto end | !join #never | :END | good", "missing goto nowhere | x",
                                       "twice :a | :b", "dup { :a", "  :a", "}"});
    EXPECT_EQ(RESULT_DONE, RunScriptLine(channel, "/fwd", nullptr, TypedLine, nullptr, nullptr));
    EXPECT_EQ(SentLines(), (Lines{"good\r\n"}));

    Sent().clear();
    EXPECT_EQ(RESULT_FAILED, RunScriptLine(channel, "/missing", nullptr, TypedLine, nullptr, nullptr));
    EXPECT_TRUE(Sent().empty());
    char expected[1000], place[1000];
    FormatStringMessage(expected, sizeof expected, MSG_LABEL_NOT_FOUND, "nowhere", nullptr);
    FormatStringMessage(place, sizeof place, MSG_SCRIPT_ERROR_PLACE, "2", "labels.txt");
    EXPECT_EQ(std::string(expected) + place, NewestLine(channel));

    // The same label on two lines fails when the second is reached.
    EXPECT_EQ(RESULT_FAILED, RunScriptLine(channel, "/dup", nullptr, TypedLine, nullptr, nullptr));
    FormatStringMessage(expected, sizeof expected, MSG_LABEL_TWICE, "a", nullptr);
    EXPECT_EQ(0u, NewestLine(channel).find(expected));

    // Back to a label already passed, once: the run ends when the counter
    // word is used up (the test evaluator has no variables, so the loop
    // is made of two lines of a script).
    Sent().clear();
    EXPECT_EQ(RESULT_DONE, RunLines(channel, {"goto second | :first | one | goto done", ":second | two | goto first",
                                              ":done | three"}));
    EXPECT_EQ(SentLines(), (Lines{"two\r\n", "one\r\n", "three\r\n"}));
}

TEST_F(ScriptTest, VarDeclarationsBecomeLocalSetCommands)
{
    UseTestEvaluator(); // it runs the set commands as empty statements
    RunLines(channel, {"var -s %a = $f(1,2), %b | after", "var %c = x, y, %d"});
    EXPECT_EQ(Evaluated(), (Lines{"set -sl %a $f(1,2)", "set -sl %b", "after", "set -l %c x, y", "set -l %d"}));
    EXPECT_EQ(SentLines(), (Lines{"after\r\n"}));
    Evaluated().clear();
    Sent().clear();
    RunLines(channel, {"var x | after"}); // no '%': nothing is declared
    EXPECT_EQ(SentLines(), (Lines{"after\r\n"}));
}

TEST_F(ScriptTest, TokenizeReplacesTheParameters)
{
    UseTestEvaluator();
    RunLines(channel, {"foo $1 | tokenize 44 a,b,,c | foo $1 $2 $3 $4 | tokenize 0 x | foo $1 end"}, ScriptLine,
             "p q");
    EXPECT_EQ(SentLines(), (Lines{"foo p\r\n", "foo a b c\r\n", "foo end\r\n"}));
    Sent().clear();
    RunLines(channel, {"tokenize 256 a b | foo $0 | tokenize 32 x  y | foo $0 $2"});
    EXPECT_EQ(SentLines(), (Lines{"foo 0\r\n", "foo 2 y\r\n"}));
}

TEST_F(ScriptTest, RepetitionOverTheParameters)
{
    UseTestEvaluator();
    RunLines(channel, {"foo $* = $* | after"}, ScriptLine, "a b c");
    EXPECT_EQ(SentLines(), (Lines{"foo a = a\r\n", "foo b = b\r\n", "foo c = c\r\n", "after\r\n"}));
    Sent().clear();
    RunLines(channel, {"foo $* | after"});
    EXPECT_EQ(SentLines(), (Lines{"after\r\n"})); // no parameters: nothing to repeat
}

TEST_F(ScriptTest, HaltDefaultGoesOnAndExitAsksTheFrameToClose)
{
    ScriptEventContext context = {};
    EXPECT_EQ(RESULT_DONE, RunScriptLine(status, "haltdefault | foo", nullptr, EventLine, &context, nullptr));
    EXPECT_EQ(1, context.halted);
    EXPECT_EQ(1, ScriptHaltFlag);
    EXPECT_EQ(SentLines(), (Lines{"foo\r\n"}));

    // exit posts WM_CLOSE to the main window.
    HWND saved = MainWindow;
    MainWindow = CreateWindowA("STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(RESULT_DONE, RunScriptLine(status, "/exit", nullptr, TypedLine, nullptr, nullptr));
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, MainWindow, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    DestroyWindow(MainWindow);
    MainWindow = saved;
    // break and continue outside any loop do nothing.
    Sent().clear();
    EXPECT_EQ(RESULT_DONE, RunLines(channel, {"break | continue | foo"}));
    EXPECT_EQ(SentLines(), (Lines{"foo\r\n"}));
}

TEST_F(ScriptTest, AVanishedWindowIsReplacedByTheStatusWindow)
{
    BufferedWindow gone(WT_CHANNEL);
    HWND window = gone.get();
    DestroyWindow(window);
    EXPECT_EQ(RESULT_FAILED, RunLines(window, {"!join #x"}));
    char expected[1000];
    FormatStringMessage(expected, sizeof expected, MSG_COMMAND_NOT_AVAILABLE, "join", nullptr);
    EXPECT_EQ(expected, NewestLine(status));
}

} // namespace
