// Times and durations of server replies (see reply_time_format.h). Server
// texts are read digit by digit with saturation, so an absurd value gives the
// largest time rather than a wrapped one, and a time the run time cannot
// convert gives an empty text instead of a null pointer.
#include "irc/reply_time_format.h"

#include <cstring>
#include <ctime>

#include "foundation/bounded_text.h"
#include "foundation/local_time.h"

namespace {

// Unit words (singular, plural) and the texts that join the parts.
const char *const kHourWords[2] = {"hr", "hrs"};
const char *const kMinuteWords[2] = {"min", "mins"};
const char *const kSecondWords[2] = {"sec", "secs"};
const char kPartSeparator[] = " ";  // between hours, minutes and seconds
const char kUnitSpacer[] = " ";     // between number and unit word (style 3)

constexpr unsigned long kLargestSeconds = 0xFFFFFFFFUL;

// The leading decimal digits of text as an unsigned number, saturating.
unsigned long ReadUnsigned(const char *text)
{
    unsigned long value = 0;
    if (!text) return 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        unsigned digit = (unsigned)(*text - '0');
        if (value > (kLargestSeconds - digit) / 10) return kLargestSeconds;
        value = value * 10 + digit;
    }
    return value;
}

// An optional sign and the leading digits of text, saturating at the range
// of a time value (the sign of "-0" and of no digits gives 0).
long long ReadSigned(const char *text)
{
    if (!text) return 0;
    int negative = 0;
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        if (value < 10000000000LL) value = value * 10 + (*text - '0');
    }
    return negative ? -value : value;
}

void AppendPart(char *out, size_t size, unsigned long number, const char *const words[2], int spaced)
{
    char part[48];
    if (*out) AppendText(out, size, kPartSeparator);
    FormatText(part, sizeof part, "%lu%s%s", number, spaced ? kUnitSpacer : "", words[number == 1 ? 0 : 1]);
    AppendText(out, size, part);
}

} // namespace

const char *FormatDurationHms(const char *text, long seconds, int style)
{
    static char result[96];
    unsigned long total = seconds > 0 ? (unsigned long)seconds : seconds < 0 ? 0 : ReadUnsigned(text);
    unsigned long hours = 0, minutes = 0, rest = total;
    if (rest >= 60) {
        minutes = rest / 60;
        rest %= 60;
        if (minutes >= 60) {
            hours = minutes / 60;
            minutes %= 60;
        }
    }
    result[0] = 0;
    if (style == DURATION_WORDS || style == DURATION_SPACED_WORDS) {
        int spaced = style == DURATION_SPACED_WORDS;
        if (hours) AppendPart(result, sizeof result, hours, kHourWords, spaced);
        if (minutes) AppendPart(result, sizeof result, minutes, kMinuteWords, spaced);
        if (rest || (!hours && !minutes)) AppendPart(result, sizeof result, rest, kSecondWords, spaced);
    } else if (style == DURATION_HOURS_MINUTES) {
        FormatText(result, sizeof result, "%02lu:%02lu", hours, minutes);
    } else {
        FormatText(result, sizeof result, "%02lu:%02lu:%02lu", hours, minutes, rest);
    }
    return result;
}

const char *FormatServerTime(const char *text, int keepYear)
{
    static char result[64];
    result[0] = 0;
    long long value = ReadSigned(text);
    if (value > kLargestTimeValue) value = kLargestTimeValue;
    const char *date = ToLocalTimeText((time_t)value);
    if (!date) return result;
    CopyText(result, date);
    result[strcspn(result, "\r\n")] = 0;
    if (!keepYear) {
        char *blank = strrchr(result, ' ');
        if (blank) *blank = 0;
    }
    return result;
}

long ServerTimeValue(const char *text, int mode)
{
    if (!text || !*text) return 0;
    long long value = ReadSigned(text);
    if (value <= 0) return 0;
    if (value < ZoneBias) value = ZoneBias;
    if (value > kLargestTimeValue - 1) value = kLargestTimeValue - 1;
    time_t t = (time_t)value;
    struct tm *local = localtime(&t);
    if (!local) return 0;
    time_t back = mktime(local);
    if (back == (time_t)-1) return 0;
    if (mode == 1) return (long)back;
    long long elapsed = (long long)time(nullptr) - (long long)back;
    return elapsed > 0 ? (long)(elapsed > kLargestTimeValue ? kLargestTimeValue : elapsed) : 0;
}
