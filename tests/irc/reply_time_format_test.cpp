/*
 * Checks how times given as decimal text become durations, dates and plain second counts. Tables
 * and single calls compare the results with fixed strings or numbers, and null, empty,
 * non-numeric, negative and oversized text are among the inputs. The fixture sets the time zone
 * before each test body, because the expected dates hold in that zone only.
 */
#include "irc/reply_time_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// The run time's zone is set to UTC so that dates are the same everywhere.
class ReplyTimeFormat : public ::testing::Test {
protected:
    void SetUp() override
    {
        _putenv("TZ=UTC0");
        // The run time reads TZ again only here; without this call the new value might not reach
        // the date functions.
        _tzset();
    }
};

TEST_F(ReplyTimeFormat, DurationStyles)
{
    // 3661 is 3600 + 60 + 1, so the hours-and-minutes style shows 01:01 and drops the second. The
    // saturated row stands for 4294967295 seconds: 1193046 whole hours and 1695 seconds, which is
    // 28 minutes. Style 7 gives the same text as DURATION_CLOCK.
    struct Case { const char *text; long seconds; int style; const char *expected; } cases[] = {
        {nullptr, 0, DURATION_WORDS, "0secs"},
        {"", 0, DURATION_WORDS, "0secs"},
        {"abc", 0, DURATION_WORDS, "0secs"},
        {"1", 0, DURATION_WORDS, "1sec"},
        {"59", 0, DURATION_WORDS, "59secs"},
        {"60", 0, DURATION_WORDS, "1min"},
        {"61", 0, DURATION_WORDS, "1min 1sec"},
        {"3599", 0, DURATION_WORDS, "59mins 59secs"},
        {"3600", 0, DURATION_WORDS, "1hr"},
        {"7322", 0, DURATION_WORDS, "2hrs 2mins 2secs"},
        {"ignored", 3661, DURATION_SPACED_WORDS, "1 hr 1 min 1 sec"},
        {"0", 0, DURATION_SPACED_WORDS, "0 secs"},
        {"3661", 0, DURATION_HOURS_MINUTES, "01:01"},
        {"59", 0, DURATION_HOURS_MINUTES, "00:00"},
        {"3661", 0, DURATION_CLOCK, "01:01:01"},
        {"3661", 0, 7, "01:01:01"},
        {"360000", 0, DURATION_CLOCK, "100:00:00"},
        {"5", -20, DURATION_WORDS, "0secs"},
        // A server value too large for 32 bits saturates instead of wrapping.
        {"99999999999999999999", 0, DURATION_HOURS_MINUTES, "1193046:28"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(FormatDurationHms(c.text, c.seconds, c.style), c.expected)
            << (c.text ? c.text : "(null)") << " " << c.seconds << " style " << c.style;
}

TEST_F(ReplyTimeFormat, ServerTimeWithAndWithoutYear)
{
    // 31536000 seconds are 365 days, so the date is exactly one year after the start of 1970.
    EXPECT_STREQ(FormatServerTime("31536000", 1), "Fri Jan 01 00:00:00 1971");
    EXPECT_STREQ(FormatServerTime("31536000", 0), "Fri Jan 01 00:00:00");
    EXPECT_STREQ(FormatServerTime("1000000000", 1), "Sun Sep 09 01:46:40 2001");
    // Out-of-range server values are kept inside the 32-bit range.
    EXPECT_STREQ(FormatServerTime("99999999999999", 1), "Tue Jan 19 03:14:06 2038");
    EXPECT_STREQ(FormatServerTime("-5", 1), "Thu Jan 01 00:00:00 1970");
    EXPECT_STREQ(FormatServerTime(nullptr, 0), "Thu Jan 01 00:00:00");
}

TEST_F(ReplyTimeFormat, ServerTimeValueModes)
{
    EXPECT_EQ(ServerTimeValue(nullptr, 1), 0);
    EXPECT_EQ(ServerTimeValue("", 1), 0);
    EXPECT_EQ(ServerTimeValue("0", 1), 0);
    EXPECT_EQ(ServerTimeValue("-100", 1), 0);
    EXPECT_EQ(ServerTimeValue("x", 0), 0);
    EXPECT_EQ(ServerTimeValue("1000000000", 1), 1000000000L);
    EXPECT_EQ(ServerTimeValue("99999999999", 1), 2147483646L);
    long now = (long)time(nullptr);
    long elapsed = ServerTimeValue("1000000000", 0);
    // Mode 0 gives the seconds from that time until now; the 5 seconds either way allow for the
    // clock moving on between the two calls.
    EXPECT_GE(elapsed, now - 1000000000L - 5);
    EXPECT_LE(elapsed, now - 1000000000L + 5);
    // A time in the future gives no negative elapsed time.
    EXPECT_EQ(ServerTimeValue("2100000000", 0), 0);
}

} // namespace
