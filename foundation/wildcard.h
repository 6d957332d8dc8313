// Wildcard matching of masks (ignore, auto-op, notify, address and user
// masks, script comparisons) against texts, with a score of how well they
// matched: '*' any run, '?' one character, '&' one word. Needs no window
// system.
#pragma once
#include <cstdint>

// The match score: every comparison step of the matchers adds to it. A
// caller sets it to 0 before a series of matches and reads it afterwards
// (exact byte +16, case-folded byte +8, '?' +4, '&' word +2). It wraps
// modulo 2^32.
extern uint32_t WildcardMatchScore;

// 1 when the text matches the pattern, else 0. Without caseSensitive, ASCII
// letters match in either case. A mask whose backtracking would take an
// unreasonable amount of work gives 0.
int WildcardMatch(const char *pattern, const char *text, int caseSensitive);
// 1 when two masks, each holding '*' and '?', can match each other.
int WildcardMatchBoth(const char *first, const char *second, int caseSensitive);
