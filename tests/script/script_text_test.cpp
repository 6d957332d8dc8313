// The script text helpers: splitting lines into statements and their brace
// depths, brace and word counting, splitting identifier arguments over
// tokens, storing token values, quoted arguments and positional-parameter
// ranges, with the edge cases that scripts meet.
#include "script/script_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/bounded_text.h"
#include "script/script_errors.h"
#include "script/script_nodes.h"

namespace {

// A statement's text paired with its depth. Equality needs both, so text that is right at the
// wrong depth still fails a comparison.
struct Statement {
    std::string text;
    int depth;
    bool operator==(const Statement &o) const { return text == o.text && depth == o.depth; }
};
// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so a
// statement prints as "cmd1"/0 and not as raw bytes.
void PrintTo(const Statement &s, std::ostream *os) { *os << "\"" << s.text << "\"/" << s.depth; }

// Runs SplitStatements and copies each node's text and depth into plain values, so the list can be
// freed before the caller compares. The status starts at -1, which shows up if the splitter never
// sets it.
std::vector<Statement> Split(const char *line, int *status = nullptr, int depth = 0)
{
    char work[1019];
    int st = -1;
    StringListNode *list = SplitStatements(line, work, &st, depth);
    if (status) *status = st;
    std::vector<Statement> out;
    for (StringListNode *n = list; n; n = n->next) out.push_back({n->text, StatementDepth(n)});
    ListFree(list);
    return out;
}

// A statement's depth is the level after its own opening braces, and a closing brace becomes a
// statement of its own at the lowered level. So "if (a) { cmd }" gives "if (a) { cmd" at 1 and "}"
// at 0.
TEST(SplitStatements, SeparatorsBlocksAndClosingBraces)
{
    EXPECT_EQ(Split("cmd1 | cmd2"), (std::vector<Statement>{{"cmd1", 0}, {"cmd2", 0}}));
    EXPECT_EQ(Split("if (a) { cmd }"), (std::vector<Statement>{{"if (a) { cmd", 1}, {"}", 0}}));
    // The second condition starts a new statement because it follows a brace. The depths run 1, 2,
    // and then each "}" takes one off: 1, 0.
    EXPECT_EQ(Split("if (a) { if (b) { x } }"),
              (std::vector<Statement>{{"if (a) {", 1}, {"if (b) { x", 2}, {"}", 1}, {"}", 0}}));
    // A brace before anything but a condition, a loop or a label stays.
    EXPECT_EQ(Split("say a { b"), (std::vector<Statement>{{"say a { b", 1}}));
    EXPECT_EQ(Split("x { while (1) { y } }"),
              (std::vector<Statement>{{"x {", 1}, {"while (1) { y", 2}, {"}", 1}, {"}", 0}}));
    EXPECT_EQ(Split("x { :top | y }"), (std::vector<Statement>{{"x {", 1}, {":top", 1}, {"y", 1}, {"}", 0}}));
    // Blanks after a final brace are cut off.
    EXPECT_EQ(Split("if (x) {   "), (std::vector<Statement>{{"if (x) {", 1}}));
    // A close with nothing open goes below zero and is not held at 0, so a stray brace stays
    // visible in the depth.
    EXPECT_EQ(Split("a }   "), (std::vector<Statement>{{"a", 0}, {"}", -1}}));
}

TEST(SplitStatements, NoQuotingAndTheDepthOfTheLine)
{
    // " | " separates even inside parentheses or what looks like a quote.
    EXPECT_EQ(Split("say \"a | b\""), (std::vector<Statement>{{"say \"a", 0}, {"b\"", 0}}));
    EXPECT_EQ(Split("x ( a | b )"), (std::vector<Statement>{{"x ( a", 0}, {"b )", 0}}));
    // Statements without the blanks around '|' are one.
    EXPECT_EQ(Split("a|b"), (std::vector<Statement>{{"a|b", 0}}));
    // The split starts from the depth passed in: "a" keeps 2 and "}" lowers it to 1. Blanks around
    // the statements are dropped.
    EXPECT_EQ(Split("  a | } ", nullptr, 2), (std::vector<Statement>{{"a", 2}, {"}", 1}}));
}

// A comment is recognised before any splitting, so the " | " inside it makes no statements. The
// list is then empty and the status tells a comment from an ordinary result.
TEST(SplitStatements, CommentsGiveNoList)
{
    int status = -1;
    EXPECT_TRUE(Split("  ; a | b", &status).empty());
    EXPECT_EQ(SPLIT_COMMENT, status);
    EXPECT_TRUE(Split("comment a | b", &status).empty());
    EXPECT_EQ(SPLIT_COMMENT, status);
    // Only the whole word "comment" starts a comment; a longer word such as "comments" is a normal
    // statement.
    EXPECT_EQ(Split("comments a", &status).size(), 1u);
    EXPECT_EQ(SPLIT_DONE, status);
}

// Each row gives a text, the starting depth, the strict flag and the resulting depth. A brace
// glued to a word, as in "{x" or "a{ b", does not count. A leading "}" with text after it counts
// only when strict is set: "} x" from 0 stays 0, or becomes -1. A comment returns the starting
// depth unchanged, so "; { {" from 3 is still 3.
TEST(CountBraceDepth, OnlyBracesThatStandAsWords)
{
    struct Case {
        const char *text;
        int depth, strict, expected;
    } cases[] = {
        {"{x", 0, 0, 0},    {"x}", 0, 0, 0},   {"a{ b", 0, 0, 0},  {":{ ", 0, 0, 1},
        {"a { b", 0, 0, 1}, {"a {", 0, 0, 1},  {"{ { }", 0, 0, 1}, {"} x", 0, 0, 0},
        {"} x", 0, 1, -1},  {"} x", 2, 1, 1},  {"; { {", 3, 0, 3}, {"", 4, 0, 4},
        {"}", 0, 0, -1},    {"x } {", 1, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, CountBraceDepth(c.text, c.depth, c.strict)) << c.text << " from " << c.depth;
}

// The result is a line number counted from 1, with 0 for a balanced list.
TEST(FindUnbalancedBraceLine, FirstStrayCloseElseLastOpen)
{
    // Builds one node per line in the given order; the caller frees the list.
    auto lines = [](std::vector<const char *> texts) {
        StringListNode *list = nullptr;
        for (const char *t : texts) list = ListAdd(list, t, 0, 0);
        return list;
    };
    StringListNode *balanced = lines({"a {", "  b", "}"});
    EXPECT_EQ(0, FindUnbalancedBraceLineInList(balanced));
    StringListNode *stray = lines({"a", "} x", "b {"});
    EXPECT_EQ(2, FindUnbalancedBraceLineInList(stray));
    StringListNode *open = lines({"a {", "b", "c {", "}"});
    EXPECT_EQ(1, FindUnbalancedBraceLineInList(open));
    ListFree(balanced);
    ListFree(stray);
    ListFree(open);
}

// Runs of separators count as one, so "a b  c" has three words.
TEST(WordHelpers, CountJoinAndFind)
{
    EXPECT_EQ(3, CountWords("a b  c", ' '));
    EXPECT_EQ(2, CountWords("  a", ' ')); // leading separators count once
    EXPECT_EQ(0, CountWords("", ' '));
    EXPECT_EQ(3, CountWords("a,,b,c", ','));

    // The array carries no count; the null pointer marks its end. The casts only drop const from
    // literals, which must not be written to.
    char *words[] = {(char *)"set", (char *)"%x", (char *)"two", (char *)"words", nullptr};
    char out[kLineBuffer] = "";
    EXPECT_STREQ("%x two words", JoinWords(1, out, words));
    CopyText(out, "pre");
    EXPECT_STREQ("pre%x two words", JoinWords(1, out, words)); // no blank before the first word
    // Bounded at 949 characters even when out already holds text.
    std::string big(600, 'w');
    char *many[] = {(char *)big.c_str(), (char *)big.c_str(), nullptr};
    CopyText(out, "x");
    // The full result would be 1 + 600 + 1 + 600 = 1202 characters, so the cut falls inside the
    // second word.
    JoinWords(0, out, many);
    EXPECT_EQ(949u, strlen(out));

    // Tokens match as a whole and without regard to case. An empty token matches nothing, not even
    // the gap in "a,,c".
    EXPECT_EQ(1, IsTokenInList("a,B,c", "b", ','));
    EXPECT_EQ(0, IsTokenInList("a,bc", "b", ','));
    EXPECT_EQ(0, IsTokenInList("a,,c", "", ','));
    // A word counts as a variable only when it begins with % or $; the same signs inside or at the
    // end of a word do not.
    EXPECT_EQ(1, HasVariableToken("a %b", ' '));
    EXPECT_EQ(1, HasVariableToken("$x", ' '));
    EXPECT_EQ(0, HasVariableToken("a$b c%", ' '));
    // Two opens less one close leave 1. In the next line the comment is skipped, so the starting
    // depth of 2 comes back.
    EXPECT_EQ(1, CountParenthesisDepth("(a(b)", 0));
    EXPECT_EQ(2, CountParenthesisDepth("; ((", 2));
}

// A token list from words, every token not evaluated.
StringListNode *Tokens(std::vector<const char *> words)
{
    StringListNode *list = nullptr;
    for (const char *w : words) list = ListAdd(list, w, 0, 0);
    return list;
}

// Copies the texts so that a whole list can be compared at once; the list itself is left as it
// was.
std::vector<std::string> Texts(StringListNode *list)
{
    std::vector<std::string> out;
    for (; list; list = list->next) out.push_back(list->text);
    return out;
}

// On success the identifier's node is kept as "$f(" and each argument becomes a token of its own
// after it. A comma inside nested parentheses does not split, so "(b,c)" is one argument.
TEST(ParseIdentifierArguments, ArgumentsNestedAndOverSeveralTokens)
{
    char work[kLineBuffer], argument[kLineBuffer];
    StringListNode *list = Tokens({"x", "$f(a,(b,c))", "y"});
    StringListNode *f = list->next;
    ASSERT_EQ(1, ParseIdentifierArguments(list, f, work, argument, 2));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"x", "$f(", "a", "(b,c)", "y"}));
    EXPECT_EQ(2, TokenArgumentCount(f));
    // Only the final argument carries the last-argument mark.
    EXPECT_EQ(0, TokenLastArgument(f->next));
    EXPECT_EQ(1, TokenLastArgument(f->next->next));
    ListFree(list);

    // The words of one argument in several tokens are joined by one blank.
    list = Tokens({"$f(a", "b,", "c)", "z"});
    // An expected count of 99 accepts the two arguments found here, whereas asking for 3 when
    // there are two is an error.
    ASSERT_EQ(1, ParseIdentifierArguments(list, list, work, argument, 99));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"$f(", "a b", "c", "z"}));
    ListFree(list);

    // Empty parentheses still give one argument, an empty one, so an expected count of 1 is met.
    list = Tokens({"$f()"});
    ASSERT_EQ(1, ParseIdentifierArguments(list, list, work, argument, 1));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"$f(", ""}));
    ListFree(list);
}

