// Wildcard matching with a score (see wildcard.h): plain recursion over
// '*', one level per run of '*'. A search that outgrows a small step budget
// (masks like "*a*a*a*a*b" on long texts are exponential) runs again with a
// table of the failed attempts after a '*' and the score each added, so
// result and score stay exactly those of the plain recursion.
#include "foundation/wildcard.h"

#include <cstddef>
#include <memory>
#include <new>

uint32_t WildcardMatchScore = 0;

namespace {

constexpr long kPlainStepBudget = 1L << 17;     // plain recursion, no table
constexpr long kTableStepBudget = 1L << 25;     // with the table of failed attempts
constexpr size_t kTableMaxCells = size_t(4) << 20; // (first length + 1) * (second length + 1)

inline unsigned char FoldCase(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? (unsigned char)(c + 32) : c;
}

// Recorded failures: the score each failed attempt at (a, b) added.
struct FailureTable {
    size_t width = 0;                      // second length + 1
    std::unique_ptr<uint32_t[]> score;
    std::unique_ptr<unsigned char[]> known;
};

// One search: the two texts (pattern and text, or first and second mask),
// the score it has added so far and its work budget.
struct Search {
    const unsigned char *a;
    const unsigned char *b;
    int caseSensitive;
    uint32_t score = 0;
    long steps = 0;
    long budget = kPlainStepBudget;
    bool overBudget = false;
    FailureTable *table = nullptr;

    bool Step()
    {
        if (++steps <= budget) return true;
        overBudget = true;
        return false;
    }
};

int MatchFrom(Search &s, size_t p, size_t t);
int BothFrom(Search &s, size_t i, size_t j);

// Runs one attempt after a '*', through the table when there is one.
int Attempt(Search &s, size_t i, size_t j, int (*from)(Search &, size_t, size_t))
{
    if (!s.table) return from(s, i, j);
    size_t cell = i * s.table->width + j;
    if (s.table->known[cell]) {
        if (!s.Step()) return 0;
        s.score += s.table->score[cell];
        return 0;
    }
    uint32_t before = s.score;
    int r = from(s, i, j);
    if (!r && !s.overBudget) {
        s.table->score[cell] = s.score - before;
        s.table->known[cell] = 1;
    }
    return r;
}

// Pattern from p against text from t.
int MatchFrom(Search &s, size_t p, size_t t)
{
    const unsigned char *P = s.a, *T = s.b;
    while (P[p] && T[t] && P[p] != '*') {
        if (!s.Step()) return 0;
        unsigned char pc = P[p], tc = T[t];
        if (pc == tc) {
            p++, t++, s.score += 16;
        } else if (!s.caseSensitive && FoldCase(pc) == FoldCase(tc)) {
            p++, t++, s.score += 8;
        } else if (pc == '?') {
            p++, t++, s.score += 4;
        } else if (pc == '&' && (P[p + 1] == ' ' || P[p + 1] == 0)) {
            // One word of the text, possibly empty: up to its next blank.
            p++;
            while (T[t] && T[t] != ' ') {
                if (!s.Step()) return 0;
                t++;
            }
            s.score += 2;
        } else {
            return 0;
        }
    }
    if (P[p] == '*') {
        while (P[p] == '*') p++;
        if (!P[p]) return 1; // a trailing '*' takes any rest
        for (; T[t]; t++) {
            if (Attempt(s, p, t, MatchFrom)) return 1;
            if (s.overBudget) return 0;
        }
        return 0;
    }
    return !P[p] && !T[t];
}

// First mask from i against second mask from j.
int BothFrom(Search &s, size_t i, size_t j)
{
    const unsigned char *A = s.a, *B = s.b;
    while (A[i] && B[j] && A[i] != '*' && B[j] != '*') {
        if (!s.Step()) return 0;
        unsigned char x = A[i], y = B[j];
        if (x == y) s.score += 16;
        else if (!s.caseSensitive && FoldCase(x) == FoldCase(y)) s.score += 8;
        else if (x == '?' || y == '?') s.score += 4;
        else return 0;
        i++, j++;
    }
    if (B[j] == '*') {
        size_t rest = j;
        while (B[rest] == '*') rest++;
        for (size_t k = i;; k++) {
            if (Attempt(s, k, rest, BothFrom)) return 1;
            if (s.overBudget || !A[k]) break;
        }
        if (s.overBudget) return 0;
    }
    if (A[i] == '*') {
        size_t rest = i;
        while (A[rest] == '*') rest++;
        for (size_t k = j;; k++) {
            if (Attempt(s, rest, k, BothFrom)) return 1;
            if (s.overBudget || !B[k]) break;
        }
        if (s.overBudget) return 0;
    }
    return !A[i] && !B[j];
}

size_t Length(const unsigned char *p)
{
    size_t n = 0;
    while (p[n]) n++;
    return n;
}

// Runs a search from the start and adds its score to the global score. A
// search too big even for the table (far beyond any real mask) gives 0 and
// adds nothing.
int RunSearch(const char *a, const char *b, int caseSensitive,
              int (*from)(Search &, size_t, size_t))
{
    static const unsigned char empty[1] = {0};
    Search s;
    s.a = a ? (const unsigned char *)a : empty;
    s.b = b ? (const unsigned char *)b : empty;
    s.caseSensitive = caseSensitive;
    int r = from(s, 0, 0);
    if (s.overBudget) {
        size_t la = Length(s.a), lb = Length(s.b);
        if (lb + 1 > kTableMaxCells / (la + 1)) return 0;
        size_t cells = (la + 1) * (lb + 1);
        FailureTable table;
        table.width = lb + 1;
        table.score.reset(new (std::nothrow) uint32_t[cells]);
        table.known.reset(new (std::nothrow) unsigned char[cells]());
        if (!table.score || !table.known) return 0;
        s.score = 0;
        s.steps = 0;
        s.budget = kTableStepBudget;
        s.overBudget = false;
        s.table = &table;
        r = from(s, 0, 0);
        if (s.overBudget) return 0;
    }
    WildcardMatchScore += s.score;
    return r;
}

} // namespace

int WildcardMatch(const char *pattern, const char *text, int caseSensitive)
{
    return RunSearch(pattern, text, caseSensitive, MatchFrom);
}

int WildcardMatchBoth(const char *first, const char *second, int caseSensitive)
{
    return RunSearch(first, second, caseSensitive, BothFrom);
}
