// The keyword table: every row is reached by its keyword in any case and
// with one or two leading slashes, the prefix row and the two prefix
// groups compare their whole prefix, unknown words reach no row, and the
// table keeps its own rules.
#include "builtins/keyword_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "script/script_run.h"

namespace {

TEST(KeywordTable, KeepsItsOwnRules)
{
    char first[100] = "";
    EXPECT_EQ(0, CheckCommandTable(first)) << first;
}

// The row a typed command word reaches after the dispatch has cut it and
// taken off its prefixes.
const CommandTableRow *RowOfTypedWord(const std::string &typed)
{
    ScriptRun run = {};
    char line[1019];
    strcpy(line, typed.c_str());
    run.lineBuffer = line;
    if (!SplitCommandLine(run)) return nullptr;
    const CommandTableRow *row = FindCommandRow(run.commandVector[0]);
    free(run.commandVector);
    return row;
}

TEST(KeywordTable, EveryRowInAnyCaseWithOneOrTwoSlashes)
{
    for (int i = 0; i < CommandTableSize; i++) {
        const CommandTableRow &row = CommandTable[i];
        std::string upper = row.keyword;
        for (char &c : upper) c = (char)toupper((unsigned char)c);
        EXPECT_EQ(&row, RowOfTypedWord(row.keyword)) << row.keyword;
        EXPECT_EQ(&row, RowOfTypedWord("/" + upper + " x")) << row.keyword;
        EXPECT_EQ(&row, RowOfTypedWord("//" + upper)) << row.keyword;
    }
}

TEST(KeywordTable, PrefixesAndWordsThatReachNoRow)
{
    const CommandTableRow *ticker = FindCommandRow("ticker");
    ASSERT_NE(nullptr, ticker);
    EXPECT_EQ(ticker, FindCommandRow("tickerx"));
    EXPECT_EQ(ticker, FindCommandRow("ticker12"));
    EXPECT_EQ(ticker, FindCommandRow("tickers"));
    struct Case {
        const char *word;
        const char *reaches; // keyword of the row, or none
    } cases[] = {
        {"join", "join"},     {"joinx", nullptr},    {"jo", nullptr},         {"picdot", "picdot"},
        {"picfoo", nullptr},  {"pic", nullptr},      {"connopen", "connopen"}, {"connfoo", nullptr},
        {"continue", "continue"}, {"copy", "copy"},  {"colour", "colour"},     {"comcreate", "comcreate"},
        {"123", nullptr},     {"}", nullptr},        {"", nullptr},           {"noticeops", nullptr},
        {"ping", nullptr},    {"set", "set"},
    };
    for (const Case &c : cases) {
        const CommandTableRow *row = FindCommandRow(c.word);
        if (!c.reaches) EXPECT_EQ(nullptr, row) << c.word;
        else {
            ASSERT_NE(nullptr, row) << c.word;
            EXPECT_STREQ(c.reaches, row->keyword);
        }
    }
    // Keywords that share a handler differ by their mode.
    EXPECT_EQ(FindCommandRow("join")->handler, FindCommandRow("rejoin")->handler);
    EXPECT_NE(FindCommandRow("join")->mode, FindCommandRow("rejoin")->mode);
    EXPECT_EQ(FindCommandRow("picline")->handler, FindCommandRow("picrect")->handler);
    EXPECT_EQ(3, FindCommandRow("picrect")->mode);
}

} // namespace
