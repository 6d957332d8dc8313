/*
 * Runs tables of texts and numbers through the integer and decimal checks, the rounding and the
 * trimming of zeros.
 */
#include "foundation/number_text.h"

#include "foundation/bounded_text.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(NumberText, IsIntegerTable)
{
    // A sign needs a digit after it, and blanks are refused. There is no range check: 2147483648
    // passes although it is one more than an int can hold.
    struct Case { const char *text; int expected; } cases[] = {
        {nullptr, 0}, {"", 0}, {"+", 0}, {"-", 0}, {"1.0", 0}, {"12a", 0}, {" 1", 0}, {"1 ", 0},
        {"--1", 0}, {"-0", 1}, {"+7", 1}, {"007", 1}, {"2147483648", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsInteger(c.text), c.expected) << (c.text ? c.text : "(null)");
}

TEST(NumberText, IsNumberTable)
{
    // One point is allowed on either side of the digits, but at least one digit is needed and
    // exponents are refused.
    struct Case { const char *text; int expected; } cases[] = {
        {nullptr, 0}, {"", 0}, {".", 0}, {"+", 0}, {"-.", 0}, {"1.2.3", 0}, {"1e5", 0}, {"1,5", 0},
        {"-.5", 1}, {"5.", 1}, {"+3.25", 1}, {"12", 1}, {"0.000", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsNumber(c.text), c.expected) << (c.text ? c.text : "(null)");
}

TEST(NumberText, RoundsHalfAwayFromZero)
{
    // 1.125 and 2.5 are exact in binary, so these are true ties.
    struct Case { long double value; int decimals; long double expected; } cases[] = {
        {1.125L, 2, 1.13L}, {-1.125L, 2, -1.13L}, {2.5L, 0, 3.0L}, {-2.5L, 0, -3.0L},
        {0.9765625L, 2, 0.98L}, {5.0L, 2, 5.0L}, {1.2344L, 3, 1.234L},
    };
    for (const Case &c : cases)
        EXPECT_NEAR((double)RoundToDecimals(c.value, c.decimals), (double)c.expected, 1e-12)
            << (double)c.value << " to " << c.decimals;
}

TEST(NumberText, TrimsZerosAfterThePointOnly)
{
    // The point goes when nothing is left behind it. Zeros of an exponent stay, as in "1e+10".
    struct Case { const char *text; const char *expected; } cases[] = {
        {"1.500", "1.5"}, {"2.000", "2"}, {"100", "100"}, {"10.010", "10.01"}, {"0.0", "0"},
        {"1e+10", "1e+10"}, {"1.5e-10", "1.5e-10"}, {"-3.20", "-3.2"},
    };
    for (const Case &c : cases) {
        char text[32];
        CopyText(text, c.text);
        TrimTrailingZeros(text, (int)strlen(text));
        EXPECT_STREQ(text, c.expected);
        // The first call trimmed the buffer in place, so it needs a fresh copy.
        CopyText(text, c.text);
        TrimTrailingZeros(text, -1);
        EXPECT_STREQ(text, c.expected) << "measured length";
    }
}
