// Byte-size texts (see size_format.h). The number is built in a local buffer
// large enough for any double written with "%f", then copied into the
// caller's buffer, cut to kByteSizeText bytes.
#include "foundation/size_format.h"

#include "foundation/bounded_text.h"
#include "foundation/number_text.h"

#include <cstring>

namespace {

const char *const kUnitText[] = {"B", "KB", "MB", "GB", "TB"};
const char kUnitSeparator[] = " ";
const int kTopLevel = 4; // terabytes

constexpr size_t kWorkSize = 512; // "%f" of the largest double is 317 characters

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ',' between the thousands of the integer part, the result cut to size.
void GroupThousands(char *text, size_t size)
{
    size_t start = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    const char *point = strchr(text, '.');
    size_t end = point ? (size_t)(point - text) : strlen(text);
    if (end <= start) return;
    for (size_t i = start; i < end; i++)
        if (!IsDigit(text[i])) return;

    char grouped[kWorkSize * 2];
    size_t n = 0;
    for (size_t i = 0; i < start; i++) grouped[n++] = text[i];
    for (size_t i = start; i < end; i++) {
        if (i > start && (end - i) % 3 == 0) grouped[n++] = ',';
        grouped[n++] = text[i];
        if (n >= sizeof grouped - 1) break;
    }
    grouped[n] = 0;
    if (point) AppendText(grouped, point);
    CopyText(text, size, grouped);
}

} // namespace

void InsertThousandsSeparators(char *text, char *work, char *fraction)
{
    if (text) GroupThousands(text, kByteSizeText);
}

void FitNumberToFourCharacters(char *text, int pad)
{
    if (!text) return;
    size_t n = strlen(text);
    if (strchr(text, '.')) {
        if (n > 4) text[n = 4] = 0;
        if (n > 0 && text[n - 1] == '.') text[n - 1] = 0;
        return;
    }
    if (!pad) return;
    for (size_t i = 0; i < n; i++)
        if (!IsDigit(text[i])) return;
    if (n == 1) AppendText(text, 5, ".00");
    else if (n == 2) AppendText(text, 5, ".0");
}

void FormatByteSize(double x, char *out, char *group, char *fraction, int unit, int four, int kind,
                    int plain)
{
    if (!out) return;
    long double value = x;
    int level;
    if (kind >= kByteSizeBytes && kind <= kByteSizeTerabytes) {
        level = kind - kByteSizeBytes;
        if (plain && level == 0) level = 1; // the plain form never writes bytes
        for (int i = 0; i < level; i++) value /= 1024;
    } else {
        // A count below one kilobyte stays in bytes (1023 is "1023 B"); the
        // larger units step up while the value is not below 1000.
        level = 0;
        if (plain || !(value < 1024)) {
            value /= 1024;
            level = 1;
            while (level < kTopLevel && !(value < 1000)) { value /= 1024; level++; }
        }
    }

    char number[kWorkSize];
    if (plain) {
        FormatText(number, sizeof number, "%.2Lf", RoundToDecimals(value, 2));
        CopyText(out, kByteSizeText, number);
        return;
    }
    if (level == 0) FormatText(number, sizeof number, "%Lf", value);
    else FormatText(number, sizeof number, "%.2Lf", RoundToDecimals(value, 2));
    TrimTrailingZeros(number, -1);

    if (four) FitNumberToFourCharacters(number, level > 0);
    if (group) GroupThousands(number, sizeof number);
    if (unit) {
        if (!group) AppendText(number, kUnitSeparator);
        AppendText(number, kUnitText[level]);
    }
    CopyText(out, kByteSizeText, number);
}