// A suffix that starts with a dot after the closing parenthesis moves onto the identifier's token,
// giving "$f().size". Other text there, such as "junk", is dropped.
TEST(ParseIdentifierArguments, PropertySuffixIsKept)
{
    char work[kLineBuffer], argument[kLineBuffer];
    StringListNode *list = Tokens({"$f(a", "b).size", "next"});
    ASSERT_EQ(1, ParseIdentifierArguments(list, list, work, argument, 1));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"$f().size", "a b", "next"}));
    EXPECT_EQ(1, TokenHasProperty(list));
    ListFree(list);
    list = Tokens({"$f(a)junk"});
    ASSERT_EQ(1, ParseIdentifierArguments(list, list, work, argument, 1));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"$f(", "a"}));
    EXPECT_EQ(0, TokenHasProperty(list));
    ListFree(list);
}

// A failed parse returns 0 and leaves a message that ends in the bare name, without the
// parenthesis or the arguments.
TEST(ParseIdentifierArguments, ErrorsNameTheIdentifier)
{
    char work[kLineBuffer], argument[kLineBuffer];
    struct Case {
        std::vector<const char *> words;
        int expected;
        const char *message; // the message before the name
    } cases[] = {
        {{"$f(a"}, 1, "Identifier error: "},
        {{"$f(a,b)"}, 1, "Too many arguments: "},
        {{"$f(a,b)"}, 3, "Too few arguments: "},
        {{"$f"}, 1, "Identifier error: "},
    };
    for (const Case &c : cases) {
        StringListNode *list = Tokens(c.words);
        // Cleared for each row, so a message left by the row before cannot satisfy the check.
        ScriptErrorText[0] = 0;
        EXPECT_EQ(0, ParseIdentifierArguments(list, list, work, argument, c.expected)) << c.words[0];
        EXPECT_EQ(std::string(c.message) + "$f", ScriptErrorText);
        ListFree(list);
    }
    // An argument of 950 characters is too long; 949 are fine.
    std::string a(474, 'a');
    // The two pieces and the blank that joins them make 474 + 1 + 474 = 949 characters; the "$f("
    // is not counted. The temporary strings end with this statement, so the list must hold copies.
    StringListNode *list = Tokens({("$f(" + a).c_str(), (a + ")").c_str()});
    EXPECT_EQ(1, ParseIdentifierArguments(list, list, work, argument, 1));
    EXPECT_EQ(949u, strlen(list->next->text));
    ListFree(list);
    list = Tokens({("$f(" + a).c_str(), (a + "a)").c_str()});
    ScriptErrorText[0] = 0;
    EXPECT_EQ(0, ParseIdentifierArguments(list, list, work, argument, 1));
    EXPECT_EQ("Argument too long: $f", std::string(ScriptErrorText));
    ListFree(list);
    ScriptErrorText[0] = 0;
}

