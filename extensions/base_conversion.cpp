// Number-base conversion (see base_conversion.h). The value is summed digit
// by digit in long double and written out again by repeated division, so
// very long inputs lose precision in their low digits, as any
// floating-point conversion does.
#include "extensions/base_conversion.h"

#include <cmath>
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/number_text.h"
#include "foundation/text_limits.h"

// Converts numbers written as text between bases 2 and 36, with sign and fraction.
// FormatNumberInBase hands a private copy of the number to ConvertNumberBase, which parses it into
// a value and has the whole and fraction parts written separately, then pads and cuts the result.
// The two writers append to one shared buffer through a common length and limit and do not
// terminate it; their caller does. Digit values outside 0 to 35 come out as a question mark.
char BaseDigitCharacter(int value)
{
    if (value >= 0 && value <= 9) return (char)('0' + value);
    if (value >= 10 && value <= 35) return (char)('A' + value - 10);
    return '?';
}

void WriteIntegerDigits(long double part, int base, char *out, int *length, int limit)
{
    // Least significant first into a scratch row, then reversed: a long
    // double has at most 16385 binary digits before the point.
    char digits[16400];
    int count = 0;
    // Runs at least once, so a whole part of 0 gives the digit 0 instead of nothing. For 255 in
    // base 16 the remainders are 15 and 15, giving FF.
    do {
        long double quotient = floorl(part / base);
        digits[count++] = BaseDigitCharacter((int)fmodl(part, base));
        part = quotient;
    } while (part > 0 && count < (int)sizeof digits);
    while (count > 0 && *length < limit) out[(*length)++] = digits[--count];
}

void WriteFractionDigits(long double fraction, int base, int count, char *out, int *length, int limit)
{
    // Expects a fraction from 0 up to but not including 1, which keeps each digit below the base.
    // Digits are cut off, not rounded: 0.625 in base 2 gives 1, 0, 1 and then zeros up to count.
    for (int i = 0; i < count && *length < limit; i++) {
        fraction *= base;
        long double digit = floorl(fraction);
        fraction -= digit;
        out[(*length)++] = BaseDigitCharacter((int)digit);
    }
}

static int DigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return -1;
}

int ConvertNumberBase(char *input, int inputBase, char *output, int outputBase)
{
    if (inputBase < 2 || inputBase > 36 || outputBase < 2 || outputBase > 36) return 0;
    // Changes the caller's buffer, because DigitValue knows only capital letters.
    for (char *c = input; *c; c++)
        if (*c >= 'a' && *c <= 'z') *c = (char)(*c - 'a' + 'A');
    const char *p = input;
    while (*p == ' ') p++;
    bool negative = false;
    // Each minus flips the sign, so two of them cancel out.
    for (; *p == '+' || *p == '-'; p++)
        if (*p == '-') negative = !negative;
    // In base 36 the X is itself a digit, 33, so the prefix is read as part of the number there.
    if (inputBase < 36 && p[0] == '0' && p[1] == 'X') p += 2;
    if (*p == 0) return 0;

    const char *point = strchr(p, '.');
    // The exponent of the first digit. For 1A.8 in base 16 it is 1, so the sum is 16 + 10 + 8/16 =
    // 26.5; the point is skipped without using up an exponent.
    int weight = (int)(point ? point - p : strlen(p)) - 1;
    long double value = 0;
    for (; *p; p++) {
        if (*p == '.') continue;
        int digit = DigitValue(*p);
        if (digit < 0) return 0;
        value += digit * powl((long double)inputBase, weight--);
    }
    // An input too large for long double ends here, before infinity reaches the digit loops.
    if (!std::isfinite(value)) return 0;

    long double whole = floorl(value);
    long double fraction = value - whole;
    char text[kLineBuffer];
    const int limit = kMaxNodeText;
    int length = 0;
    if (negative) text[length++] = '-';
    WriteIntegerDigits(whole, outputBase, text, &length, limit);
    // The point only when a fraction digit still fits after it.
    if (fraction != 0 && length < limit - 1) {
        text[length++] = '.';
        // Larger bases get fewer fraction digits: 19 in base 2, 15 in base 10, 2 in base 36.
        WriteFractionDigits(fraction, outputBase, (40 - outputBase) / 2, text, &length, limit);
    }
    text[length] = 0;
    // Output is written only on success and needs room for kMaxNodeText characters and the
    // terminator.
    memcpy(output, text, (size_t)length + 1);
    return 1;
}

int FormatNumberInBase(const char *number, int from, int to, int width, int decimals, char *out)
{
    char input[kLineBuffer];
    char converted[kLineBuffer];
    // Emptied first so that a failure leaves an empty text; number must therefore not be the same
    // buffer as out.
    out[0] = 0;
    CopyText(input, number);
    if (!ConvertNumberBase(input, from, converted, to)) return 0;

    // The sign is set aside so that zeros go after it: -FF with width 4 becomes -00FF.
    const char *digits = converted[0] == '-' ? converted + 1 : converted;
    const char *point = strchr(digits, '.');
    int integerDigits = (int)(point ? point - digits : strlen(digits));
    int length = 0;
    if (digits != converted) out[length++] = '-';
    for (int pad = width - integerDigits; pad > 0 && length < kMaxNodeText; pad--) out[length++] = '0';
    int keep = (int)strlen(digits);
    // A negative decimals keeps the whole fraction, and 0 drops the point as well. For 3.14159
    // with 2 decimals, 1 + 1 + 2 = 4 characters stay: 3.14.
    if (point && decimals >= 0) keep = integerDigits + (decimals > 0 ? 1 + decimals : 0);
    if (keep > (int)strlen(digits)) keep = (int)strlen(digits);
    if (keep > kMaxNodeText - length) keep = kMaxNodeText - length;
    memcpy(out + length, digits, (size_t)keep);
    length += keep;
    out[length] = 0;
    // Comes after the cut because cutting can itself leave a zero at the end, as when 2.503
    // becomes 2.50.
    TrimTrailingZeros(out, length);
    return 1;
}
