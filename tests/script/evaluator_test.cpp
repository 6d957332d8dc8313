// The evaluator and the identifier dispatch: tables of texts and their
// values (identifiers, positional parameters, brackets, the joining token),
// the safety rule that values are not evaluated again unless the script
// asks, negation in conditions, the limits and their messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/bounded_text.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "irc/numeric_replies.h"
#include "irc/server_connection.h"
#include "script/command_dispatch.h"
#include "script/evaluator.h"
#include "script/identifier_dispatch.h"
#include "script/script_errors.h"
#include "script/script_execution.h"
#include "script/script_nodes.h"
#include "tests/script/script_test_frame.h"

namespace {

// Holds what EvaluateScriptText returned next to a copy of the text it left, so both can be
// compared after the working buffer is gone.
struct Evaluation {
    int result;
    std::string text;
};

// EvaluateScriptText writes the value over the text it is given, so the literal goes into a local
// buffer first and is read back from there. The parameters first and second become $1 and $2; null
// means the script has no such parameter.
Evaluation Evaluate(HWND window, const char *text, const char *first = nullptr, const char *second = nullptr)
{
    char buffer[kValueBuffer];
    CopyText(buffer, text);
    int result = EvaluateScriptText(window, buffer, first, second, 0, nullptr);
    return {result, buffer};
}

// Evaluates text as the executor does, with the condition slot set to the
// list head (negation works there) and the given depth.
struct TokenEvaluation {
    int result;
    std::string text;
    int repeat;
};
// Fills the context by hand and calls EvaluateTokens directly, which lets a test choose the depth,
// switch the condition slot off and read the repeat flag. Evaluate above offers none of these.
TokenEvaluation EvaluateAsCondition(HWND window, const char *text, const char *first, int depth = 1,
                                    bool condition = true)
{
    char copy[kScriptBufferSize];
    CopyText(copy, text);
    StringListNode *list = SplitTokens(copy, ' ');
    char result[kScriptBufferSize], work1[kScriptBufferSize], work2[kScriptBufferSize];
    char empty[1] = "";
    // Slot 0 is only a placeholder: $1 is read from index 1, so a single parameter makes a count
    // of 2.
    char *vector[2] = {empty, (char *)first};
    StringListNode *conditionToken = condition ? list : nullptr;
    // Starts as null and is freed at the end whatever happened; free does nothing if no answer was
    // stored.
    char *lastAnswer = nullptr;
    int repeat = 0;
    EvaluationContext context = {};
    context.window = window;
    // The evaluator gets the address of the head because it may replace or remove the first node.
    // The list must therefore be read and freed through this variable after the call, not through
    // an earlier copy of it.
    context.tokens = &list;
    context.result = result;
    context.work1 = work1;
    context.work2 = work2;
    context.parameters = first ? vector : nullptr;
    context.parameterCount = first ? 2 : 0;
    context.repeatFlag = &repeat;
    context.lastAnswer = &lastAnswer;
    context.conditionTokens = &conditionToken;
    context.show = 1;
    context.depth = depth;
    int r = EvaluateTokens(&context);
    std::string joined;
    // Rebuilds the text from the nodes: words that are not evaluated or have a null value are
    // skipped, and a blank goes in only where the node says one stood before it and something has
    // already been written.
    for (StringListNode *t = list; t; t = t->next)
        if (TokenState(t) == TOKEN_EVALUATED && !TokenNullValue(t))
            joined += (joined.empty() || !TokenBlankBefore(t) ? "" : " ") + std::string(t->text);
    ListFree(list);
    free(lastAnswer);
    return {r, joined, repeat};
}

// Loads the message from the program's string table, so the tests compare with whatever wording
// the resources hold.
std::string Message(int id)
{
    char text[kValueBuffer];
    return LoadResString(id, text);
}

struct EvaluatorTest : ScriptTest {};

// A null first or second leaves that parameter out, which differs from passing an empty one.
struct Case {
    const char *text, *first, *second, *expected;
};

TEST_F(EvaluatorTest, TextsAndTheirValues)
{
    // Some rows differ in one detail only. A missing $3 vanishes as a word of its own but stays in
    // "[$3]", where the word does not begin with '$'. With $1 holding "$mynick", "[ $1 ] x" keeps
    // that text, while "[ [ $1 ] ]" evaluates it to "me". The nested $calculate row gives 3, then
    // 2 * 3 = 6, then 1 + 6 = 7.
    const Case cases[] = {
        {"plain words stay", nullptr, nullptr, "plain words stay"},
        {"  leading blanks go", nullptr, nullptr, "leading blanks go"},
        {"", nullptr, nullptr, ""},
        {"$mynick", nullptr, nullptr, "me"},
        {"$MyNick and $MYNICK", nullptr, nullptr, "me and me"},
        {"$true $false", nullptr, nullptr, "$true $false"},
        {"a $empty b", nullptr, nullptr, "a b"},
        {"$ and $$ stay", nullptr, nullptr, "$ and $$ stay"},
        {"{ a } b", nullptr, nullptr, "a b"},
        // positional parameters
        {"$1 and $2", "one", "two", "one and two"},
        {"$0", "one", "two", "2"},
        {"$1-", "one", "two", "one two"},
        {"$2- end", "one", "two", "two end"},
        {"$1,", "one", nullptr, "one,"},
        {"[$3]", "one", "two", "[$3]"},
        {"$3 gone", "one", "two", "gone"},
        // the joining token
        {"x $+ y", nullptr, nullptr, "xy"},
        {"$+ x", nullptr, nullptr, "x"},
        {"x $+", nullptr, nullptr, "x"},
        {"x $+ $+ y", nullptr, nullptr, "xy"},
        {"a $1 $+ $2 b", "one", "two", "a onetwo b"},
        {"$mynick $+ !", nullptr, nullptr, "me!"},
        // brackets
        {"[[ ]]", nullptr, nullptr, "[ ]"},
        {"[ ]", nullptr, nullptr, ""},
        {"a [ ] b", nullptr, nullptr, "a b"},
        {"[ a b ] c", nullptr, nullptr, "a b c"},
        {"[a b]", nullptr, nullptr, "[a b]"},
        {"[ $ $+ mynick ]", nullptr, nullptr, "me"},
        {"[ $ $+ [ $1 ] ]", "mynick", nullptr, "me"},
        {"[ [ $1 ] ]", "$mynick", nullptr, "me"},
        {"[ $1 ] x", "$mynick", nullptr, "$mynick x"},
        // the '#' forms
        {"#other stays", nullptr, nullptr, "#other stays"},
        // unknown identifiers are empty, their arguments consumed
        {"a $nosuchthing b", nullptr, nullptr, "a b"},
        {"a $nosuch(1,2) b", nullptr, nullptr, "a b"},
        // $!name forms
        {"$!abc $$!abc", nullptr, nullptr, "!abc !!abc"},
        {"$!", nullptr, nullptr, ""},
        // nested arguments, innermost first
        {"$calculate(1 + $calculate(2 * $calculate(3)))", nullptr, nullptr, "7"},
        {"$calculate( [ $1 ] * 2)", "21", nullptr, "42"},
        {"$evaluate(x) $evaluate($mynick)", nullptr, nullptr, "x me"},
    };
    for (const Case &c : cases) {
        Evaluation e = Evaluate(status, c.text, c.first, c.second);
        // The return value is checked apart from the text, since an empty value is still a
        // success.
        EXPECT_EQ(1, e.result) << c.text;
        EXPECT_EQ(c.expected, e.text) << c.text;
    }
}

TEST_F(EvaluatorTest, ValuesAreNotEvaluatedAgainUnlessTheScriptAsks)
{
    // What counts is who wrote the '$'. "$my" joined with "nick" spells an identifier but comes
    // wholly from parameters, so it stays text; in "[ $ $+ [ $1 ] ]" the '$' is the script's own,
    // so a lookup takes place.
    const Case cases[] = {
        {"$1", "$mynick", nullptr, "$mynick"},
        {"$1-", "a $mynick b", nullptr, "a $mynick b"},
        {"$1 $+ $2", "$my", "nick", "$mynick"},
        {"x [ $1 ]", "a $mynick", nullptr, "x a $mynick"},
        // a name made of a value is looked up as one word, never as a line
        {"[ % $+ [ $1 ] ]", "x $mynick", nullptr, ""},
        {"[ $ $+ [ $1 ] ]", "mynick $mynick", nullptr, ""},
        // the script asks: double brackets and $evaluate
        {"[ [ $1- ] ]", "a $mynick", nullptr, "a me"},
    };
    for (const Case &c : cases) {
        Evaluation e = Evaluate(status, c.text, c.first, c.second);
        EXPECT_EQ(1, e.result) << c.text;
        EXPECT_EQ(c.expected, e.text) << c.text;
    }
}

TEST_F(EvaluatorTest, ArgumentsMadeOfValuesAreValues)
{
    // Evaluated again, the parameter would compute to 2.
    EXPECT_NE("2", Evaluate(status, "$calculate( [ $1 ] )", "$calculate(2)").text);
    // Operators inside a value still count: the value is not evaluated as script, but $calculate
    // computes its words, 1 + 2 = 3.
    EXPECT_EQ("3", Evaluate(status, "$calculate( [ $1 ] )", "1 + 2").text);
}

TEST_F(EvaluatorTest, TheChannelOfTheWindowAndTheRepeatMarker)
{
    // A lone '#' stands for the channel of the window. A query window has none, so the word
    // disappears together with its blank.
    EXPECT_EQ("#chan here", Evaluate(channel, "# here").text);
    EXPECT_EQ("here", Evaluate(query, "# here").text);
    // Evaluation does not loop over the parameters itself. It raises the repeat flag and leaves a
    // marker in the text, which ExpandCommandForNextItem later replaces with one parameter after
    // another.
    TokenEvaluation r = EvaluateAsCondition(status, "say $*", nullptr, 1, false);
    EXPECT_EQ(1, r.repeat);
    EXPECT_EQ(std::string("say ") + kRepeatItemMarker + "*", r.text);
}

TEST_F(EvaluatorTest, NegationInConditions)
{
    // Numbers are negated by value, so "0.0" gives 1 just as "0" does, and the two truth texts
    // swap. Other text such as "abc" gives nothing, while a missing parameter counts as false and
    // gives $true.
    const struct {
        const char *value, *expected;
    } cases[] = {
        {"0", "1"}, {"5", "0"}, {"-2.5", "0"}, {"0.0", "1"}, {"$false", "$true"},
        {"$true", "$false"}, {"abc", ""}, {nullptr, "$true"},
    };
    for (auto &c : cases) {
        TokenEvaluation r = EvaluateAsCondition(status, "!$1", c.value);
        EXPECT_EQ(1, r.result) << (c.value ? c.value : "none");
        EXPECT_EQ(c.expected, r.text) << (c.value ? c.value : "none");
    }
    // Outside a condition the '!' is an ordinary character.
    EXPECT_EQ("!$1", EvaluateAsCondition(status, "!$1", "0", 1, false).text);
}

TEST_F(EvaluatorTest, ADemandedEmptyValueStopsWithoutAMessage)
{
    // Result 0 with an empty ScriptErrorText is how a caller tells this quiet stop from an error
    // that has a message.
    Evaluation e = Evaluate(status, "a $$empty b");
    EXPECT_EQ(0, e.result);
    EXPECT_STREQ("", ScriptErrorText);
    EXPECT_EQ(1, Evaluate(status, "a $$mynick b").result);
    EXPECT_EQ(0, Evaluate(status, "$$1", nullptr).result);
    EXPECT_EQ("x", Evaluate(status, "$$1", "x").text);
}

TEST_F(EvaluatorTest, TheJoinedResultIsCutBefore999Characters)
{
    std::string long949(949, 'a');
    // With the blank, 949 + 1 + 47 = 997 characters fit, but 949 + 1 + 49 = 999 do not. The word
    // that does not fit is dropped whole, and the "c" after it goes too, although it alone would
    // have fitted.
    std::string fits = std::string(47, 'b'), passes = std::string(49, 'b');
    Evaluation e = Evaluate(status, ("$1 " + fits).c_str(), long949.c_str());
    EXPECT_EQ(long949 + " " + fits, e.text);
    e = Evaluate(status, ("$1 " + passes + " c").c_str(), long949.c_str());
    EXPECT_EQ(long949, e.text);
}

TEST_F(EvaluatorTest, AJoinLongerThan949CharactersFails)
{
    std::string half(500, 'a');
    // The join would make 500 + 500 = 1000 characters; the last check below makes exactly 949 and
    // passes.
    Evaluation e = Evaluate(status, "$1 $+ $1", half.c_str());
    EXPECT_EQ(0, e.result);
    EXPECT_STREQ("", ScriptErrorText); // printed in the window, not left waiting
    EXPECT_EQ(1, Evaluate(status, "$1 $+ x", std::string(948, 'a').c_str()).result);
}

TEST_F(EvaluatorTest, NestingDeeperThan100LevelsEndsSilently)
{
    // The depth is handed in directly, so both sides of the limit are tested without nesting a
    // hundred identifiers.
    EXPECT_EQ(1, EvaluateAsCondition(status, "a", nullptr, 100).result);
    TokenEvaluation r = EvaluateAsCondition(status, "a", nullptr, 101);
    EXPECT_EQ(0, r.result);
    EXPECT_STREQ("", ScriptErrorText);
}

TEST_F(EvaluatorTest, MoreThan100000StepsInOnePassStopWithTheMessage)
{
    std::string text;
    for (int i = 0; i < 100001; i++) text += "a ";
    StringListNode *list = nullptr;
    // The nodes are added one by one because the helper above would have to pass the text through
    // a fixed buffer. There is one word more than the limit of steps.
    for (int i = 0; i < 100001; i++) ListAddNode(list, "a", 0, 0);
    char result[kScriptBufferSize], work1[kScriptBufferSize], work2[kScriptBufferSize];
    int repeat = 0;
    EvaluationContext context = {};
    context.window = status;
    context.tokens = &list;
    context.result = result;
    context.work1 = work1;
    context.work2 = work2;
    context.repeatFlag = &repeat;
    context.depth = 1;
    EXPECT_EQ(0, EvaluateTokens(&context));
    EXPECT_EQ(Message(MSG_EVALUATION_TOO_LONG), ScriptErrorText);
    ListFree(list);
    // ScriptErrorText is global, so the expected message is cleared here to keep it from reaching
    // tests that compare it with the empty text.
    ScriptErrorText[0] = 0;
}

int BreakHeld() { return 1; }

TEST_F(EvaluatorTest, CtrlBreakStopsAnEvaluation)
{
    // The key check is a replaceable function. It is put back straight after the call, since any
    // evaluation run while it reports a held key could be stopped as well.
    BreakKeyFunction saved = BreakKeyHeld;
    BreakKeyHeld = BreakHeld;
    std::string text;
    for (int i = 0; i < 30; i++) text += "a ";
    TokenEvaluation r = EvaluateAsCondition(status, text.c_str(), nullptr, 1, false);
    BreakKeyHeld = saved;
    EXPECT_EQ(0, r.result);
    EXPECT_EQ(Message(MSG_EVALUATION_BREAK), ScriptErrorText);
    ScriptErrorText[0] = 0;
}

TEST_F(EvaluatorTest, AMissingTextFailsAndAVanishedWindowUsesTheStatusWindow)
{
    EXPECT_EQ(0, EvaluateScriptText(status, nullptr, nullptr, nullptr, 0, nullptr));
    char text[kValueBuffer] = "# x";
    // The handle is a made-up number that names no window of the test. The status window has no
    // channel, so '#' gives nothing and only "x" remains.
    EXPECT_EQ(1, EvaluateScriptText((HWND)0x1234, text, nullptr, nullptr, 0, nullptr));
    EXPECT_STREQ("x", text);
}

TEST_F(EvaluatorTest, TheIdentifierTable)
{
    char first[100] = "";
    EXPECT_EQ(0, CheckIdentifierTable(first)) << first;
    const char *rest = nullptr;
    // The lookup ignores case. For an identifier with arguments, rest points just behind the
    // opening parenthesis and still includes the closing one.
    const IdentifierTableRow *row = FindIdentifierRow("TRUE", &rest);
    ASSERT_NE(nullptr, row);
    EXPECT_STREQ("true", row->keyword);
    row = FindIdentifierRow("Calculate(1+2)", &rest);
    ASSERT_NE(nullptr, row);
    EXPECT_STREQ("1+2)", rest);
    EXPECT_EQ(nullptr, FindIdentifierRow("calculate", &rest)); // it takes arguments
    // The whole name must match; beginning with a known keyword is not enough.
    EXPECT_EQ(nullptr, FindIdentifierRow("truex", &rest));
    EXPECT_EQ(nullptr, FindIdentifierRow("~x", &rest));
}

TEST_F(EvaluatorTest, BooleanInlineIdentifiersGiveTheTruthTexts)
{
    // Some of these depend on the state of the program, so the loop only asks for one of the two
    // truth texts; the checks after it pin down $showflag and $isaway.
    for (const char *text : {"$isaway", "$programactive", "$showflag", "$identifiercall"}) {
        std::string v = Evaluate(status, text).text;
        EXPECT_TRUE(v == kTrueText || v == kFalseText) << text << " gave " << v;
    }
    EXPECT_EQ(kTrueText, Evaluate(status, "$showflag").text);
    OwnAwayFlag = 1;
    EXPECT_EQ(kTrueText, Evaluate(status, "$isaway").text);
    OwnAwayFlag = 0;
    EXPECT_EQ(kFalseText, Evaluate(status, "$isaway").text);
}

TEST_F(EvaluatorTest, TextsTheProgramKeeps)
{
    char saved[kOwnUserModesText];
    CopyText(saved, OwnUserModes);
    // The stored text has brackets around the modes, and $usermodes gives it without them. The
    // global is restored right after the evaluation.
    CopyText(OwnUserModes, "[+iw]");
    EXPECT_EQ("+iw", Evaluate(status, "$usermodes").text);
    CopyText(OwnUserModes, saved);
    EXPECT_EQ("me", Evaluate(status, "$mynick").text);
    // Clock values change between runs, so only their form is checked: an integer here, and eight
    // characters for $time.
    std::string clock = Evaluate(status, "$clock").text;
    EXPECT_TRUE(IsInteger(clock.c_str())) << clock;
    std::string time = Evaluate(status, "$time").text;
    EXPECT_EQ(8u, time.size()) << time;
    EXPECT_EQ("", Evaluate(status, "$empty").text);
}

} // namespace
