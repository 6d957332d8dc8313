// Number-base conversion: the digit rules, signs and prefixes, fractions and
// their fixed digit counts, refusals that leave the output alone, the 949
// character limit, and the $base value with padding and decimals.
#include "extensions/base_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/bounded_text.h"
#include "foundation/text_limits.h"

namespace {

struct BaseCase {
    const char *input;
    int from, to;
    const char *output; // nullptr: refused
};

class ConvertNumberBaseTable : public ::testing::TestWithParam<BaseCase> {};

TEST_P(ConvertNumberBaseTable, ConvertsOrRefuses)
{
    const BaseCase &c = GetParam();
    char input[kLineBuffer];
    char output[kLineBuffer] = "untouched";
    CopyText(input, c.input);
    int ok = ConvertNumberBase(input, c.from, output, c.to);
    if (c.output) {
        EXPECT_EQ(ok, 1) << c.input;
        EXPECT_STREQ(output, c.output) << c.input << " " << c.from << "->" << c.to;
    } else {
        EXPECT_EQ(ok, 0) << c.input;
        EXPECT_STREQ(output, "untouched") << c.input;
    }
}

INSTANTIATE_TEST_SUITE_P(Integers, ConvertNumberBaseTable, ::testing::Values(
    BaseCase{"255", 10, 16, "FF"},
    BaseCase{"ff", 16, 10, "255"},
    BaseCase{"0", 10, 2, "0"},
    BaseCase{"255", 10, 2, "11111111"},
    BaseCase{"11111111", 2, 36, "73"},
    BaseCase{"ZZ", 36, 10, "1295"},
    BaseCase{"1295", 10, 36, "ZZ"},
    BaseCase{"777", 8, 10, "511"},
    BaseCase{"0x1A", 16, 10, "26"},
    BaseCase{"0X1a", 10, 10, "20"},           // 0x skipped below 36; A counts 10 in base 10
    BaseCase{"0x1A", 36, 10, "42814"},        // base 36: 0, X, 1, A are digits
    BaseCase{"  42", 10, 10, "42"},
    BaseCase{"--5", 10, 10, "5"},
    BaseCase{"-+-5", 10, 10, "5"},
    BaseCase{"-5", 10, 10, "-5"},
    BaseCase{"-0", 10, 10, "-0"},
    BaseCase{"-ff", 16, 2, "-11111111"},
    BaseCase{"9Z", 10, 10, "125"},            // a digit may exceed the base
    BaseCase{"18446744073709551615", 10, 16, "FFFFFFFFFFFFFFFF"},
    BaseCase{"4294967295", 10, 16, "FFFFFFFF"}),
    [](const auto &info) { return std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(Fractions, ConvertNumberBaseTable, ::testing::Values(
    BaseCase{"0.5", 10, 2, "0.1000000000000000000"},        // 19 digits in base 2
    BaseCase{"0.1", 10, 2, "0.0001100110011001100"},
    BaseCase{"12.5", 10, 16, "C.800000000000"},             // 12 in base 16
    BaseCase{"12", 10, 16, "C"},                            // no fraction, no point
    BaseCase{"0.5", 10, 10, "0.500000000000000"},           // 15 in base 10
    BaseCase{"0.5", 10, 36, "0.I0"},                        // 2 in base 36
    BaseCase{".8", 16, 10, "0.500000000000000"},
    BaseCase{"1.2.5", 10, 10, "1.250000000000000"},         // later points are skipped
    BaseCase{"-0.75", 10, 2, "-0.1100000000000000000"}),
    [](const auto &info) { return std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(Refused, ConvertNumberBaseTable, ::testing::Values(
    BaseCase{"10", 1, 10, nullptr},
    BaseCase{"10", 10, 1, nullptr},
    BaseCase{"10", 37, 10, nullptr},
    BaseCase{"10", 10, 37, nullptr},
    BaseCase{"10", 0, -5, nullptr},
    BaseCase{"", 10, 16, nullptr},
    BaseCase{"   ", 10, 16, nullptr},
    BaseCase{"--", 10, 16, nullptr},
    BaseCase{"0x", 16, 10, nullptr},
    BaseCase{"12#", 10, 16, nullptr},
    BaseCase{"1 2", 10, 16, nullptr},
    BaseCase{"12 ", 10, 16, nullptr},
    BaseCase{"1_0", 10, 16, nullptr}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(ConvertNumberBase, UpperCasesTheInputInPlace)
{
    char input[16] = "ff.a";
    char output[kLineBuffer];
    ASSERT_EQ(ConvertNumberBase(input, 16, output, 10), 1);
    EXPECT_STREQ(input, "FF.A");
    EXPECT_STREQ(output, "255.625000000000000");
    char bad[16] = "ab#";
    EXPECT_EQ(ConvertNumberBase(bad, 16, output, 10), 0);
    EXPECT_STREQ(bad, "AB#");
}

TEST(ConvertNumberBase, LongResultsStopAt949Characters)
{
    // 2^1000 has 1001 binary digits: only the first 949 are written, and a
    // fraction gets no point when no digit would fit after it.
    std::string input = "1" + std::string(1000, '0');
    char in[1100];
    CopyText(in, input.c_str());
    char output[kLineBuffer];
    ASSERT_EQ(ConvertNumberBase(in, 2, output, 2), 1);
    EXPECT_EQ(strlen(output), 949u);
    EXPECT_EQ(std::string(output), "1" + std::string(948, '0'));

    // Beyond 2^64 a long double holds no fraction any more: no point is written.
    std::string withFraction = "1" + std::string(947, '0') + ".1";
    CopyText(in, withFraction.c_str());
    ASSERT_EQ(ConvertNumberBase(in, 2, output, 2), 1);
    EXPECT_EQ(strlen(output), 948u);
    EXPECT_EQ(strchr(output, '.'), nullptr);
}

TEST(ConvertNumberBase, AValueBeyondExtendedPrecisionIsRefused)
{
    std::string huge(3200, 'Z'); // 36^3200 is far beyond 1e4932
    std::vector<char> in(huge.begin(), huge.end());
    in.push_back(0);
    char output[kLineBuffer] = "untouched";
    EXPECT_EQ(ConvertNumberBase(in.data(), 36, output, 10), 0);
    EXPECT_STREQ(output, "untouched");
}

TEST(BaseDigitCharacter, DigitsAndLetters)
{
    EXPECT_EQ(BaseDigitCharacter(0), '0');
    EXPECT_EQ(BaseDigitCharacter(9), '9');
    EXPECT_EQ(BaseDigitCharacter(10), 'A');
    EXPECT_EQ(BaseDigitCharacter(35), 'Z');
}

struct FormatCase {
    const char *number;
    int from, to, width, decimals;
    const char *output;
    int result;
};

class FormatNumberInBaseTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberInBaseTable, PadsCutsAndTrims)
{
    const FormatCase &c = GetParam();
    char out[kLineBuffer] = "junk";
    EXPECT_EQ(FormatNumberInBase(c.number, c.from, c.to, c.width, c.decimals, out), c.result) << c.number;
    EXPECT_STREQ(out, c.output) << c.number;
}

INSTANTIATE_TEST_SUITE_P(Identifier, FormatNumberInBaseTable, ::testing::Values(
    FormatCase{"255", 10, 16, -1, -1, "FF", 1},
    FormatCase{"255", 10, 16, 4, -1, "00FF", 1},
    FormatCase{"255", 10, 16, 1, -1, "FF", 1},        // never cut
    FormatCase{"-255", 10, 16, 4, -1, "-00FF", 1},    // zeros go after the sign
    FormatCase{"2", 10, 37, -1, -1, "", 0},
    FormatCase{"x#z", 10, 16, -1, -1, "", 0},
    FormatCase{"xyz", 10, 16, -1, -1, "E5B", 1},     // letters count 33-35 in any base
    FormatCase{"12.5", 10, 16, -1, -1, "C.8", 1},     // trailing zeros removed
    FormatCase{"0.1", 10, 2, -1, 4, "0.0001", 1},
    FormatCase{"0.1", 10, 2, -1, 3, "0", 1},          // "0.000" trimmed away
    FormatCase{"12.5", 10, 16, 3, 0, "00C", 1},       // 0 decimals drop the point
    FormatCase{"12.75", 10, 2, 6, 1, "001100.1", 1},
    FormatCase{"ff", 16, 10, -1, -1, "255", 1}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(FormatNumberInBase, ALargeWidthStaysWithinTheResultLimit)
{
    char out[kLineBuffer];
    ASSERT_EQ(FormatNumberInBase("255", 10, 16, 5000, -1, out), 1);
    EXPECT_EQ(strlen(out), 949u);
}

} // namespace
