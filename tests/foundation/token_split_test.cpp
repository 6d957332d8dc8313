/*
 * Checks splitting a writable text at one separator character into a list of its non-empty items,
 * with null when there are none or memory runs out. The separators are overwritten in the text
 * itself, and the caller frees the returned list.
 */
#include "foundation/token_split.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

// The brackets show where each item begins and ends, so "[a][b]" cannot be mistaken for one item
// "a b".
static std::string Joined(const StringListNode *list)
{
    std::string s;
    for (; list; list = list->next) s += std::string("[") + list->text + "]";
    return s;
}

TEST(TokenSplit, RunsOfSeparatorsCountOnce)
{
    char text[] = "  one  two three ";
    StringListNode *list = SplitTokens(text, ' ');
    EXPECT_EQ(Joined(list), "[one][two][three]");
    EXPECT_STREQ(text, ""); // cut in place: the leading blanks became terminators
    ListFree(list);

    char commas[] = ",a,,b,";
    list = SplitTokens(commas, ',');
    EXPECT_EQ(Joined(list), "[a][b]");
    ListFree(list);
}

TEST(TokenSplit, TextWithoutItemsGivesNone)
{
    char blanks[] = "   ";
    EXPECT_EQ(SplitTokens(blanks, ' '), nullptr);
    char empty[] = "";
    EXPECT_EQ(SplitTokens(empty, ' '), nullptr);
}

static int allocationsLeft;
// Counts down on each call, which lets a test choose exactly which allocation fails.
static void *FailingAllocator(size_t count, size_t size)
{
    if (allocationsLeft-- <= 0) return nullptr;
    return calloc(count, size);
}

TEST(TokenSplit, OutOfMemoryFreesThePartialList)
{
    ListAllocFunction saved = ListAllocator;
    ListAllocator = FailingAllocator;
    allocationsLeft = 3; // the first node and its text, then the second node only
    char text[] = "a b c";
    EXPECT_EQ(SplitTokens(text, ' '), nullptr);
    // Put back before the test ends, because later lists use the same global allocator.
    ListAllocator = saved;
}
