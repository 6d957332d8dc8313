// The date and time format letters and the free-form date reader (see
// date_format.h). The letters are translated into a strftime format in which
// only the program's own directives are live: numbers are written as literal
// digits and every other '%' is doubled, so no text of a user or a script
// reaches strftime as a directive.
#include "foundation/date_format.h"

#include "foundation/bounded_text.h"
#include "foundation/local_time.h"
#include "foundation/number_text.h"

#include <cstring>
#include <ctime>

namespace {

// The latest time value formatted (2147483646): one second more must stay
// inside the 32-bit range of the run time.
constexpr long long kLatestTime = kLargestTimeValue - 1LL;
const char kZoneText[] = " UTC";
const char *const kMonthNames[] = {"january", "february", "march",     "april",   "may",      "june",
                                   "july",    "august",   "september", "october", "november", "december"};
const char *const kOrdinalSuffixes[] = {"st", "nd", "rd", "th"};
const char kBeforeNoon[] = "am";
const char kAfterNoon[] = "pm";
const char kDateSeparators[] = "/-.";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The strftime format under construction; a piece that does not fit is
// dropped whole, so a directive is never cut in two.
struct FormatWriter {
    char text[1024];
    size_t length = 0;
    void Put(const char *piece)
    {
        size_t n = strlen(piece);
        if (length + n >= sizeof text) return;
        memcpy(text + length, piece, n);
        length += n;
        text[length] = 0;
    }
    void PutNumber(int value, const char *format = "%d")
    {
        char number[16];
        FormatText(number, sizeof number, format, value);
        Put(number);
    }
};

// The longest group of c (at most max letters) at the start of p.
int GroupLength(const char *p, char c, int max)
{
    int n = 0;
    while (n < max && p[n] == c) n++;
    return n;
}

// The zone offset (local minus UTC) from ZoneBias: "+5", "+0530" or "+0530 UTC".
void PutZone(FormatWriter &w, int letters)
{
    long offset = -ZoneBias;
    char sign = offset < 0 ? '-' : '+';
    if (offset < 0) offset = -offset;
    long hours = offset / 3600, minutes = offset % 3600 / 60;
    char zone[32];
    if (letters == 1) FormatText(zone, sizeof zone, "%c%ld", sign, hours);
    else FormatText(zone, sizeof zone, "%c%02ld%02ld%s", sign, hours, minutes, letters == 3 ? kZoneText : "");
    w.Put(zone);
}

// Translates the format letters at p into w; returns the letters used.
int TranslateGroup(const char *p, const struct tm &lt, FormatWriter &w)
{
    int hour12 = lt.tm_hour % 12 == 0 ? 12 : lt.tm_hour % 12;
    bool morning = lt.tm_hour < 12;
    int n;
    switch (*p) {
    case 'd':
        n = GroupLength(p, 'd', 4);
        if (n == 4) w.Put("%A");
        else if (n == 3) w.Put("%a");
        else if (n == 2) w.Put("%d");
        else w.PutNumber(lt.tm_mday);
        return n;
    case 'm':
        n = GroupLength(p, 'm', 4);
        if (n == 4) w.Put("%B");
        else if (n == 3) w.Put("%b");
        else if (n == 2) w.Put("%m");
        else w.PutNumber(lt.tm_mon + 1);
        return n;
    case 'y':
        n = GroupLength(p, 'y', 4);
        if (n == 4) { w.Put("%Y"); return 4; }
        if (n >= 2) { w.Put("%y"); return 2; }
        w.PutNumber((lt.tm_year + 1900) % 100);
        return 1;
    case 'H':
        n = GroupLength(p, 'H', 2);
        if (n == 2) w.Put("%H");
        else w.PutNumber(lt.tm_hour);
        return n;
    case 'h':
        n = GroupLength(p, 'h', 2);
        w.PutNumber(hour12, n == 2 ? "%02d" : "%d");
        return n;
    case 'n':
        n = GroupLength(p, 'n', 2);
        w.PutNumber(lt.tm_min, n == 2 ? "%02d" : "%d");
        return n;
    case 's':
        n = GroupLength(p, 's', 2);
        w.PutNumber(lt.tm_sec, n == 2 ? "%02d" : "%d");
        return n;
    case 't':
        n = GroupLength(p, 't', 2);
        w.Put(n == 2 ? (morning ? "am" : "pm") : (morning ? "a" : "p"));
        return n;
    case 'T':
        n = GroupLength(p, 'T', 2);
        w.Put(n == 2 ? (morning ? "AM" : "PM") : (morning ? "A" : "P"));
        return n;
    case 'z':
    case 'Z':
        n = GroupLength(p, *p, 3);
        PutZone(w, n);
        return n;
    case '%':
        w.Put("%%");
        return 1;
    default: {
        char one[2] = {*p, 0};
        w.Put(one);
        return 1;
    }
    }
}

// Every "oo" right after a digit becomes the ordinal suffix of the number.
void ApplyOrdinals(char *text)
{
    if (!text[0]) return;
    for (char *p = text + 1; p[0] && p[1]; p++) {
        if (p[0] != 'o' || p[1] != 'o' || !IsDigit(p[-1])) continue;
        int last = p[-1] - '0';
        bool teen = p - text >= 2 && p[-2] == '1';
        const char *suffix = (last >= 1 && last <= 3 && !teen) ? kOrdinalSuffixes[last - 1] : kOrdinalSuffixes[3];
        p[0] = suffix[0];
        p[1] = suffix[1];
        p++;
    }
}

// The leading digits of p as a number, held at 999999999 at most; 0 when p
// does not begin with a digit.
long ReadDigits(const char *p)
{
    long value = 0;
    for (; IsDigit(*p); p++)
        if (value < 999999999L) value = value * 10 + (*p - '0');
    return value;
}

// The pieces of a date reading.
struct DateParts {
    long day = 0, month = 0, year = 0;
    long hour = 0, minute = 0, second = 0;
};

// h:m or h:m:s with the before-noon and after-noon words; false when a part
// is out of range.
bool ReadTimeWord(const char *word, DateParts &d)
{
    long parts[3] = {0, 0, 0};
    const char *p = word;
    for (int i = 0; i < 3 && p; i++) {
        parts[i] = ReadDigits(p);
        p = strchr(p, ':');
        if (p) p++;
    }
    if (strstr(word, kBeforeNoon) && parts[0] == 12) parts[0] = 0;
    else if (strstr(word, kAfterNoon) && parts[0] < 12) parts[0] += 12;
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return false;
    d.hour = parts[0];
    d.minute = parts[1];
    d.second = parts[2];
    return true;
}

// a/b or a/b/c with any of the date separators.
void ReadNumericDate(const char *word, DateParts &d)
{
    long parts[3] = {0, 0, 0};
    int count = 0;
    const char *p = word;
    while (count < 3) {
        parts[count++] = ReadDigits(p);
        p += strcspn(p, kDateSeparators);
        if (!*p) break;
        p++;
    }
    if (count < 3) {
        d.day = parts[0];
        d.month = parts[1];
        return;
    }
    long year;
    if (parts[0] < 1 || parts[0] > 31) {
        year = parts[0];
        d.month = parts[1];
        d.day = parts[2];
    } else {
        d.day = parts[0];
        d.month = parts[1];
        year = parts[2];
    }
    if (year < 1) year = 2000;
    else if (year <= 38) year += 2000;
    d.year = year;
}

bool HasOrdinalSuffix(const char *word)
{
    for (const char *suffix : kOrdinalSuffixes)
        if (strstr(word, suffix)) return true;
    return false;
}

// Reads one word into d; false when the word makes the text unreadable.
bool ReadDateWord(const char *word, DateParts &d)
{
    if (IsInteger(word)) {
        if (word[0] == '-') return false; // below 1
        long value = ReadDigits(word[0] == '+' ? word + 1 : word);
        if (value < 1) return false;
        if (value <= 31) {
            if (!d.day) d.day = value;
        } else if (!d.year) {
            d.year = value;
        }
    } else if (IsDigit(word[0]) && HasOrdinalSuffix(word)) {
        long value = ReadDigits(word);
        if (value < 1 || value > 31) return false;
        d.day = value;
    } else if (strchr(word, ':')) {
        if (!ReadTimeWord(word, d)) return false;
    } else if (strpbrk(word, kDateSeparators)) {
        ReadNumericDate(word, d);
    } else if (word[0] >= 'a' && word[0] <= 'z' && strlen(word) >= 3) {
        for (int i = 0; i < 12; i++)
            if (strncmp(word, kMonthNames[i], 3) == 0) d.month = i + 1;
    }
    return true;
}

// The time value of d; false when the date cannot be converted.
bool DateValue(DateParts d, long long &result)
{
    if (d.day < 1 || d.day > 31) d.day = 1;
    if (d.month < 1 || d.month > 12) d.month = 1;
    if (d.year == 0) d.year = 1970;
    if (d.year < 1970) {
        if (d.year > 99) return false;
        d.year += 1900;
    }
    // One second more keeps a valid date clear of mktime's error value -1.
    if (++d.second == 60) {
        d.second = 0;
        if (++d.minute == 60) {
            d.minute = 0;
            if (++d.hour == 24) {
                d.hour = 0;
                d.day++;
            }
        }
    }
    if (d.year - 1900 > 1000) return false;
    struct tm tm = {};
    tm.tm_year = (int)(d.year - 1900);
    tm.tm_mon = (int)d.month - 1;
    tm.tm_mday = (int)d.day;
    tm.tm_hour = (int)d.hour;
    tm.tm_min = (int)d.minute;
    tm.tm_sec = (int)d.second;
    tm.tm_isdst = ZoneDaylight;
    long long value = (long long)mktime(&tm);
    if (value == -1 || value < ZoneBias || value > kLatestTime + 1) return false;
    struct tm *local = ToLocalTime((time_t)value);
    if (!local) return false;
    struct tm again = *local;
    long long normalised = (long long)mktime(&again);
    if (normalised == -1) return false;
    result = normalised - 1;
    return true;
}

} // namespace

