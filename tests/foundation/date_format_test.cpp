/*
 * Checks the turning of a time into text by a letter format, and the reading of typed dates back
 * into a time. The fixture sets a fixed zone before each test, and LocalTime builds its times in
 * that same zone, so the expected texts do not depend on the machine. The zone is process-wide
 * state, held by the C run time and by ZoneBias, and must be set before a time is built or shown.
 * Parse shows its result through Format, so the parsing tests lean on the formatting as well.
 */
#include "foundation/date_format.h"

#include "foundation/bounded_text.h"
#include "foundation/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Sets a fixed zone without daylight time for the C run time and ZoneBias.
void UseZone(long biasSeconds)
{
    static char environment[64];
    char zone[48];
    FormatZoneText(biasSeconds, 0, zone, sizeof zone);
    FormatText(environment, sizeof environment, "TZ=%s", zone);
    _putenv(environment);
    // _putenv only changes the environment; _tzset makes the run time read TZ again, so that
    // mktime uses the new zone.
    _tzset();
    // The bias is seconds west of UTC, the opposite sign to the offset shown: -19800 is five and a
    // half hours east, +0530.
    ZoneBias = biasSeconds;
    ZoneDaylight = 0;
}

long long LocalTime(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
{
    struct tm tm = {};
    // struct tm counts years from 1900 and months from 0, so June 2007 is stored as 107 and 5.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = 0;
    return (long long)mktime(&tm);
}

std::string Format(long long t, const char *format, int *result = nullptr)
{
    // FormatDateTime works in place: the buffer holds the format going in and the result coming
    // out.
    char text[kDateTimeText];
    CopyText(text, format);
    int r = FormatDateTime(t, text);
    if (result) *result = r;
    return text;
}

// ParseDateText of text, returned as the local time it stands for ("" when
// the text was not understood).
std::string Parse(const char *text)
{
    char copy[256], out[kDateValueText];
    CopyText(copy, text);
    // The return value is 1 even for text that is not understood; only an empty out tells of the
    // failure.
    EXPECT_EQ(ParseDateText(copy, out), 1);
    if (!out[0]) return "";
    return Format(strtoll(out, nullptr, 10), "yyyy-mm-dd HH:nn:ss");
}

class DateFormat : public ::testing::Test {
protected:
    void SetUp() override { UseZone(-19800); } // UTC+5:30
};

} // namespace

TEST_F(DateFormat, LetterGroups)
{
    long long t = LocalTime(2007, 6, 5, 9, 4, 3); // a Tuesday
    // Long runs of a letter are split from the left into the longest known groups: "ddddd" is dddd
    // and d, giving "Tuesday5", and "yyy" is yy and y, giving "077".
    struct Case { const char *format; const char *expected; } cases[] = {
        {"dddd ddd dd d", "Tuesday Tue 05 5"},
        {"mmmm mmm mm m", "June Jun 06 6"},
        {"yyyy yy y", "2007 07 7"},
        {"HH H hh h", "09 9 09 9"},
        {"nn n ss s", "04 4 03 3"},
        {"tt t TT T", "am a AM A"},
        {"ddddd yyy", "Tuesday5 077"},
        {"[HH:nn] <X>", "[09:04] <X>"},
    };
    for (const Case &c : cases) EXPECT_EQ(Format(t, c.format), c.expected) << c.format;
    EXPECT_EQ(Format(LocalTime(2007, 6, 5, 21, 4, 3), "HH hh h tt TT"), "21 09 9 pm PM");
}

TEST_F(DateFormat, MidnightHourShowsAs12)
{
    EXPECT_EQ(Format(LocalTime(2007, 6, 5, 0, 5), "h:nn tt"), "12:05 am");
    EXPECT_EQ(Format(LocalTime(2007, 6, 5, 12, 5), "h:nn tt"), "12:05 pm");
    EXPECT_EQ(Format(LocalTime(2007, 6, 5, 13, 7), "h:nn tt"), "1:07 pm");
}