// The null mark of the pieces must pass to the argument built from them, or a null value would
// turn into ordinary empty text.
TEST(ParseIdentifierArguments, ANullPieceMakesANullArgument)
{
    char work[kLineBuffer], argument[kLineBuffer];
    StringListNode *list = Tokens({"$f(", "", ")"});
    TokenNullValue(list->next) = 1;
    TokenState(list->next) = TOKEN_EVALUATED;
    // The ')' token supplies the last piece; make it the null one.
    TokenNullValue(list->next->next) = 1;
    ASSERT_EQ(1, ParseIdentifierArguments(list, list, work, argument, 1));
    ASSERT_NE(nullptr, list->next);
    EXPECT_EQ(1, TokenNullValue(list->next));
    EXPECT_EQ(TOKEN_EVALUATED, TokenState(list->next));
    ListFree(list);
}

// The results are 0 for ready, 1 for an argument still waiting to be evaluated, and 2 for a null
// or missing one. "tail" lies beyond the two arguments, so its state does not matter at first.
TEST(CheckIdentifierArguments, ReadyWaitingOrShort)
{
    StringListNode *list = Tokens({"$f(", "a", "b", "tail"});
    TokenArgumentCount(list) = 2;
    EXPECT_EQ(1, CheckIdentifierArguments(list, 0)); // "a" not evaluated
    TokenState(list->next) = TokenState(list->next->next) = TOKEN_EVALUATED;
    EXPECT_EQ(0, CheckIdentifierArguments(list, 0));
    TokenNullValue(list->next) = 1;
    EXPECT_EQ(2, CheckIdentifierArguments(list, 1));
    TokenArgumentCount(list) = 5;
    TokenNullValue(list->next) = 0;
    // With "tail" evaluated too, nothing is left to wait for, so running out of tokens decides the
    // result.
    TokenState(list->next->next->next) = TOKEN_EVALUATED;
    EXPECT_EQ(2, CheckIdentifierArguments(list, 0)); // the tokens run out
    ListFree(list);
}

