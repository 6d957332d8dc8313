/*
 * Checks Base64 and uuencoding in both directions, the character set test and the CRC-32 of a
 * file. The buffer functions work on top of the idea of a line of 45 bytes, and a mode number
 * picks the whole result, the line count or a single line. The line functions instead report how
 * much they consumed and wrote, with -1 in both for failure. Most buffer checks go through the
 * helper Codec, which gives each call a fresh output.
 */
#include "foundation/encoders.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Parameters are input, its length, output, output size and mode: -1 for everything, 0 for the
// number of lines as text, n from 1 up for the nth line alone.
typedef int (*BufferCodec)(const char *, int, char *, int, int);

std::string Codec(BufferCodec codec, const std::string &in, int mode, int *result = nullptr,
                int outSize = 1000)
{
    // The filler makes a missing terminating zero visible as trailing 'x' characters.
    std::string out(outSize, 'x');
    int r = codec(in.c_str(), (int)in.size(), &out[0], outSize, mode);
    if (result) *result = r;
    // Copying from c_str() cuts at the first zero byte, so this helper suits results that are
    // text.
    return std::string(out.c_str());
}

std::string Text(int n)
{
    std::string s;
    for (int i = 0; i < n; i++) s += (char)('A' + i % 26);
    return s;
}

} // namespace