TEST_F(DateFormat, OrdinalSuffixes)
{
    // 11, 12 and 13 take "th" although 1, 2 and 3 do not, and 21 to 23 go back to the last digit.
    struct Case { int day; const char *expected; } cases[] = {
        {1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {12, "12th"},
        {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {30, "30th"}, {31, "31st"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Format(LocalTime(2007, 1, c.day), "doo mmmm yyyy"), std::string(c.expected) + " January 2007");
    // Digits that the format holds as they are count the same; 'oo' after
    // anything but a digit stays.
    EXPECT_EQ(Format(LocalTime(2007, 1, 1), "101oo 111oo 112oo 0oo Xoo"), "101st 111th 112th 0th Xoo");
}

TEST_F(DateFormat, ZoneOffsetFromTheBias)
{
    long long t = LocalTime(2007, 6, 5);
    EXPECT_EQ(Format(t, "z zz zzz Z ZZ"), "+5 +0530 +0530 UTC +5 +0530");
    // t was built in the old zone, which does no harm because only the offset is printed. A single
    // z drops the half hour towards zero: -3:30 shows as -3.
    UseZone(12600); // UTC-3:30
    EXPECT_EQ(Format(t, "z zz"), "-3 -0330");
    UseZone(0);
    EXPECT_EQ(Format(t, "z zz"), "+0 +0000");
}

// A '%' of the format is a character like any other: it never reaches the
// run time's strftime as a directive.
TEST_F(DateFormat, PercentIsPlainText)
{
    long long t = LocalTime(2007, 6, 5, 9, 4, 3);
    // Letters after a '%' still expand as usual: in "%n%n%s" the minute 4 and second 3 appear,
    // each behind its own '%'.
    struct Case { const char *format; const char *expected; } cases[] = {
        {"%Q", "%Q"}, {"%n%n%s", "%4%4%3"}, {"100%", "100%"}, {"%", "%"}, {"%%", "%%"},
        {"%Y-%m-%d %Ez %#c", "%Y-%6-%5 %E+5 %#c"},
    };
    for (const Case &c : cases) EXPECT_EQ(Format(t, c.format), c.expected) << c.format;
}

TEST_F(DateFormat, ResultIsBoundedTo259Characters)
{
    long long t = LocalTime(2007, 6, 5);
    std::string plain(259, 'X');
    int result = 0;
    EXPECT_EQ(Format(t, plain.c_str(), &result), plain);
    EXPECT_EQ(result, 1);

    std::string zones;
    // Each "zzz" becomes the five characters "+0530", so 86 of them need 430. A result that does
    // not fit is emptied and returns 0, not cut.
    for (int i = 0; i < 86; i++) zones += "zzz"; // 258 letters, far more than 259 characters out
    EXPECT_EQ(Format(t, zones.c_str(), &result), "");
    EXPECT_EQ(result, 0);

    EXPECT_EQ(Format(t, "", &result), "");
    EXPECT_EQ(result, 0);
}

TEST_F(DateFormat, TimesAreClampedTo32BitRange)
{
    const char *f = "yyyy-mm-dd HH:nn:ss";
    // ZoneBias as a time is local midnight of 1 January 1970: -19800 plus the 19800 seconds of
    // offset is 0. Earlier times are raised to it.
    EXPECT_EQ(Format(-100000, f), Format(ZoneBias, f));
    EXPECT_EQ(Format(2147483647LL, f), Format(2147483646LL, f));
    EXPECT_EQ(Format(5000000000LL, f), Format(2147483646LL, f));
    EXPECT_EQ(Format(2147483646LL, "yyyy"), "2038");
}

TEST_F(DateFormat, ParseForms)
{
    // Numbers read as day, month, year unless a four-digit year leads. A missing date becomes 1
    // January 1970 and a missing time midnight. Short years 0 and 37 mean 2000 and 2037, while 99
    // means 1999.
    struct Case { const char *text; const char *expected; } cases[] = {
        {"5/6/07", "2007-06-05 00:00:00"},
        {"2007/6/5", "2007-06-05 00:00:00"},
        {"2007-06-05", "2007-06-05 00:00:00"},
        {"5.6.2007", "2007-06-05 00:00:00"},
        {"5/6", "1970-06-05 00:00:00"},
        {"june 5th 2007", "2007-06-05 00:00:00"},
        {"Tuesday, 5 JUN 2007 14:15", "2007-06-05 14:15:00"},
        {"2007 june 5 3 1999", "2007-06-05 00:00:00"}, // the first day and year count
        {"12:30pm", "1970-01-01 12:30:00"},
        {"12:30am 5/6/07", "2007-06-05 00:30:00"},
        {"1:15pm", "1970-01-01 13:15:00"},
        {"23:59:59 31/12/2037", "2037-12-31 23:59:59"},
        {"99", "1999-01-01 00:00:00"},
        {"5/6/0", "2000-06-05 00:00:00"},
        {"5/6/37", "2037-06-05 00:00:00"},
    };
    for (const Case &c : cases) EXPECT_EQ(Parse(c.text), c.expected) << c.text;
}

TEST_F(DateFormat, ParseFailures)
{
    // Hour 25, minute or second 60, days 0 and 32, and years such as 1969 and 2039 are refused
    // outright, not clamped as FormatDateTime does with times.
    for (const char *text : {"25:00", "12:60", "1:2:60", "32nd june", "-3", "0 june 2007", "1500",
                             "5/6/1969", "5/6/38", "june 5 2039"})
        EXPECT_EQ(Parse(text), "") << text;
}

TEST_F(DateFormat, ParseLowerCasesInPlace)
{
    // An array, not a pointer to a literal, because ParseDateText writes to its input.
    char text[] = "5 JUNE 2007";
    char out[kDateValueText];
    ParseDateText(text, out);
    EXPECT_STREQ(text, "5 june 2007");
    EXPECT_STRNE(out, "");
}
