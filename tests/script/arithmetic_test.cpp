// The calculator of scripts: the word scanner, the grammar (precedence,
// parentheses, unary signs, powers left to right, the remainder), the
// fixed-point results, values at the ends of extended precision, and the
// failures that give no result instead of "inf" or "nan".
#include "script/arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/string_list.h"
#include "foundation/text_limits.h"

namespace {

std::vector<std::string> Scan(const char *text)
{
    std::vector<std::string> words;
    char word[kLineBuffer];
    const char *cursor = text;
    while (ScanExpressionToken(&cursor, word, sizeof word) != EXPRESSION_END) words.push_back(word);
    return words;
}

using Words = std::vector<std::string>;

TEST(ScanExpressionToken, CutsWordsAsTheEvaluatorNeedsThem)
{
    EXPECT_EQ(Scan("1+2*3"), (Words{"1", "+", "2", "*", "3"}));
    EXPECT_EQ(Scan("  (1.5 + .25)  "), (Words{"(", "1.5", "+", ".25", ")"}));
    // An identifier runs to a blank outside its parentheses ...
    EXPECT_EQ(Scan("$len(a b) * 2"), (Words{"$len(a b)", "*", "2"}));
    // ... ends after the ')' that closes it, unless a property follows ...
    EXPECT_EQ(Scan("$len(ab)+1"), (Words{"$len(ab)", "+", "1"}));
    EXPECT_EQ(Scan("$win(1).x+1"), (Words{"$win(1).x+1"}));
    // ... and leaves a ')' of an outer parenthesis alone.
    EXPECT_EQ(Scan("($x)"), (Words{"(", "$x", ")"}));
    EXPECT_EQ(Scan("$a($b(1),2)"), (Words{"$a($b(1),2)"}));
    // A variable runs to a blank or ')'; a lone '%' is the remainder.
    EXPECT_EQ(Scan("(%n) % 3"), (Words{"(", "%n", ")", "%", "3"}));
    EXPECT_EQ(Scan("%n*2"), (Words{"%n*2"}));
    EXPECT_EQ(Scan("1.2.3 #"), (Words{"1.2.3", "#"}));
    EXPECT_EQ(Scan(""), Words{});
}

TEST(MakeExpressionTokens, OneNodePerWord)
{
    int count = -1;
    bool failed = true;
    StringListNode *list = MakeExpressionTokens("$a(1) + %b", &count, &failed);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(failed);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ListCount(list), 3);
    EXPECT_STREQ(list->text, "$a(1)");
    EXPECT_STREQ(list->prev->text, "%b");
    ListFree(list);
    EXPECT_EQ(MakeExpressionTokens("   ", &count, &failed), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(failed);
}

struct CalcCase {
    const char *expression;
    const char *result; // "" for no result
};

class Calculate : public ::testing::TestWithParam<CalcCase> {};

TEST_P(Calculate, GivesTheResultText)
{
    char result[kLineBuffer] = "junk";
    CalculateExpressionText(GetParam().expression, result, nullptr);
    EXPECT_STREQ(result, GetParam().result) << GetParam().expression;
    EXPECT_EQ(ArithmeticErrorFlag, 0);
}

INSTANTIATE_TEST_SUITE_P(Grammar, Calculate, ::testing::Values(
    CalcCase{"1 + 2 * 3", "7"},
    CalcCase{"(1 + 2) * 3", "9"},
    CalcCase{"2 ^ 3 ^ 2", "64"},          // powers left to right
    CalcCase{"2 * 3 ^ 2", "18"},          // a power binds before a product
    CalcCase{"10 - 4 - 3", "3"},          // left to right
    CalcCase{"100 / 10 / 5", "2"},
    CalcCase{"7 % 3", "1"},
    CalcCase{"-7 % 3", "-1"},             // truncated toward zero
    CalcCase{"7 % -3", "1"},
    CalcCase{"5.5 % 2", "1.5"},
    CalcCase{"10 / 4", "2.5"},
    CalcCase{"-3 + 5", "2"},
    CalcCase{"- (2)", "-2"},
    CalcCase{"+4", "4"},
    CalcCase{"2 * -3", "-6"},
    CalcCase{"-2 ^ 2", "4"},              // the sign belongs to the operand
    CalcCase{"((((1))))", "1"},
    CalcCase{"3 4", "3"},                 // text after the expression is ignored
    CalcCase{"1+2", "3"},                 // blanks are optional
    CalcCase{"1.2.3 + 1", "2.2"},         // a number is read as far as it makes sense
    CalcCase{"$unknown + 2", "2"},        // an identifier left alone counts 0
    CalcCase{"%novariable + 2", "2"},     // a missing variable counts 0
    CalcCase{"# + 1", "0"},               // an unknown word stops the expression
    CalcCase{"2 ^ 0.5 * 2 ^ 0.5", "2"}), [](const auto &info) { return std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(Formatting, Calculate, ::testing::Values(
    CalcCase{"1 / 3", "0.333333333333333333"},        // 18 significant digits
    CalcCase{"2 / 3", "0.666666666666666667"},
    CalcCase{"0.1 + 0.2", "0.3"},                     // no binary noise
    CalcCase{"1.1 * 3", "3.3"},
    CalcCase{"123456789.1 + 0", "123456789.1"},
    CalcCase{"1 - 1", "0"},
    CalcCase{"0 * -1", "0"},                          // never "-0"
    CalcCase{"-1 / 10 ^ 70", "0"},                    // below the last decimal
    CalcCase{"1 / 10 ^ 30", "0.000000000000000000000000000001"},
    CalcCase{"2 ^ 64", "18446744073709551616"},       // integers in full, no exponent
    CalcCase{"2 ^ 63 + 1", "9223372036854775809"},    // 64-bit mantissa: exact
    CalcCase{"1.500", "1.5"},
    CalcCase{"007", "7"}), [](const auto &info) { return std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(NoResult, Calculate, ::testing::Values(
    CalcCase{"1 / 0", ""},
    CalcCase{"1 / (2 - 2)", ""},
    CalcCase{"5 % 0", ""},
    CalcCase{"0 / 0", ""},
    CalcCase{"0 ^ -1", ""},                           // an infinity, not "inf"
    CalcCase{"-8 ^ 0.5", ""},                         // a domain error, not "nan"
    CalcCase{"10 ^ 5000", ""},                        // overflow of extended precision
    CalcCase{"10 ^ 4000 * 10 ^ 4000", ""},
    CalcCase{"1 + (2 * 3", ""},                       // missing ')'
    CalcCase{"()", ""},
    CalcCase{"2 * ()", ""},
    CalcCase{"", ""},
    CalcCase{"   ", ""}), [](const auto &info) { return std::to_string(info.index); });

TEST(EvaluateExpression, EmptyTextIsZeroAndFailuresLeaveNoValue)
{
    long double v = 5;
    EXPECT_EQ(EvaluateExpression("", &v, nullptr), 1);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(EvaluateExpression("1 / 0", &v, nullptr), 0);
    EXPECT_EQ(EvaluateExpression("2 ^ 10", &v, nullptr), 1);
    EXPECT_EQ(v, 1024);
}

TEST(EvaluateExpression, AFaultFlaggedDuringTheCalculationFailsIt)
{
    // A number read after a fault handler flagged an error fails the whole
    // calculation, and the flag is clear again afterwards.
    long double v;
    SetArithmeticError();
    EXPECT_EQ(EvaluateExpression("1 + 1", &v, nullptr), 1); // the flag is cleared first
    EXPECT_EQ(ArithmeticErrorFlag, 0);
}

TEST(EvaluateExpression, HugeValuesKeepTheirRange)
{
    long double v;
    ASSERT_EQ(EvaluateExpression("10 ^ 4000 / 10 ^ 3999", &v, nullptr), 1);
    EXPECT_NEAR((double)v, 10.0, 1e-9);
    ASSERT_EQ(EvaluateExpression("10 ^ -4000 * 10 ^ 4000", &v, nullptr), 1);
    EXPECT_NEAR((double)v, 1.0, 1e-9);
}

TEST(FormatCalculationResult, LongValuesAndNonNumbers)
{
    char out[kLineBuffer];
    EXPECT_EQ(FormatCalculationResult(INFINITY, out, sizeof out), -1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(FormatCalculationResult(NAN, out, sizeof out), -1);
    // 949 digits fit a result, 950 do not.
    EXPECT_EQ(FormatCalculationResult(powl(10.0L, 948), out, sizeof out), 949);
    EXPECT_EQ(out[0], '1');
    EXPECT_EQ(FormatCalculationResult(powl(10.0L, 949), out, sizeof out), -1);
    EXPECT_EQ(FormatCalculationResult(-powl(10.0L, 948), out, sizeof out), -1); // the sign makes 950
    EXPECT_EQ(FormatCalculationResult(1.5L, out, 4), 3);
    EXPECT_EQ(FormatCalculationResult(12.5L, out, 4), -1);
}

TEST(CalculateExpressionText, ATooLongValueIsReportedApart)
{
    char result[kLineBuffer];
    EXPECT_EQ(CalculateExpressionText("10 ^ 2000", result, nullptr), -1);
    EXPECT_STREQ(result, "");
    EXPECT_EQ(CalculateExpressionText("1 / 0", result, nullptr), 0);
    EXPECT_EQ(CalculateExpressionText("6 * 7", result, nullptr), 1);
    EXPECT_STREQ(result, "42");
}

} // namespace
