/*
 * Exercises the text clean-up helpers: removing and detecting control codes, measuring colour
 * codes, and trimming or cutting text. The editing functions change the caller's buffer, so the
 * tests pass writable arrays and look at both the buffer and the returned pointer. A mask of -1
 * brings in the global option settings, and the double-byte test changes the code page, so both
 * are put back afterwards.
 */
#include "foundation/text_utils.h"

#include "foundation/option_vectors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The added zero ends the writable buffer. The text only shrinks in place while the string keeps
// its old size, so the result is copied through c_str() to leave out the stale tail.
std::string Strip(std::string s, int mask)
{
    s.push_back(0);
    StripControlCodes(&s[0], mask);
    return std::string(s.c_str());
}

std::string Repeat(const std::string &s, int n)
{
    std::string r;
    for (int i = 0; i < n; i++) r += s;
    return r;
}

// The configured strip settings, restored after each test.
class ConfiguredStrip : public ::testing::Test {
protected:
    // Resetting before the test as well gives it the default threshold whatever ran earlier.
    void SetUp() override { ResetOptionsToDefaults(); }
    void TearDown() override { ResetOptionsToDefaults(); }
};

} // namespace

TEST(StripControlCodes, MaskTable)
{
    // Bit 1 removes \x02, 2 removes \x1f, 4 removes \x16, 8 removes colour codes with their
    // digits, and 16 removes tabs. The literals are split after "\x03" because a hex escape takes
    // in every hex digit that follows: "\x034" would be a single character.
    struct Case { const char *in; int mask; const char *out; } cases[] = {
        {"\x03" "4,12text", 8, "text"},
        {"\x03" "4,12te\x0fxt", 8, "te\x0fxt"},   // mask 8 keeps code 15
        {"\x03" "4,12te\x0fxt", 15, "text"},       // mask 15 removes it too
        {"\x02" "b\x1fu\x16r\x0fp\x03" "5c\tt", 31, "burpct"},
        {"\x02" "b\x1fu\x16r\x0fp\tt", 16, "\x02" "b\x1fu\x16r\x0fpt"},
        {"\x02" "b\x1fu\x16r", 1, "b\x1fu\x16r"},
        {"\x02" "b\x1fu\x16r", 2, "\x02" "bu\x16r"},
        {"\x02" "b\x1fu\x16r", 4, "\x02" "b\x1fur"},
        {"\x02" "b\x0f", 7, "b\x0f"},              // 15 only with 15 and 31
        {"\x03" "123", 8, "3"},                    // two digits at most
        {"\x03" "4,x", 8, ",x"},                   // a comma without a digit stays
        {"\x03" "04,005", 8, "5"},                 // two background digits at most
        {"\x03,5", 8, ",5"},                       // no foreground: nothing after the code
        {"a\x03", 8, "a"},
        {"\x02" "b", 0, "\x02" "b"},
        {"", 15, ""},
    };
    for (const Case &c : cases) EXPECT_EQ(Strip(c.in, c.mask), c.out) << c.in << " mask " << c.mask;
    EXPECT_EQ(StripControlCodes(nullptr, 15), nullptr);
}

TEST(ColourCodeLength, CountsTheDigitsAfterTheCode)
{
    // The count leaves out the code itself and includes a comma only if a digit follows it: "4,"
    // gives 1 and "4,1" gives 3. The most is 5, from two digits, the comma and two more digits.
    struct Case { const char *in; int n; } cases[] = {
        {"\x03", 0}, {"\x03x", 0}, {"\x03" "4", 1}, {"\x03" "45", 2}, {"\x03" "456", 2},
        {"\x03" "4,", 1}, {"\x03" "4,1", 3}, {"\x03" "4,12", 4}, {"\x03" "04,12", 5},
        {"\x03" "04,123", 5},
    };
    // The message skips the first character, the unprintable code; for a lone code that leaves the
    // empty string.
    for (const Case &c : cases) EXPECT_EQ(ColourCodeLength(c.in), c.n) << c.in + 1;
}

TEST_F(ConfiguredStrip, NegativeMaskUsesTheSettings)
{
    // With the setting at 1 only \x02 goes and \x1f stays, just as with an explicit mask of 1.
    OptionSetting(OPT_STRIP_MASK) = 1;
    EXPECT_EQ(Strip("\x02" "a\x1f" "b", -1), "a\x1f" "b");
    OptionSetting(OPT_STRIP_MASK) = 0;
    EXPECT_EQ(Strip("\x02" "a", -1), "\x02" "a");
}

