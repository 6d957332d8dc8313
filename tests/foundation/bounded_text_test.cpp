/*
 * Checks that copying, appending and formatting into a fixed array keep one place for the ending
 * zero, so b[5] holds four characters.
 */
#include "foundation/bounded_text.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(BoundedText, CopyCutsToTheBuffer)
{
    char b[5];
    EXPECT_STREQ(CopyText(b, "abcdefgh"), "abcd");
    EXPECT_STREQ(CopyText(b, nullptr), "");
    EXPECT_STREQ(CopyText(b, "ab"), "ab");
}

TEST(BoundedText, AppendAndFormatStopAtTheEnd)
{
    char b[8] = "abc";
    EXPECT_STREQ(AppendText(b, "defghij"), "abcdefg");
    EXPECT_STREQ(FormatText(b, sizeof b, "%d-%s", 12, "xyzxyz"), "12-xyzx");
}