// The node keeps its identity while its text grows from 2 to 300 characters and shrinks again, so
// pointers to it stay valid. An empty value sets the null mark, and a value that is too long is
// cut to kMaxNodeText.
TEST(SetTokenValue, GrowsShrinksAndMarksEmptyValues)
{
    StringListNode *list = Tokens({"$a", "$b"});
    StringListNode *second = list->next;
    std::string longValue(300, 'v');
    EXPECT_STREQ(longValue.c_str(), SetTokenValue(list, second, longValue.c_str(), 1));
    EXPECT_EQ(TOKEN_EVALUATED, TokenState(second));
    EXPECT_EQ(1, TokenBlankBefore(second));
    EXPECT_EQ(0, TokenNullValue(second));
    EXPECT_STREQ("", SetTokenValue(list, second, "", 1));
    EXPECT_EQ(1, TokenNullValue(second));
    SetTokenValue(list, list, "head", 1);
    EXPECT_EQ(0, TokenBlankBefore(list)); // never a blank before the head
    std::string tooLong(2000, 'x');
    EXPECT_EQ((size_t)kMaxNodeText, strlen(SetTokenValue(list, second, tooLong.c_str(), 1)));
    ListFree(list);
}

// The result is the index of the last word used, so a caller goes on at the next one; -1 means no
// usable argument. Words 1 and 2 form one quoted argument, hence 2.
TEST(QuotedArguments, FromWords)
{
    char *words[] = {(char *)"cmd", (char *)"\"two", (char *)"words\"", (char *)"name=v", (char *)"\"open",
                     (char *)"end", nullptr};
    char out[kLineBuffer];
    EXPECT_EQ(2, GetQuotedArgument(words, 1, out, sizeof out, 0));
    EXPECT_STREQ("two words", out);
    // With the last parameter set, only the text after "=" is taken; without it, the whole word.
    EXPECT_EQ(3, GetQuotedArgument(words, 3, out, sizeof out, 1));
    EXPECT_STREQ("v", out);
    EXPECT_EQ(3, GetQuotedArgument(words, 3, out, sizeof out, 0));
    EXPECT_STREQ("name=v", out);
    EXPECT_EQ(-1, GetQuotedArgument(words, 4, out, sizeof out, 0)); // never closes
    EXPECT_EQ(-1, GetQuotedArgument(words, 6, out, sizeof out, 0)); // no word
    // "two words" has nine characters, which do not fit a limit of 8.
    EXPECT_EQ(-1, GetQuotedArgument(words, 1, out, 8, 0));              // would reach the limit
    char *empty[] = {(char *)"x=", nullptr};
    EXPECT_EQ(-1, GetQuotedArgument(empty, 0, out, sizeof out, 1));
}

