/*
 * Checks three independent text helpers on fixed inputs: a search that ignores case, a hash
 * limited to a number of bits, and the completion of partial nick!user@host masks. The completion
 * works in the caller's array, so those tests copy each input into a writable one first.
 */
#include "foundation/text_search.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(FindTextNoCase, FindsTheFirstMatchWithoutRegardToCase)
{
    const char *text = "Hello WORLD, hello world";
    // Offset 6 is "WORLD"; the lower-case "world" at offset 19 fits exactly but comes later.
    EXPECT_EQ(FindTextNoCase(text, "world"), text + 6);
    EXPECT_EQ(FindTextNoCase(text, "HELLO"), text);
    // a failed start restarts one character later: 'aab' inside 'aaab'
    const char *t2 = "aaab";
    EXPECT_EQ(FindTextNoCase(t2, "aab"), t2 + 1);
}

TEST(FindTextNoCase, EmptyPatternOrNoMatchGivesNull)
{
    EXPECT_EQ(FindTextNoCase("abc", ""), nullptr);
    EXPECT_EQ(FindTextNoCase("", "a"), nullptr);
    EXPECT_EQ(FindTextNoCase("abc", "abcd"), nullptr);
    EXPECT_EQ(FindTextNoCase("abc", "x"), nullptr);
}

TEST(HashStringBits, KnownValues)
{
    struct { const char *text; int bits; uint32_t hash; } cases[] = {
        {"", 16, 0},
        {"a", 32, 24832},              // (0 + 97) << 8
        {"a", 16, 1},                  // sixteen rounding halvings of 24832
        {"abc", 16, 24931},
        {"secret", 32, 3855275776u},   // the high bytes fold back in
    };
    for (const auto &c : cases)
        EXPECT_EQ(HashStringBits(c.text, c.bits), c.hash) << c.text << "/" << c.bits;
}

TEST(HashStringBits, ResultFitsTheBitCount)
{
    // Stops at 31 because shifting a 32-bit 1u by 32 is undefined.
    for (int bits = 1; bits < 32; ++bits)
        EXPECT_LT(HashStringBits("some longer text to hash", bits), 1u << bits) << bits;
}

TEST(CompleteAddressMask, FillsMissingParts)
{
    // A lone word is a host if it has a dot, else a nick. Before an '@' without a '!', the text is
    // the user: "a@b" becomes "*!a@b". Empty parts become '*'.
    struct { const char *in, *out; } cases[] = {
        {"nick", "nick!*@*"},
        {"a.b", "*!*@a.b"},
        {"a!@", "a!*@*"},
        {"a!b", "a!b@*"},
        {"a!", "a!*@*"},
        {"!b", "*!b@*"},
        {"a@b", "*!a@b"},
        {"@b.c", "*!*@b.c"},
        {"u@", "*!u@*"},
        {"n!u@h.x", "n!u@h.x"},
        {"!@", "*!*@*"},
        {"", "*!*@*"},
    };
    for (const auto &c : cases) {
        char mask[64];
        std::strcpy(mask, c.in);
        EXPECT_STREQ(CompleteAddressMask(mask), c.out) << c.in;
    }
}

TEST(CompleteAddressMask, CutsToTheBuffer)
{
    // No size is passed, so the function must take it from the array type; a plain pointer would
    // not carry it.
    char mask[8] = "nicknam";
    EXPECT_STREQ(CompleteAddressMask(mask), "nicknam"); // "nicknam!*@*" cut to 7
    char host[10] = "a.b";
    EXPECT_STREQ(CompleteAddressMask(host), "*!*@a.b");
}
