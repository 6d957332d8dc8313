/*
 * Checks the wildcard matcher's result and score against fixed tables and against a plain
 * recursive matcher kept here as the yardstick. The score is a global that adds up across calls,
 * so the Match helper clears it before each one. Larger searches check that limiting the work
 * changes neither value, and extreme masks check that matching finishes at all. The last tests
 * cover WildcardMatchBoth, where either side may hold wildcards.
 */
#include "foundation/wildcard.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// The plain recursive matcher, without any bound on its work: the reference
// for the results and scores of WildcardMatch on searches small enough.
int ReferenceMatch(const char *p, const char *t, int cs, uint32_t &score)
{
    while (*p && *t && *p != '*') {
        // The order decides the points: an exact match is tried first, so '?' against '?' earns
        // 16, not 4. With cs set, letters that differ only in case earn nothing and do not match.
        if (*p == *t) score += 16;
        else if (!cs && tolower((unsigned char)*p) == tolower((unsigned char)*t)) score += 8;
        else if (*p == '?') score += 4;
        else if (*p == '&' && (p[1] == ' ' || !p[1])) {
            // '&' takes the text up to the next blank, or to its end, for 2 points. Both pointers
            // have then moved already, so the step at the bottom of the loop must be skipped; the
            // blank itself is compared on the next pass.
            p++;
            while (*t && *t != ' ') t++;
            score += 2;
            continue;
        } else return 0;
        p++, t++;
    }
    // A run of '*' works like one. At the pattern's end it matches whatever is left, even nothing,
    // and adds no points.
    if (*p == '*') {
        while (*p == '*') p++;
        if (!*p) return 1;
        // Tries the rest of the pattern at every remaining position and stops at the first
        // success. Failed tries add to the same score, and each further '*' nests another such
        // loop, which is why the work grows so fast.
        for (; *t; t++)
            if (ReferenceMatch(p, t, cs, score)) return 1;
        return 0;
    }
    return !*p && !*t;
}

struct Scored { int result; uint32_t score; };

Scored Match(const std::string &p, const std::string &t, int cs)
{
    // Without this the score would include the points of earlier calls.
    WildcardMatchScore = 0;
    int r = WildcardMatch(p.c_str(), t.c_str(), cs);
    return {r, WildcardMatchScore};
}

} // namespace

TEST(WildcardMatch, ResultsAndScores)
{
    // For the long host mask, '!' and '@' match one character each and the tail from the first dot
    // matches twelve, which makes 14 exact matches. Text swallowed by a '*' earns nothing.
    struct Case { const char *pattern, *text; int cs, result; uint32_t score; } cases[] = {
        {"abc", "abc", 0, 1, 48},
        {"a?c", "abc", 0, 1, 36},
        {"a?c", "a?c", 0, 1, 48},       // '?' meeting '?' counts as exact
        {"ABC", "abc", 0, 1, 24},
        {"ABC", "abc", 1, 0, 0},
        {"a*c", "ABC", 0, 1, 16},       // a=8, then c=8 at the second try
        {"a*c", "ABC", 1, 0, 0},
        {"a*c", "aBC", 1, 0, 16},       // case also counts after the '*'
        {"hi & there", "hi you there", 0, 1, 3 * 16 + 2 + 6 * 16},
        {"&", "word", 0, 1, 2},
        {"&x", "word", 0, 0, 0},        // '&' only before a blank or the end
        {"*", "", 0, 1, 0},
        {"*", "anything", 0, 1, 0},
        {"**a", "ba", 0, 1, 16},
        {"?", "", 0, 0, 0},
        {"", "", 0, 1, 0},
        {"", "a", 0, 0, 0},
        {"a", "", 0, 0, 0},
        {"*!*@*.example.org", "nick!user@host.example.org", 0, 1, 14 * 16},
        {"ab*", "a", 0, 0, 16},
    };
    for (const Case &c : cases) {
        Scored s = Match(c.pattern, c.text, c.cs);
        EXPECT_EQ(s.result, c.result) << c.pattern << " / " << c.text;
        EXPECT_EQ(s.score, c.score) << c.pattern << " / " << c.text;
        // Running the same rows through the reference proves it on known values before the larger
        // searches rely on it.
        uint32_t ref = 0;
        EXPECT_EQ(ReferenceMatch(c.pattern, c.text, c.cs, ref), c.result);
        EXPECT_EQ(s.score, ref) << c.pattern << " / " << c.text;
    }
}