TEST(Base64, EncodesShortTextsWithPadding)
{
    struct Case { const char *in, *out; } cases[] = {
        {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="},
        {"\xff\xfe\xfd", "//79"},
    };
    for (const Case &c : cases) {
        // A value that no call here returns, so an unset result is noticed.
        int r = -5;
        EXPECT_EQ(Codec(Base64Encode, c.in, -1, &r), c.out) << c.in;
        EXPECT_EQ(r, (int)strlen(c.out));
        EXPECT_EQ(Codec(Base64Decode, c.out, -1), c.in) << c.out;
    }
}

TEST(Base64, HundredBytesMakeThreeLines)
{
    std::string in = Text(100), whole;
    int r;
    whole = Codec(Base64Encode, in, -1, &r);
    // 100 bytes are 34 groups of three, the last one padded, and 34 * 4 = 136; the lines are
    // joined without separators.
    EXPECT_EQ(r, 136);
    EXPECT_EQ(whole.size(), 136u);

    EXPECT_EQ(Codec(Base64Encode, in, 0, &r), "3");
    EXPECT_EQ(r, 3);
    // 45 bytes give 60 characters; the remaining 10 bytes give 4 groups, hence 16.
    const size_t lengths[3] = {60, 60, 16};
    size_t at = 0;
    for (int n = 1; n <= 3; n++) {
        std::string line = Codec(Base64Encode, in, n, &r);
        EXPECT_EQ(line.size(), lengths[n - 1]);
        EXPECT_EQ(r, (int)lengths[n - 1]);
        EXPECT_EQ(line, whole.substr(at, line.size()));
        at += line.size();
    }
    EXPECT_EQ(Codec(Base64Encode, in, 4, &r), "");
    EXPECT_EQ(r, 0);

    // Decoding reads the joined 60-character lines back.
    EXPECT_EQ(Codec(Base64Decode, whole, -1, &r), in);
    EXPECT_EQ(r, 100);
    EXPECT_EQ(Codec(Base64Decode, whole, 0, &r), "3");
    EXPECT_EQ(Codec(Base64Decode, whole, 3, &r), in.substr(90));
}

TEST(Base64, InputEndsAtZeroByteOrLength)
{
    // The explicit length 5 keeps the zero byte in the string; encoding still ends at it, after
    // "ab".
    std::string in("ab\0cd", 5);
    EXPECT_EQ(Codec(Base64Encode, in, -1), "YWI=");
    char out[16];
    EXPECT_EQ(Base64Encode("abcdef", 3, out, sizeof out, -1), 4);
    EXPECT_STREQ(out, "YWJj");
}

TEST(Base64, DecodingStopsAtPaddingLineFeedAndJunk)
{
    struct Case { const char *in, *out; } cases[] = {
        {"YQ==YWJj", "a"},         // the first '=' ends the decoding
        {"YWJj\nYWJj", "abcabc"},  // a line feed ends a line only
        {"YWJj*YWJj", "abc"},      // a character outside the alphabet ends it
        {"", ""},
    };
    for (const Case &c : cases) EXPECT_EQ(Codec(Base64Decode, c.in, -1), c.out) << c.in;
    int r;
    EXPECT_EQ(Codec(Base64Decode, "YWJj\nYWJj", 0, &r), "2");
}

TEST(Base64, CharValues)
{
    EXPECT_EQ(Base64CharValue('A'), 0);
    EXPECT_EQ(Base64CharValue('z'), 51);
    EXPECT_EQ(Base64CharValue('0'), 52);
    EXPECT_EQ(Base64CharValue('+'), 62);
    EXPECT_EQ(Base64CharValue('/'), 63);
    // Padding has its own value, which lets a decoder tell it from a character outside the
    // alphabet.
    EXPECT_EQ(Base64CharValue('='), -2);
    EXPECT_EQ(Base64CharValue('-'), -1);
    EXPECT_EQ(Base64CharValue(0), -1);
    // 0xC1 is 'A' with the top bit set and must not be read as 0.
    EXPECT_EQ(Base64CharValue(0xC1), -1);
}

TEST(Base64, OverflowKeepsCompletedLinesOrGivesZero)
{
    std::string in = Text(100);
    int r;
    // Room for the first line only: the result is that line.
    std::string part = Codec(Base64Encode, in, -1, &r, 70);
    // Two lines would take 120 characters, more than the 70 offered, so no part of the second is
    // kept.
    EXPECT_EQ(r, 60);
    EXPECT_EQ(part, Codec(Base64Encode, in, 1));
    // A line that does not fit the output in single-line mode gives 0.
    EXPECT_EQ(Codec(Base64Encode, in, 1, &r, 60), "");
    // 60 characters need 61 bytes with the terminating zero, so a size of 60 is one short.
    EXPECT_EQ(r, 0);
    // The line counter does not depend on the output's size.
    EXPECT_EQ(Codec(Base64Encode, in, 0, &r, 4), "3");

    char out[4];
    int consumed, written;
    // Four bytes encode to eight characters, which do not fit; the output is left as an empty
    // text.
    Base64EncodeLine("abcd", 4, out, sizeof out, &consumed, &written);
    EXPECT_EQ(consumed, -1);
    EXPECT_EQ(written, -1);
    EXPECT_STREQ(out, "");
    // Three decoded bytes plus the terminating zero need four.
    Base64DecodeLine("YWJj", 4, out, 3, &consumed, &written);
    EXPECT_EQ(consumed, -1);
    EXPECT_EQ(written, -1);
}

TEST(Uuencode, Lines)
{
    char out[80];
    int consumed, written;
    UuencodeLine("abc", 3, out, sizeof out, &consumed, &written);
    // The first character is the length, 32 + 3 = '#'. The 24 bits of "abc" split into 24, 22, 9
    // and 35, and adding 32 to each gives "86)C".
    EXPECT_STREQ(out, "#86)C");
    EXPECT_EQ(consumed, 3);
    EXPECT_EQ(written, 5);
    // Zero bytes in a group are written as grave accents.
    UuencodeLine("a", 1, out, sizeof out, &consumed, &written);
    EXPECT_STREQ(out, "!80``");
    UuencodeLine("", 0, out, sizeof out, &consumed, &written);
    EXPECT_STREQ(out, "`");
    EXPECT_EQ(consumed, 0);
    EXPECT_EQ(written, 1);
    // At most 45 bytes per line.
    std::string in = Text(50);
    UuencodeLine(in.c_str(), 50, out, sizeof out, &consumed, &written);
    // 'M' is 32 + 45, the length of a full line; 60 data characters follow it.
    EXPECT_EQ(out[0], 'M');
    EXPECT_EQ(consumed, 45);
    EXPECT_EQ(written, 61);
    // 61 characters leave no room for the terminating zero.
    UuencodeLine(in.c_str(), 50, out, 61, &consumed, &written);
    EXPECT_EQ(consumed, -1);
}

TEST(Uuencode, BufferModesAndRoundTrip)
{
    int r;
    EXPECT_EQ(Codec(UuencodeBuffer, "", -1, &r), "`");
    EXPECT_EQ(r, 1);
    EXPECT_EQ(Codec(UuencodeBuffer, "abc", -1), "#86)C");

    std::string in = Text(100);
    std::string whole = Codec(UuencodeBuffer, in, -1, &r);
    // Two full lines, then a length character and 16 characters for the last 10 bytes.
    EXPECT_EQ(r, 61 + 61 + 1 + 16);
    EXPECT_EQ(Codec(UuencodeBuffer, in, 0, &r), "3");
    EXPECT_EQ(Codec(UuencodeBuffer, in, 3, &r).size(), 17u);
    EXPECT_EQ(Codec(UuencodeBuffer, in, 4, &r), "");
    EXPECT_EQ(r, 0);

    // The joined text has no line breaks, so the decoder finds each line's end from its length
    // character.
    EXPECT_EQ(Codec(UudecodeBuffer, whole, -1, &r), in);
    EXPECT_EQ(r, 100);
    EXPECT_EQ(Codec(UudecodeBuffer, whole, 0), "3");
    EXPECT_EQ(Codec(UudecodeBuffer, whole, 1), in.substr(0, 45));
    // Lengths 1 to 5 cover full groups and both kinds of partial group.
    for (int n = 1; n <= 5; n++) {
        std::string s = Text(n);
        EXPECT_EQ(Codec(UudecodeBuffer, Codec(UuencodeBuffer, s, -1), -1), s) << n;
    }
}

TEST(Uudecode, RefusesCharactersOutsideTheRange)
{
    char out[80];
    int consumed, written;
    UudecodeLine("#86)C", 5, out, sizeof out, &consumed, &written);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(consumed, 5);
    // '~' is 126, above the grave accent at 96, the highest character the encoder writes.
    UudecodeLine("#86~C", 5, out, sizeof out, &consumed, &written);
    EXPECT_EQ(consumed, -1);
    EXPECT_EQ(written, -1);
    // Too little output room.
    UudecodeLine("#86)C", 5, out, 3, &consumed, &written);
    EXPECT_EQ(consumed, -1);
    // A line cut short yields the bytes its characters carry.
    UudecodeLine("#86", 3, out, sizeof out, &consumed, &written);
    // Two data characters carry 12 bits, enough for one byte: 24 * 4 + 22 / 16 = 97, 'a'.
    EXPECT_STREQ(out, "a");
    EXPECT_EQ(consumed, 3);
    int r;
    // A bad second line leaves the first one decoded.
    EXPECT_EQ(Codec(UudecodeBuffer, "#86)C\n#86)C", -1, &r), "abc");
    EXPECT_EQ(r, 3);
}

TEST(Encoders, UpperSafeSet)
{
    for (int c : {'-', '.', '/', '0', '9', 'A', 'Z'}) EXPECT_EQ(IsOutsideUpperSafeSet(c), 0) << c;
    // The casts give the braced list a single element type, which the loop needs.
    for (int c : {(int)'a', (int)'z', (int)' ', (int)'_', (int)'@', 0, 0xC9}) EXPECT_EQ(IsOutsideUpperSafeSet(c), 1) << c;
}

TEST(FileCrc32, KnownValuesAndMissingFile)
{
    TempFolder dir;
    dir.write("nine.txt", "123456789");
    // This is the well-known check value of CRC-32 for these nine digits.
    EXPECT_EQ(FileCrc32(dir.file("nine.txt").c_str()), 0xCBF43926u);
    dir.write("empty.txt", "");
    EXPECT_EQ(FileCrc32(dir.file("empty.txt").c_str()), 0u);
    // Exactly one block, then a block and a bit: the reads stop at a short block.
    std::string block(512, 'a');
    dir.write("block.bin", block);
    // The explicit length keeps the leading zero byte; zero, carriage return and line feed would
    // show a read in text mode.
    dir.write("more.bin", block + std::string("\0\r\n", 3));
    EXPECT_EQ(FileCrc32(dir.file("block.bin").c_str()), 0xF9517051u);
    EXPECT_EQ(FileCrc32(dir.file("more.bin").c_str()), 0xF41712ABu);
    // Failure gives 0, the same as an empty file, so the value alone does not tell them apart.
    EXPECT_EQ(FileCrc32(dir.file("missing.txt").c_str()), 0u);
    EXPECT_EQ(FileCrc32(nullptr), 0u);
}
