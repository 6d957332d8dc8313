// Highlight rules: the stored forms (current, without the flash count, the
// older single value), whole-word matching at the first occurrence, the
// three match modes around a sender's nick, wildcard patterns, evaluated
// patterns evaluated for every line, and the stored round trip.
#include "frame/highlight_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/bounded_text.h"
#include "foundation/option_vectors.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "foundation/string_list.h"
#include "frame/line_printer.h"
#include "script/script_standins.h"
#include "tests/support/temp_folder.h"

namespace {

// Feeds stored rule texts to the parser, which adds each accepted rule to the global list
// HighlightRules, and then asks which rule a printed line matches. The answer is a pointer into
// that list, or null, and it is valid only until the list is freed. Matching also depends on
// globals: the message flag, the sender's nick, the print options and the script evaluation hook.
// The fixture resets these and empties the list, because a leftover rule could match in a later
// test.
class Rules : public ::testing::Test {
protected:
    void SetUp() override
    {
        CopyText(SettingsPath, folder.file("settings.ini").c_str());
        ResetOptionsToDefaults();
        FreeHighlightRules();
        MessageContextFlag = 0;
        HighlightSenderNick[0] = 0;
        ResetPrintOptions();
    }
    void TearDown() override
    {
        FreeHighlightRules();
        StandinEvaluateScriptText = nullptr;
        MessageContextFlag = 0;
        HighlightSenderNick[0] = 0;
    }
    TempFolder folder;
};

TEST_F(Rules, StoredFormsAreRead)
{
    // Pieces in order are colour, alert, mode, flash count, sound, message, then the patterns.
    // Sound becomes 0 for none, 1 for beep and 2 for a file. A pattern's kind is 0 for a plain
    // word, 1 for wildcards and 2 for one starting with $, so the first row gives bob:0, *bo?b*:1
    // and $me:2. In the older form the message is the fifth piece and the flash count reads as 0.
    // Patterns lose control codes and are put in lower case, and blank ones are dropped.
    struct Case {
        const char *stored;
        bool added;
        int colour, alert, mode, flash, sound;
        const char *message;
        std::string words; // "text:kind ..."
    } cases[] = {
        {"5,1,2,3,beep,Look!,Bob,*bo?b*,$me", true, 5, 1, 2, 3, 1, "Look!", "bob:0 *bo?b*:1 $me:2"},
        {"20,0,0,0,,,x", true, 0, 0, 0, 0, 0, "", "x:0"},                // colour 20 reads as 0
        {"3,1,1,,hello,\x02Word\x02, ,two", true, 3, 1, 1, 0, 0, "hello", "word:0 two:0"}, // older form
        {"1,0,0,2,,msg", false, 0, 0, 0, 0, 0, "", ""},                   // no pattern
        {"1,0,0,2,,msg, ,\x03", false, 0, 0, 0, 0, 0, "", ""},            // only empty patterns
        {"", false, 0, 0, 0, 0, 0, "", ""},
    };
    for (const Case &c : cases) {
        FreeHighlightRules();
        HighlightRule *rule = ParseHighlightRule(c.stored);
        ASSERT_EQ(c.added, rule != nullptr) << c.stored;
        if (!rule) {
            // A refused text must not leave a half-built rule in the list.
            EXPECT_EQ(nullptr, HighlightRules);
            continue;
        }
        EXPECT_EQ(HighlightRules, rule);
        EXPECT_EQ(c.colour, rule->colour) << c.stored;
        EXPECT_EQ(c.alert, rule->alert) << c.stored;
        EXPECT_EQ(c.mode, rule->matchMode) << c.stored;
        EXPECT_EQ(c.flash, rule->flashCount) << c.stored;
        EXPECT_EQ(c.sound, rule->soundMode) << c.stored;
        EXPECT_STREQ(c.message, rule->message) << c.stored;
        std::string words;
        for (StringListNode *w = rule->words; w; w = w->next)
            words += (words.empty() ? "" : " ") + std::string(w->text) + ":" + std::to_string(w->value);
        EXPECT_EQ(c.words, words) << c.stored;
    }
    // A sound file is kept expanded against the program folder.
    FreeHighlightRules();
    HighlightRule *rule = ParseHighlightRule("0,0,0,0,ding.wav,,x");
    ASSERT_NE(nullptr, rule);
    EXPECT_EQ(2, rule->soundMode);
    EXPECT_EQ(std::string(ProgramFolder) + "ding.wav", rule->soundFile);
    char out[1000];
    // Formatting shortens the path again, so the stored text stays relative to the program folder.
    EXPECT_STREQ("0,0,0,0,ding.wav,,x", FormatHighlightRule(rule, out, sizeof out));
}

// A word counts as whole when no letter touches it on either side, which is why punctuation,
// digits and the ends of the line all pass.
TEST_F(Rules, PlainWordsMatchWholeWordsAtTheirFirstOccurrence)
{
    ParseHighlightRule("0,0,1,0,,,bob");
    struct Case {
        const char *line;
        bool match;
    } cases[] = {
        {"hi bob!", true},
        {"hi bobby", false},
        {"bobby and bob", false}, // only the first occurrence is tried
        {"BOB", true},
        {"\x02" "b\x02" "ob is here", true}, // codes are removed first
        {"jimbob", false},
        {"bob2", true}, // a digit is not a letter
        {"", false},
    };
    for (const Case &c : cases) EXPECT_EQ(c.match, MatchHighlightRules(nullptr, c.line, 0) != nullptr) << c.line;
}

TEST_F(Rules, MatchModesAroundTheSendersNick)
{
    // Mode 0, the third piece. The two globals set below mark the lines as messages with a sender.
    HighlightRule *afterNick = ParseHighlightRule("0,0,0,0,,,bob");
    MessageContextFlag = 1;
    CopyText(HighlightSenderNick, "Bob");
    // Mode 0 tests the text after the nick.
    EXPECT_EQ(nullptr, MatchHighlightRules(nullptr, "<Bob> hello", 0));
    EXPECT_EQ(afterNick, MatchHighlightRules(nullptr, "<Alice> hello bob", 0));
    // With the flag the whole line is tested as it is.
    EXPECT_EQ(afterNick, MatchHighlightRules(nullptr, "<Bob> hello", 1));
    FreeHighlightRules();

    // The nick tested is the one the line opens with: HighlightSenderNick is still Bob for both
    // lines, yet the one from Alice does not match.
    HighlightRule *nickOnly = ParseHighlightRule("0,0,2,0,,,bob");
    EXPECT_EQ(nickOnly, MatchHighlightRules(nullptr, "<Bob> hello", 0));
    EXPECT_EQ(nullptr, MatchHighlightRules(nullptr, "<Alice> hello bob", 0));
    FreeHighlightRules();

    // Mode 1: nick and message together, the brackets removed.
    HighlightRule *whole = ParseHighlightRule("0,0,1,0,,,bob*");
    // With its brackets the first word would be "<Bob>", which bob* does not match.
    EXPECT_EQ(whole, MatchHighlightRules(nullptr, "<Bob> hello", 0));
    MessageContextFlag = 0;
    HighlightSenderNick[0] = 0;
    FreeHighlightRules();

    // Not a message, but the one-shot option says the line starts with a nick.
    ParseHighlightRule("0,0,0,0,,,bob");
    EXPECT_NE(nullptr, MatchHighlightRules(nullptr, "* bob waves", 0));
    // Under this option the first word counts as the nick, and mode 0 leaves it out. So "bob
    // waves" has only "waves" to test, while the bob at the end of the other line is still found.
    PrintOptions.highlight = 2;
    EXPECT_EQ(nullptr, MatchHighlightRules(nullptr, "bob waves", 0));
    EXPECT_NE(nullptr, MatchHighlightRules(nullptr, "alice waves at bob", 0));
}

TEST_F(Rules, WildcardsMatchTheLineOrAnyWord)
{
    HighlightRule *rule = ParseHighlightRule("0,0,1,0,,,al?ce,irc*net");
    EXPECT_EQ(rule, MatchHighlightRules(nullptr, "where is alice today", 0)); // a word alone
    EXPECT_EQ(rule, MatchHighlightRules(nullptr, "join us on irc.some.net now", 0));
    // A wildcard pattern has to cover a whole word or the whole line; al?ce fits only the tail of
    // malice.
    EXPECT_EQ(nullptr, MatchHighlightRules(nullptr, "malice", 0));
    EXPECT_EQ(nullptr, MatchHighlightRules(nullptr, "nothing here", 0));
    // A pathological pattern ends.
    FreeHighlightRules();
    // Ten stars against 900 letters and no final b: a matcher that retries every split for every
    // star would practically never finish. The test passes only if the call returns.
    ParseHighlightRule("0,0,1,0,,,*a*a*a*a*a*a*a*a*a*b");
    std::string line(900, 'a');
    EXPECT_EQ(nullptr, MatchHighlightRules(nullptr, line.c_str(), 0));
}

int gEvaluations = 0;
// Follows the hook's contract: the result replaces the text in place and 1 reports success. The
// upper-case answer also shows that an evaluated pattern ignores case.
int EvaluateToNick(HWND, char *text, const char *, const char *, int, ScriptFileRecord *)
{
    ++gEvaluations;
    CopyText(text, 999, "ME");
    return 1;
}
int EvaluateToNothing(HWND, char *text, const char *, const char *, int, ScriptFileRecord *)
{
    ++gEvaluations;
    text[0] = 0;
    return 1;
}

TEST_F(Rules, EvaluatedPatternsAreEvaluatedForEveryLine)
{
    HighlightRule *rule = ParseHighlightRule("0,0,1,0,,,$me");
    StandinEvaluateScriptText = EvaluateToNick;
    gEvaluations = 0;
    EXPECT_EQ(rule, MatchHighlightRules(nullptr, "hello me", 0));
    EXPECT_EQ(nullptr, MatchHighlightRules(nullptr, "hello you", 0));
    // One call for each line, so the first result is not kept. This matters because what the
    // pattern evaluates to can change between lines.
    EXPECT_EQ(2, gEvaluations);
    // An empty word would be found in any text, so it must not count as a match. The evaluation
    // itself still takes place and is counted.
    StandinEvaluateScriptText = EvaluateToNothing; // an empty result skips the pattern
    EXPECT_EQ(nullptr, MatchHighlightRules(nullptr, "hello me", 0));
    EXPECT_EQ(3, gEvaluations);
}

TEST_F(Rules, SavedAndLoadedAndTheOlderValueBecomesRuleZero)
{
    ParseHighlightRule("2,1,0,5,beep,hey,one,two");
    ParseHighlightRule("0,0,2,0,,,three");
    SaveHighlightRules();
    FreeHighlightRules();
    LoadHighlightRules();
    char out[1000];
    ASSERT_NE(nullptr, HighlightRules);
    // Rules come back in the order they were added, which the list keeps by appending.
    EXPECT_STREQ("2,1,0,5,beep,hey,one,two", FormatHighlightRule(HighlightRules, out, sizeof out));
    ASSERT_NE(nullptr, HighlightRules->next);
    EXPECT_STREQ("0,0,2,0,,,three", FormatHighlightRule(HighlightRules->next, out, sizeof out));
    EXPECT_EQ(nullptr, HighlightRules->next->next);

    // The older value holds a colour and then the patterns, with no alert, mode or message of its
    // own. The sound is taken from the option set below.
    IniWriteString(kSectionHighlight, kKeyHighlightOldWords, "7,Old,words", nullptr);
    OptionSetting(OPT_HIGHLIGHT_SOUND) = 1;
    LoadHighlightRules();
    ASSERT_NE(nullptr, HighlightRules);
    // The older colour number is one lower than the rule's: 7 becomes 8.
    EXPECT_EQ(8, HighlightRules->colour);
    EXPECT_EQ(1, HighlightRules->soundMode);
    EXPECT_STREQ("old", HighlightRules->words->text);
    int count = 0;
    for (HighlightRule *r = HighlightRules; r; r = r->next) ++count;
    // The converted rule in front plus the two stored ones. The list was not freed before this
    // load, so 3 rather than 5 shows that loading replaces it.
    EXPECT_EQ(3, count);
    char value[100];
    IniReadString(kSectionHighlight, kKeyHighlightOldWords, "", value, sizeof value, nullptr);
    EXPECT_STREQ("", value); // deleted
    // The older key is gone now, so the converted rule can only come from the stored rules, which
    // means that the conversion saved it as well.
    LoadHighlightRules(); // and it stays converted once
    count = 0;
    for (HighlightRule *r = HighlightRules; r; r = r->next) ++count;
    EXPECT_EQ(3, count);
}

} // namespace