// Here 1 means the argument was taken and 2 means a token it needs is not evaluated yet.
TEST(QuotedArguments, FromTokens)
{
    StringListNode *list = Tokens({"\"a", "b\"", "c"});
    for (StringListNode *t = list; t; t = t->next) TokenState(t) = TOKEN_EVALUATED;
    char out[kLineBuffer];
    // Skipping returns the token after the closing quote and changes nothing, so the same list can
    // still be read below.
    EXPECT_EQ(list->next->next, SkipQuotedTokens(list));
    EXPECT_EQ(1, GetQuotedArgumentTokens(&list, list, out, 0));
    EXPECT_STREQ("a b", out);
    // The quoted tokens have become a single token with empty text, and "c" follows it directly.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"", "c"}));
    ListFree(list);

    list = Tokens({"\"a", "b\""});
    TokenState(list) = TOKEN_EVALUATED;
    EXPECT_EQ(2, GetQuotedArgumentTokens(&list, list, out, 0)); // "b\"" is not evaluated yet
    EXPECT_STREQ("", out);
    ListFree(list);

    list = Tokens({"k=v"});
    EXPECT_EQ(1, GetQuotedArgumentTokens(&list, list, out, 1));
    EXPECT_STREQ("v", out);
    // Taking the value leaves only the name in the token; the "=" goes as well.
    EXPECT_STREQ("k", list->text);
    ListFree(list);
}

// Slot 0 is not a numbered parameter, so a count of 4 means three parameters and "0" gives "3".
// Text after the range is appended, as in "2-3x" giving "b #cx". A prefix is added only where it
// is not there already: "a" becomes "#a", "#c" stays.
TEST(FormatParameterRange, SingleRangesCountsAndSuffixes)
{
    char *params[] = {(char *)"", (char *)"a", (char *)"b", (char *)"#c", nullptr};
    char out[kLineBuffer];
    struct Case {
        const char *range;
        char prefix;
        int result;
        const char *expected;
    } cases[] = {
        {"1", 0, 1, "a"},       {"2-", 0, 1, "b #c"}, {"1-2", 0, 1, "a b"}, {"0", 0, 1, "3"},
        {"5", 0, 0, ""},        {"1,", 0, 1, "a,"},   {"2-3x", 0, 1, "b #cx"}, {"1", '#', 1, "#a"},
        {"3", '#', 1, "#c"},    {"-1", 0, 0, ""},     {"4-", 0, 0, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.result, FormatParameterRange(c.range, out, params, 4, c.prefix)) << c.range;
        EXPECT_STREQ(c.expected, out) << c.range;
    }
    // With no parameters the array may be null: the count is still a valid "0", while asking for
    // the first one fails.
    EXPECT_EQ(1, FormatParameterRange("0", out, nullptr, 0, 0));
    EXPECT_STREQ("0", out);
    EXPECT_EQ(0, FormatParameterRange("1", out, nullptr, 0, 0));
}

TEST(CaseHelpers, OneFoldForTheWholeEngine)
{
    EXPECT_EQ(1, EqualNoCase("JoIn", "join"));
    EXPECT_EQ(0, EqualNoCase("join", "joins"));
    EXPECT_EQ(1, StartsWithNoCase("Comment x", "comment"));
    // LowerCaseText changes the text in place, so it needs a writable array and not a literal.
    char text[] = "MiXeD-1";
    EXPECT_STREQ("mixed-1", LowerCaseText(text));
    EXPECT_EQ(1, IsCommentText("  ;x"));
    EXPECT_EQ(1, IsCommentText("COMMENT"));
    EXPECT_EQ(0, IsCommentText("commentary"));
}

} // namespace
