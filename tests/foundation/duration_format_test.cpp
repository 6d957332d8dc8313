/*
 * Checks one function that converts both ways: a number of seconds becomes words, and a text with
 * units becomes a number of seconds. The round trip feeds the words of one call into the next.
 */
#include "foundation/duration_format.h"

#include <gtest/gtest.h>

#include <string>

static std::string Duration(const char *text)
{
    char out[kDurationText];
    FormatDuration(text, out);
    return out;
}

TEST(DurationFormat, SecondsBecomeWords)
{
    // 788645 = 604800 + 2 * 86400 + 3 * 3600 + 4 * 60 + 5; parts that are zero are left out.
    struct Case { const char *text; const char *expected; } cases[] = {
        {"3661", "1 hour 1 minute 1 second"},
        {"0", "0 seconds"},
        {"60", "1 minute"},
        {"59", "59 seconds"},
        {"7200", "2 hours"},
        {"86400", "1 day"},
        {"788645", "1 week 2 days 3 hours 4 minutes 5 seconds"},
        {"1209600", "2 weeks"},
        {"61.5", "1 minute 1.5 seconds"},
        {"-5", "-5 seconds"},
        {"-0", "0 seconds"},
    };
    for (const Case &c : cases) EXPECT_EQ(Duration(c.text), c.expected) << c.text;
}

// The 0.01 allowance makes 119.7 seconds two whole minutes; the remainder it
// leaves (-0.3 s) must not show as a negative part.
TEST(DurationFormat, AllowanceNeverShowsNegativeSeconds)
{
    EXPECT_EQ(Duration("119.7"), "2 minutes");
    // 59.7 / 60 + 0.01 also exceeds 1, yet a value below sixty stays in seconds.
    EXPECT_EQ(Duration("59.7"), "59.7 seconds");
}

TEST(DurationFormat, WordsAreReadBackAsSeconds)
{
    // An unknown unit adds nothing, and in "1h30m" the part glued to the first unit is not
    // counted.
    struct Case { const char *text; const char *expected; } cases[] = {
        {"1h 30m", "5400"}, {"1 h 30 m", "5400"}, {"2w 1d", "1296000"}, {"10s", "10"},
        {"5x 3m", "180"}, {"", "0"}, {"abc", "0"}, {"1h30m", "3600"},
    };
    for (const Case &c : cases) EXPECT_EQ(Duration(c.text), c.expected) << c.text;
}

TEST(DurationFormat, RoundTrip)
{
    for (const char *seconds : {"788645", "3661", "60", "1209600"}) {
        std::string words = Duration(seconds);
        EXPECT_EQ(Duration(words.c_str()), seconds) << words;
    }
}
