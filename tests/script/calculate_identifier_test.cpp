// The $calculate identifier as the evaluator drives it: the expression's
// words replace the argument, the words that need the evaluator wait for
// it, and the joined values are computed once they are all evaluated.
#include "script/calculate_identifier.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/bounded_text.h"
#include "foundation/token_split.h"
#include "script/evaluator.h"
#include "script/script_errors.h"
#include "script/script_nodes.h"
#include "script/script_text.h"

namespace {

struct Fixture {
    StringListNode *head = nullptr;
    char result[1019], work1[1019], work2[1019];
    IdentifierCall call{};

    explicit Fixture(const char *text)
    {
        char copy[kValueBuffer];
        CopyText(copy, text);
        head = SplitTokens(copy, ' ');
        call.window = nullptr;
        call.head = &head;
        call.token = head;
        call.result = result;
        call.work1 = work1;
        call.work2 = work2;
        call.name = head->text + 1;
        ScriptErrorText[0] = 0;
    }
    ~Fixture() { ListFree(head); }
    int Call() { return IdentCalculate(call); }
    // The texts after the identifier, with '*' after a word that waits.
    std::vector<std::string> Words()
    {
        std::vector<std::string> out;
        for (StringListNode *t = head->next; t; t = t->next)
            out.push_back(std::string(t->text) + (TokenState(t) == TOKEN_EVALUATED ? "" : "*"));
        return out;
    }
};

using Words = std::vector<std::string>;

TEST(IdentCalculate, WaitsForVariablesAndIdentifiersThenComputes)
{
    Fixture f("$calculate(1 + %n * $x(2) )");
    ASSERT_EQ(f.Call(), IDENT_NOT_READY);
    EXPECT_EQ(f.Words(), (Words{"1", "+", "%n*", "*", "$x(2)*"}));
    EXPECT_EQ(TokenArgumentCount(f.head), 5);
    EXPECT_TRUE(TokenLastArgument(f.head->prev));

    EXPECT_EQ(f.Call(), IDENT_NOT_READY); // the variable is not evaluated yet
    StringListNode *variable = f.head->next->next->next;
    SetTokenValue(f.head, variable, "4", 1); // as the evaluator does
    EXPECT_EQ(f.Call(), IDENT_NOT_READY);
    SetTokenValue(f.head, f.head->prev, "0.5", 1);

    EXPECT_EQ(f.Call(), IDENT_DONE);
    EXPECT_STREQ(f.result, "3");
    EXPECT_EQ(f.head->next, nullptr); // the words are gone
    EXPECT_EQ(TokenArgumentCount(f.head), 0);
}

TEST(IdentCalculate, PlainExpressionsNeedNoEvaluation)
{
    Fixture f("$calculate((1 + 2) * 3)");
    ASSERT_EQ(f.Call(), IDENT_NOT_READY);
    EXPECT_EQ(f.Words(), (Words{"(", "1", "+", "2", ")", "*", "3"}));
    EXPECT_EQ(f.Call(), IDENT_DONE);
    EXPECT_STREQ(f.result, "9");
}

TEST(IdentCalculate, AValueIsNeverEvaluatedAgain)
{
    // An argument made of an earlier value (text from a peer, say) keeps its
    // $words as they are: they count 0.
    Fixture f("$calculate( x )");
    SetTokenValue(f.head, f.head->next, "2 * $me", 1);
    TokenIsValue(f.head->next) = 1;
    ASSERT_EQ(f.Call(), IDENT_NOT_READY);
    EXPECT_EQ(f.Words(), (Words{"2", "*", "$me"}));
    EXPECT_EQ(f.Call(), IDENT_DONE);
    EXPECT_STREQ(f.result, "0");
}

TEST(IdentCalculate, EmptyAndFailingExpressionsGiveAnEmptyResult)
{
    for (const char *text : {"$calculate()", "$calculate(1 / 0)", "$calculate(2 ^ 99999)", "$calculate(2 * ())"}) {
        Fixture f(text);
        int r = f.Call();
        if (r == IDENT_NOT_READY) r = f.Call();
        EXPECT_EQ(r, IDENT_DONE) << text;
        EXPECT_STREQ(f.result, "") << text;
        EXPECT_STREQ(ScriptErrorText, "") << text;
    }
}

TEST(IdentCalculate, AJoinedTextOver949CharactersGivesAnEmptyResult)
{
    Fixture f("$calculate(1 + 1)");
    ASSERT_EQ(f.Call(), IDENT_NOT_READY);
    std::string big(600, '1');
    SetTokenValue(f.head, f.head->next, big.c_str(), 1);
    SetTokenValue(f.head, f.head->prev, big.c_str(), 1);
    EXPECT_EQ(f.Call(), IDENT_DONE);
    EXPECT_STREQ(f.result, "");
    EXPECT_EQ(f.head->next, nullptr);
}

TEST(IdentCalculate, ArgumentErrorsAndOverlongResultsAbort)
{
    {
        Fixture f("$calculate(1,2)");
        EXPECT_EQ(f.Call(), IDENT_ABORT);
        EXPECT_STRNE(ScriptErrorText, "");
    }
    {
        Fixture f("$calculate(10 ^ 2000)");
        ASSERT_EQ(f.Call(), IDENT_NOT_READY);
        EXPECT_EQ(f.Call(), IDENT_ABORT);
        EXPECT_STRNE(ScriptErrorText, "");
        EXPECT_STREQ(f.result, "");
    }
}

// Through the evaluator, as scripts write it: parameters and nested
// identifiers are evaluated before the expression is computed.
struct ThroughEvaluatorCase {
    const char *text;
    const char *first; // $1, or none
    const char *value;
};

class CalculateThroughEvaluator : public ::testing::TestWithParam<ThroughEvaluatorCase> {};

TEST_P(CalculateThroughEvaluator, GivesTheValue)
{
    const ThroughEvaluatorCase &c = GetParam();
    char text[kValueBuffer];
    CopyText(text, c.text);
    ScriptErrorText[0] = 0;
    EXPECT_NE(EvaluateScriptText(nullptr, text, c.first, nullptr, 0, nullptr), 0) << c.text;
    EXPECT_STREQ(text, c.value) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Scripts, CalculateThroughEvaluator, ::testing::Values(
    ThroughEvaluatorCase{"$calculate(1 + 2 * 3)", nullptr, "7"},
    ThroughEvaluatorCase{"$calculate((1 + 2) * 3)", nullptr, "9"},
    ThroughEvaluatorCase{"$calculate(2 ^ 3 ^ 2)", nullptr, "64"},
    ThroughEvaluatorCase{"$calculate(7 % 3)", nullptr, "1"},
    ThroughEvaluatorCase{"$calculate(10 / 4)", nullptr, "2.5"},
    ThroughEvaluatorCase{"x $calculate(1 / 0) y", nullptr, "x y"},
    ThroughEvaluatorCase{"$calculate(-3 + 5)", nullptr, "2"},
    ThroughEvaluatorCase{"$calculate(- (2))", nullptr, "-2"},
    ThroughEvaluatorCase{"$calculate(3 4)", nullptr, "3"},
    ThroughEvaluatorCase{"$calculate($1 * 2)", "4", "8"},
    ThroughEvaluatorCase{"$calculate($1)", "2 + 3", "5"},     // a value with blanks is computed whole
    ThroughEvaluatorCase{"$calculate($calculate(2 * 3) + 1) !", nullptr, "7 !"},
    ThroughEvaluatorCase{"$calculate(($1 + 1) * 2)", "3", "8"}),
    [](const auto &info) { return std::to_string(info.index); });

} // namespace