TEST(WildcardMatch, ScoreAddsUpAcrossCalls)
{
    WildcardMatchScore = 0;
    WildcardMatch("abc", "abc", 0);
    WildcardMatch("a?c", "abc", 0);
    // 48 points from "abc" plus 36 from "a?c".
    EXPECT_EQ(WildcardMatchScore, 84u);
    EXPECT_EQ(WildcardMatch(nullptr, nullptr, 0), 1); // null reads as empty
}

// Searches big enough to go past the plain budget keep the result and the
// score of the unbounded recursion.
TEST(WildcardMatch, BoundedSearchKeepsResultAndScore)
{
    const std::string as(60, 'a');
    // In "a*a*&*b" the '&' stands before a '*', so it is an ordinary character that none of the
    // texts contain, and the search has to try everything before it fails. The added "b" lets
    // other patterns succeed.
    const char *patterns[] = {"*a*a*a*b", "*a*a*a*a", "*a?a*a*a*a*", "a*a*&*b", "*a*a*a*a*b*"};
    for (const char *p : patterns) {
        for (const std::string &t : {as, as + "b", as + " b"}) {
            uint32_t ref = 0;
            int expected = ReferenceMatch(p, t.c_str(), 0, ref);
            Scored s = Match(p, t, 0);
            EXPECT_EQ(s.result, expected) << p << " / " << t;
            EXPECT_EQ(s.score, ref) << p << " / " << t;
        }
    }
}

// Masks that make the plain recursion exponential finish with the right
// result.
TEST(WildcardMatch, PathologicalMasksFinish)
{
    const std::string as(949, 'a');
    EXPECT_EQ(Match("*a*a*a*a*a*a*b", as, 0).result, 0);
    EXPECT_EQ(Match("*a*a*a*a*a*a*b", as + "b", 0).result, 1);
    EXPECT_EQ(Match("*?*?*?*?*?*?*?*?*b", as, 1).result, 0);
    std::string many;
    // The 300 pairs need 300 of the 949 letters, so the mask alone matches. With "*b" added it
    // must fail, since the text has no 'b'.
    for (int i = 0; i < 300; i++) many += "*a";
    EXPECT_EQ(Match(many + "*b", as, 0).result, 0);
    EXPECT_EQ(Match(many, as, 0).result, 1);
}

TEST(WildcardMatchBoth, MasksAgainstMasks)
{
    // Two masks match when some text could fit both: "a*" and "*b" share "ab", while "a*" and "b*"
    // already differ in the first character. Several rows swap the sides, because the order must
    // not matter.
    struct Case { const char *first, *second; int cs, result; } cases[] = {
        {"*!*@a.b", "nick!*@a.b", 0, 1},
        {"nick!*@a.b", "*!*@a.b", 0, 1},
        {"*!*@a.b", "nick!*@c.d", 0, 0},
        {"NICK!*@*", "nick!user@host", 0, 1},
        {"NICK!*@*", "nick!user@host", 1, 0},
        {"n?ck", "ni?k", 0, 1},
        {"abc", "ab", 0, 0},
        {"*", "", 0, 1},
        {"", "*", 0, 1},
        {"a*", "*b", 0, 1},
        {"a*", "b*", 0, 0},
        {"x*Y", "x*y", 1, 0},           // the case flag holds after a '*'
        {"x*Y", "x*y", 0, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WildcardMatchBoth(c.first, c.second, c.cs), c.result) << c.first << " / " << c.second;
    WildcardMatchScore = 0;
    EXPECT_EQ(WildcardMatchBoth("a?c", "abc", 0), 1);
    // 16 for 'a', 4 for '?' and 16 for 'c', the same as WildcardMatch gives for this pair.
    EXPECT_EQ(WildcardMatchScore, 36u);
}

TEST(WildcardMatchBoth, PathologicalMasksFinish)
{
    std::string many, as(949, 'a');
    for (int i = 0; i < 8; i++) many += "*a";
    // The hard mask is tried on both sides, since the work has to stay bounded whichever argument
    // holds the stars. The last check sets wildcards against wildcards and must succeed.
    EXPECT_EQ(WildcardMatchBoth((many + "*b").c_str(), as.c_str(), 0), 0);
    EXPECT_EQ(WildcardMatchBoth(as.c_str(), (many + "*b").c_str(), 0), 0);
    EXPECT_EQ(WildcardMatchBoth((many + "*").c_str(), (as + "*").c_str(), 0), 1);
}
