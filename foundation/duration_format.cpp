// Duration words and their reading back (see duration_format.h). Each split
// into a larger unit adds 0.01 before truncating, so a value a hair below a
// unit boundary (from floating-point arithmetic) counts as the whole unit.
#include "foundation/duration_format.h"

#include "foundation/bounded_text.h"
#include "foundation/number_text.h"

#include <cmath>
#include <cstdlib>

namespace {

struct DurationUnit {
    const char *singular;   // the text of exactly 1
    const char *plural;     // the format of any other number
    long double seconds;    // the unit's length when read back
    char letter;            // the unit letter when read back
};

const DurationUnit kUnits[] = {
    {"1 week", "%s weeks", 604800, 'w'},
    {"1 day", "%s days", 86400, 'd'},
    {"1 hour", "%s hours", 3600, 'h'},
    {"1 minute", "%s minutes", 60, 'm'},
    {"1 second", "%s seconds", 1, 's'},
};
const char kPartSeparator[] = " ";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits whole larger units off value; the remainder stays in value. A
// remainder pushed below 0 by the 0.01 allowance is taken as 0.
long double SplitOff(long double &value, long double per)
{
    long double larger = floorl(value / per + 0.01L);
    value -= larger * per;
    if (value < 0) value = 0;
    return larger;
}

void AppendPart(char *out, long double amount, const DurationUnit &unit)
{
    if (*out) AppendText(out, kDurationText, kPartSeparator);
    if (amount == 1) {
        AppendText(out, kDurationText, unit.singular);
        return;
    }
    char number[kDurationText];
    FormatText(number, sizeof number, "%Lf", amount);
    TrimTrailingZeros(number, -1);
    char part[kDurationText];
    FormatText(part, sizeof part, unit.plural, number);
    AppendText(out, kDurationText, part);
}

void WriteDurationWords(long double seconds, char *out)
{
    long double parts[5] = {0, 0, 0, 0, 0}; // weeks, days, hours, minutes, seconds
    if (seconds >= 60) {
        parts[3] = SplitOff(seconds, 60);
        if (parts[3] >= 60) {
            parts[2] = SplitOff(parts[3], 60);
            if (parts[2] >= 24) {
                parts[1] = SplitOff(parts[2], 24);
                if (parts[1] >= 7) parts[0] = SplitOff(parts[1], 7);
            }
        }
    }
    parts[4] = seconds;
    out[0] = 0;
    for (int i = 0; i < 4; i++)
        if (parts[i] != 0) AppendPart(out, parts[i], kUnits[i]);
    if (parts[4] != 0 || !*out) AppendPart(out, parts[4] == 0 ? 0 : parts[4], kUnits[4]);
}

long double ReadDurationWords(const char *text)
{
    long double total = 0;
    const char *p = text;
    while (*p) {
        while (*p == ' ') p++;
        if (IsDigit(*p)) {
            long double number = 0;
            while (IsDigit(*p)) number = number * 10 + (*p++ - '0');
            const char *q = p;
            while (*q == ' ') q++;
            for (const DurationUnit &unit : kUnits)
                if (*q == unit.letter) total += number * unit.seconds;
        }
        while (*p && *p != ' ') p++;
    }
    return total;
}

} // namespace

void FormatDuration(const char *text, char *out)
{
    if (!out) return;
    if (!text) text = "";
    if (IsNumber(text)) {
        WriteDurationWords(strtold(text, nullptr), out);
        return;
    }
    FormatText(out, kDurationText, "%.0Lf", ReadDurationWords(text));
}
