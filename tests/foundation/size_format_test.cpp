/*
 * Compares the exact text that FormatByteSize and two in-place number helpers give for fixed
 * inputs. Most cases go through ByteSize, which supplies the buffers and turns a bool into the
 * pointer that selects grouping. The huge-count case calls FormatByteSize directly because it has
 * to watch memory past the end of the output. The last two tests run the helpers on their own.
 */
#include "foundation/size_format.h"

#include "foundation/bounded_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// FormatByteSize into a fresh buffer; group selects the grouping form.
std::string ByteSize(double x, int kind, bool group = false, int unit = 1, int four = 0, int plain = 0)
{
    char out[kByteSizeText], work[kByteSizeText], fraction[kByteSizeText];
    // A null work pointer is what selects the ungrouped form, so the bool only decides whether the
    // buffer is passed.
    FormatByteSize(x, out, group ? work : nullptr, fraction, unit, four, kind, plain);
    return out;
}

} // namespace

// Bytes up to 1023; above bytes the first unit whose value is below 1000.
TEST(SizeFormat, AutomaticUnit)
{
    // 1023999 / 1024 is 999.999, still below 1000, so it stays in KB although it prints as 1000.
    // 1024000 / 1024 is exactly 1000 and moves on to MB as 0.98. TB is the last unit, so 2000 TB
    // stays.
    struct Case { double x; const char *expected; } cases[] = {
        {0, "0 B"}, {1023, "1023 B"}, {1000, "1000 B"}, {1024, "1 KB"},
        {1023487, "999.5 KB"}, {1023999, "1000 KB"},
        {1536, "1.5 KB"}, {1024000, "0.98 MB"}, {1048576, "1 MB"}, {5.0 * 1073741824.0, "5 GB"},
        {1099511627776.0 * 2000, "2000 TB"}, {0.5, "0.5 B"},
    };
    for (const Case &c : cases) EXPECT_EQ(ByteSize(c.x, kByteSizeAuto), c.expected) << c.x;
}

TEST(SizeFormat, ForcedUnits)
{
    EXPECT_EQ(ByteSize(1048576, kByteSizeBytes), "1048576 B");
    EXPECT_EQ(ByteSize(1048576, kByteSizeKilobytes), "1024 KB");
    // A forced unit is kept even when the value vanishes: 1 MB is about 0.00098 GB, which rounds
    // to 0.
    EXPECT_EQ(ByteSize(1048576, kByteSizeGigabytes), "0 GB");
    EXPECT_EQ(ByteSize(1099511627776.0 * 3, kByteSizeTerabytes), "3 TB");
    EXPECT_EQ(ByteSize(1536, kByteSizeKilobytes, false, 0), "1.5") << "no unit text";
}

TEST(SizeFormat, GroupingPutsTheUnitRightAfterTheNumber)
{
    EXPECT_EQ(ByteSize(1023, kByteSizeAuto, true), "1,023B");
    EXPECT_EQ(ByteSize(1048576, kByteSizeBytes, true), "1,048,576B");
    EXPECT_EQ(ByteSize(1048576 * 1.5, kByteSizeKilobytes, true, 0), "1,536");
}

TEST(SizeFormat, FourCharacterFormPadsAboveBytes)
{
    EXPECT_EQ(ByteSize(5, kByteSizeAuto, false, 1, 1), "5 B");
    EXPECT_EQ(ByteSize(2048, kByteSizeAuto, false, 1, 1), "2.00 KB");
    EXPECT_EQ(ByteSize(10240, kByteSizeAuto, false, 1, 1), "10.0 KB");
    // The point counts as a character: "123." would end in a bare point, so only 123 remains.
    EXPECT_EQ(ByteSize(123.45 * 1024, kByteSizeAuto, false, 1, 1), "123 KB");
    EXPECT_EQ(ByteSize(1.2345 * 1048576, kByteSizeAuto, false, 1, 1), "1.23 MB");
    EXPECT_EQ(ByteSize(1024000, kByteSizeAuto, false, 1, 1), "0.98 MB");
}

TEST(SizeFormat, PlainFormIsTwoDecimalsNeverBytes)
{
    // 1023 / 1024 is 0.999, shown as 1.00; the grouping, unit and four-character arguments have no
    // effect in this form.
    EXPECT_EQ(ByteSize(1023, kByteSizeAuto, true, 1, 1, 1), "1.00");
    EXPECT_EQ(ByteSize(1023, kByteSizeBytes, false, 1, 0, 1), "1.00");
    EXPECT_EQ(ByteSize(1024000, kByteSizeAuto, false, 1, 0, 1), "0.98");
    EXPECT_EQ(ByteSize(3 * 1048576.0, kByteSizeKilobytes, false, 1, 0, 1), "3072.00");
}

TEST(SizeFormat, HugeCountsStayInsideTheBuffer)
{
    // The eight extra bytes are a guard. 1e300 has 301 digits even before grouping, so the text
    // must be cut to leave room for the terminator.
    char out[kByteSizeText + 8];
    memset(out, 'x', sizeof out);
    char work[kByteSizeText];
    FormatByteSize(1e300, out, work, nullptr, 1, 1, kByteSizeBytes, 0);
    EXPECT_EQ(strlen(out), (size_t)kByteSizeText - 1);
    for (size_t i = kByteSizeText; i < sizeof out; i++) EXPECT_EQ(out[i], 'x');
}

TEST(SizeFormat, ThousandsSeparators)
{
    // A sign is not counted as a digit, so "-123" gets no comma, and digits after the point are
    // not grouped.
    struct Case { const char *text; const char *expected; } cases[] = {
        {"1234567.891", "1,234,567.891"}, {"123", "123"}, {"1234", "1,234"}, {"123456", "123,456"},
        {"-123", "-123"}, {"-1234", "-1,234"}, {"+1000.5", "+1,000.5"}, {"inf", "inf"}, {"", ""},
        {".25", ".25"},
    };
    for (const Case &c : cases) {
        char text[kByteSizeText];
        CopyText(text, c.text);
        InsertThousandsSeparators(text, nullptr, nullptr);
        EXPECT_STREQ(text, c.expected);
    }
}

TEST(SizeFormat, FitToFourCharacters)
{
    // Only text with a point is shortened, so "12345" stays whole. Padding adds a point and zeros
    // up to four characters, but leaves "123" and the signed "-5" alone.
    struct Case { const char *text; int pad; const char *expected; } cases[] = {
        {"123.45", 0, "123"}, {"1.2345", 0, "1.23"}, {"12.5", 1, "12.5"}, {"1000.5", 1, "1000"},
        {"5", 1, "5.00"}, {"12", 1, "12.0"}, {"123", 1, "123"}, {"5", 0, "5"}, {"12345", 1, "12345"},
        {"-5", 1, "-5"},
    };
    for (const Case &c : cases) {
        char text[kByteSizeText];
        CopyText(text, c.text);
        FitNumberToFourCharacters(text, c.pad);
        EXPECT_STREQ(text, c.expected) << c.text << " pad " << c.pad;
    }
}
