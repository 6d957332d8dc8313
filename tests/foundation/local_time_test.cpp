/*
 * Checks time zone text, the conversion of time values to local time, and time stamp formatting.
 * The zone is global state that SetRuntimeTimeZone fills from the system, so tests that convert
 * times call it first. Expected values come from the system's or the run-time library's own
 * conversion, so the tests hold in whatever zone the machine is set to.
 */
#include "foundation/local_time.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <ctime>

namespace {
// Replaces the global bias for one scope and puts the old value back on leaving it, also when an
// ASSERT returns early.
class ZoneBiasAt {
public:
    explicit ZoneBiasAt(long bias) : saved_(ZoneBias) { ZoneBias = bias; }
    ~ZoneBiasAt() { ZoneBias = saved_; }

private:
    long saved_;
};

// Compares date and clock only. The weekday, the day of the year and the daylight flag are left
// out.
bool SameTime(const struct tm &a, const struct tm &b)
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
           a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}
}

TEST(FormatZoneText, HoursMinutesAndDaylight)
{
    // The bias is in seconds and positive west of Greenwich. 12600 is 3 * 3600 + 1800, hence
    // "GMT3:30". For -1800 the hour is 0, so the minus sign has to be written separately from the
    // hour.
    struct { long bias; int daylight; const char *text; } cases[] = {
        {0, 0, "GMT0"},
        {18000, 0, "GMT5"},        // UTC-5
        {-3600, 0, "GMT-1"},       // UTC+1
        {-3600, 1, "GMT-1DST"},
        {-19800, 0, "GMT-5:30"},   // UTC+5:30 keeps its half hour
        {12600, 0, "GMT3:30"},     // UTC-3:30
        {-1800, 0, "GMT-0:30"},
        {-20700, 0, "GMT-5:45"},
    };
    for (const auto &c : cases) {
        char text[32];
        EXPECT_STREQ(FormatZoneText(c.bias, c.daylight, text, sizeof text), c.text) << c.bias;
    }
}

TEST(SetRuntimeTimeZone, KeepsTheSystemsBiasInSeconds)
{
    SetRuntimeTimeZone();
    TIME_ZONE_INFORMATION zone;
    DWORD result = GetTimeZoneInformation(&zone);
    ASSERT_NE(result, TIME_ZONE_ID_INVALID);
    // Windows gives the bias in minutes: 300 for UTC-5 becomes 18000.
    EXPECT_EQ(ZoneBias, zone.Bias * 60L);
    EXPECT_EQ(ZoneDaylight, result == TIME_ZONE_ID_DAYLIGHT ? 1 : 0);
}

TEST(SetRuntimeTimeZone, LocalTimesMatchTheSystemsOwnConversion)
{
    // Summer and winter: the run time must switch to daylight time on the
    // system's dates, in either hemisphere.
    SetRuntimeTimeZone();
    for (time_t t : {(time_t)1000000000 /* September */, (time_t)1766750000 /* December */}) {
        ULARGE_INTEGER ticks;
        // A FILETIME counts steps of 100 nanoseconds from 1601, so the seconds between 1601 and
        // 1970 are added before scaling.
        ticks.QuadPart = ((unsigned long long)t + 11644473600ULL) * 10000000ULL;
        FILETIME utcFile = {ticks.LowPart, ticks.HighPart};
        SYSTEMTIME utc, local;
        FileTimeToSystemTime(&utcFile, &utc);
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local));
        struct tm *got = ToLocalTime(t);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->tm_mday, local.wDay) << t;
        EXPECT_EQ(got->tm_hour, local.wHour) << t;
        EXPECT_EQ(got->tm_min, local.wMinute) << t;
    }
}

TEST(ToLocalTime, ClampsBelowTheBiasAndAtTheLargestValue)
{
    SetRuntimeTimeZone();
    long floor = (ZoneBias > 0 ? ZoneBias : 0) + 86400; // a value whose local time is after 1970
    ZoneBiasAt bias(floor);
    struct tm *low = ToLocalTime(floor);
    ASSERT_NE(low, nullptr);
    // Copied by value, so a later call that reuses the returned struct can't change what is
    // compared.
    struct tm atBias = *low;
    // 5 lies below the bias, so it is raised to the bias and gives the same time as floor.
    struct tm *below = ToLocalTime(5);
    ASSERT_NE(below, nullptr);
    EXPECT_TRUE(SameTime(*below, atBias));
    struct tm *negative = ToLocalTime(-100000);
    ASSERT_NE(negative, nullptr);
    EXPECT_TRUE(SameTime(*negative, atBias));

    struct tm *high = ToLocalTime(2147483646);
    ASSERT_NE(high, nullptr);
    struct tm atTop = *high;
    // The largest 32-bit value is lowered by one, so it gives the same second as the call before.
    struct tm *largest = ToLocalTime(2147483647);
    ASSERT_NE(largest, nullptr);
    EXPECT_TRUE(SameTime(*largest, atTop));
}

TEST(ToLocalTime, GivesTheLocalTimeOfTheValue)
{
    SetRuntimeTimeZone();
    time_t t = 1000000000;
    struct tm expected = *localtime(&t);
    struct tm *got = ToLocalTime(t);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(SameTime(*got, expected));
    const char *text = ToLocalTimeText(t);
    ASSERT_NE(text, nullptr);
    // The text ends in a line break, which a caller has to expect when adding it to a line.
    EXPECT_EQ(text[std::strlen(text) - 1], '\n');
}

TEST(FormatTimeStamp, CustomFormatOrHoursAndMinutes)
{
    SetRuntimeTimeZone();
    time_t t = 1000000000;
    struct tm local = *ToLocalTime(t);
    char expected[16];
    snprintf(expected, sizeof expected, "[%02d:%02d]", local.tm_hour, local.tm_min);
    char out[64];
    FormatTimeStampAt(nullptr, t, out, sizeof out);
    EXPECT_STREQ(out, expected);
    FormatTimeStampAt("", t, out, sizeof out);
    EXPECT_STREQ(out, expected);
    FormatTimeStampAt("<HH:nn>", t, out, sizeof out);
    snprintf(expected, sizeof expected, "<%02d:%02d>", local.tm_hour, local.tm_min);
    EXPECT_STREQ(out, expected);
    // No time is passed here, so the test can only ask for some output.
    FormatTimeStamp(out);
    EXPECT_NE(out[0], 0);
}
