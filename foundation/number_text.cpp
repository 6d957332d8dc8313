// Number tests, rounding and zero trimming (see number_text.h).
#include "foundation/number_text.h"

#include <cmath>
#include <cstring>

// Classifies number texts by scanning characters by hand, rounds a value by splitting it into
// whole and fractional parts, and shortens decimal texts in place. The functions share no state
// apart from the digit test.
static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int IsInteger(const char *text)
{
    if (!text) return 0;
    if (*text == '+' || *text == '-') text++;
    if (!IsDigit(*text)) return 0;
    while (IsDigit(*text)) text++;
    return *text == 0;
}

int IsNumber(const char *text)
{
    if (!text) return 0;
    if (*text == '+' || *text == '-') text++;
    int digits = 0, points = 0;
    for (; *text; text++) {
        if (IsDigit(*text)) digits++;
        else if (*text == '.' && points == 0) points++;
        else return 0;
    }
    return digits > 0;
}

long double RoundToDecimals(long double value, int decimals)
{
    long double whole;
    long double fraction = modfl(value, &whole);
    long double scale = powl(10.0L, decimals);
    // The magnitude is rounded and the sign put back below, so halves move away from zero: -1.125
    // at 2 decimals gives 0.125 * 100 + 0.5 = 13, then -1 - 0.13.
    long double steps = floorl(fabsl(fraction) * scale + 0.5L);
    return value >= 0 ? whole + steps / scale : whole - steps / scale;
}

void TrimTrailingZeros(char *text, int length)
{
    if (!text) return;
    size_t n = length < 0 ? strlen(text) : strnlen(text, (size_t)length);
    const char *point = (const char *)memchr(text, '.', n);
    if (!point) return;
    // This must precede the trimming, which would turn "1.5e-10" into "1.5e-1".
    for (size_t i = 0; i < n; i++)
        if (text[i] == '+' || text[i] == 'e' || text[i] == 'E') return;
    while (n > 0 && text[n - 1] == '0') n--;
    if (n > 0 && text[n - 1] == '.') n--;
    text[n] = 0;
}