int FormatDateTime(long long t, char *format)
{
    if (!format) return 0;
    if (t < ZoneBias) t = ZoneBias;
    if (t > kLatestTime) t = kLatestTime;
    struct tm *local = ToLocalTime((time_t)t);
    if (!local) {
        format[0] = 0;
        return 0;
    }
    struct tm lt = *local;

    FormatWriter w;
    w.text[0] = 0;
    size_t length = strnlen(format, kDateTimeText - 1);
    for (size_t i = 0; i < length;) i += TranslateGroup(format + i, lt, w);

    if (w.length == 0 || strftime(format, kDateTimeText, w.text, &lt) == 0) {
        format[0] = 0;
        return 0;
    }
    ApplyOrdinals(format);
    return format[0] != 0;
}

int ParseDateText(char *text, char *out)
{
    if (!out) return 1;
    out[0] = 0;
    if (!text) return 1;
    for (char *p = text; *p; p++)
        if (*p >= 'A' && *p <= 'Z') *p = (char)(*p - 'A' + 'a');

    DateParts d;
    const char *p = text;
    while (*p) {
        while (*p == ' ') p++;
        if (!*p) break;
        size_t n = strcspn(p, " ");
        char word[64];
        CopyText(word, n + 1 < sizeof word ? n + 1 : sizeof word, p);
        p += n;
        if (!ReadDateWord(word, d)) return 1;
    }
    long long value;
    if (DateValue(d, value)) FormatText(out, kDateValueText, "%lld", value);
    return 1;
}