TEST_F(ConfiguredStrip, OnlyLongLinesKeepsLinesUpToTheLimit)
{
    // The line lengths below are built around this default, so the test stops here if it differs.
    ASSERT_EQ(OptionSetting(OPT_STRIP_CODE_THRESHOLD), 50);
    OptionSetting(OPT_STRIP_MASK) = 1;
    OptionSetting(OPT_STRIP_INCOMING) = 1;
    // The limit itself still counts as short: 50 selected codes stay untouched, while 51 make the
    // whole line lose all of them.
    std::string fifty = Repeat("\x02" "x", 50), fiftyOne = Repeat("\x02" "x", 51);
    EXPECT_EQ(Strip(fifty, -1), fifty);
    EXPECT_EQ(Strip(fiftyOne, -1), Repeat("x", 51));
    // Codes the mask does not select are not counted; a colour code counts
    // once, its digits not.
    EXPECT_EQ(Strip(fifty + "\x1f", -1), fifty + "\x1f");
    OptionSetting(OPT_STRIP_MASK) = 8;
    // Each code carries five characters of digits and comma but counts once, so 50 of them stay.
    // The extra code in the second check is the 51st, and then all go.
    std::string colours = Repeat("\x03" "12,13x", 50);
    EXPECT_EQ(Strip(colours, -1), colours);
    EXPECT_EQ(Strip(colours + "\x03" "1", -1), Repeat("x", 50));
    // An explicit mask ignores the switch.
    EXPECT_EQ(Strip("\x03" "1x", 8), "x");
    OptionSetting(OPT_STRIP_MASK) = 0;
    EXPECT_EQ(Strip(fiftyOne, -1), fiftyOne);
}

TEST(HasControlCodes, FindsEachCode)
{
    for (char c : {kCodeBold, kCodeColour, kCodePlain, kCodeReverse, kCodeUnderline}) {
        std::string s = std::string("ab") + c + "cd";
        EXPECT_EQ(HasControlCodes(s.c_str()), 1) << (int)c;
    }
    // A tab does not count as a control code here, although mask 16 strips it.
    EXPECT_EQ(HasControlCodes("plain\ttext\x01\x1e"), 0);
    EXPECT_EQ(HasControlCodes(""), 0);
    EXPECT_EQ(HasControlCodes(nullptr), 0);
}

TEST(TextUtils, InPlaceEdits)
{
    char a[] = "a-b_c-d";
    EXPECT_STREQ(RemoveCharacters(a, "-_"), "abcd");
    // Runs of blanks shrink to one, and those at both ends go completely, so text made only of
    // blanks ends up empty.
    char b[] = "  a   b  ";
    EXPECT_STREQ(CollapseSpaces(b), "a b");
    char c[] = "   ";
    EXPECT_STREQ(CollapseSpaces(c), "");
    char d[] = "ab  ";
    EXPECT_STREQ(TrimTrailingSpaces(d), "ab");
    char e[] = "    ";
    EXPECT_STREQ(TrimTrailingSpaces(e), "");
}

TEST(TextUtils, CutFirstWord)
{
    // The word is moved to the start of the buffer, over the leading blanks, and the rest is
    // returned without the blank that separated them. With no second word the result is null, but
    // the leading blanks still go.
    char a[] = "  one two three";
    char *rest = CutFirstWord(a);
    EXPECT_STREQ(a, "one");
    ASSERT_NE(rest, nullptr);
    EXPECT_STREQ(rest, "two three");
    char b[] = "  single";
    EXPECT_EQ(CutFirstWord(b), nullptr);
    EXPECT_STREQ(b, "single");
    char c[] = "   ";
    EXPECT_EQ(CutFirstWord(c), nullptr);
    EXPECT_STREQ(c, "");
}

TEST(TextUtils, StripQuotes)
{
    // Only a quote in first place counts. Blanks right after it are dropped, and the text behind
    // the closing quote is returned with its own blank kept. Without a closing quote the result is
    // null, yet the opening one is still removed.
    char a[] = "\"  my file.txt\" rest";
    char *after = StripQuotes(a);
    EXPECT_STREQ(a, "my file.txt");
    ASSERT_NE(after, nullptr);
    EXPECT_STREQ(after, " rest");
    char b[] = "\"open";
    EXPECT_EQ(StripQuotes(b), nullptr);
    EXPECT_STREQ(b, "open");
    char c[] = "plain \"x\"";
    EXPECT_EQ(StripQuotes(c), nullptr);
    EXPECT_STREQ(c, "plain \"x\"");
}

#ifdef _WIN32
#include <mbctype.h>

// Under a double-byte code page the option keeps every double-byte
// character whole and still removes the codes between them.
TEST(StripControlCodes, DoubleByteCharactersStayWhole)
{
    int saved = _getmbcp();
    // If the code page cannot be set, the test ends here with nothing changed. The later checks
    // are EXPECTs, so a failure among them still reaches the lines that restore the code page and
    // the option.
    ASSERT_EQ(_setmbcp(932), 0);
    DoubleByteTextOption = 1;
    EXPECT_EQ(Strip("\x82\xa0\x02" "a\x82\xa2\x03" "4x", 15), "\x82\xa0" "a\x82\xa2x");
    EXPECT_EQ(Strip("\x82\x02" "b", 1), "\x82" "b"); // 2 is no trail byte
    EXPECT_EQ(HasControlCodes("\x82\xa0\x82\xa2"), 0);
    EXPECT_EQ(HasControlCodes("\x82\xa0\x1f"), 1);
    DoubleByteTextOption = 0;
    _setmbcp(saved);
}
#endif
