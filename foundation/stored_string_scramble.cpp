// Stored-string scrambling (see stored_string_scramble.h). Four in-place
// steps serve both directions: swap neighbouring pairs, reverse, rotate by
// one, and add or subtract the cycle 1, 2, 3. The older form subtracts a
// key text instead of the cycle.
#include "foundation/stored_string_scramble.h"

#include "foundation/bounded_text.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "foundation/text_limits.h"

#include <cstring>

namespace {

constexpr int kKeyTextBuffer = 100;

void SwapPairs(unsigned char *t, size_t n)
{
    for (size_t i = 0; i + 1 < n; i += 2) {
        unsigned char c = t[i];
        t[i] = t[i + 1];
        t[i + 1] = c;
    }
}

void Reverse(unsigned char *t, size_t n)
{
    for (size_t i = 0, j = n; i + 1 < j; i++, j--) {
        unsigned char c = t[i];
        t[i] = t[j - 1];
        t[j - 1] = c;
    }
}

void RotateRight(unsigned char *t, size_t n)
{
    if (n < 2) return;
    unsigned char last = t[n - 1];
    memmove(t + 1, t, n - 1);
    t[0] = last;
}

void RotateLeft(unsigned char *t, size_t n)
{
    if (n < 2) return;
    unsigned char first = t[0];
    memmove(t, t + 1, n - 1);
    t[n - 1] = first;
}

// Adds (sign 1) or subtracts (sign -1) 1, 2, 3, 1, 2, 3 ... modulo 256.
void AddCycle(unsigned char *t, size_t n, int sign)
{
    if (n < 2) return;
    for (size_t i = 0; i < n; i++) t[i] = (unsigned char)(t[i] + sign * (int)(1 + i % 3));
}

bool IsTrimmedBlank(unsigned char c) { return c == ' ' || c == '\t'; }

// 1 when the n bytes pass through IniWriteString and the profile reader
// unchanged: no zero byte, line break or formatting code, no blank at either
// end and no pair of enclosing quotes.
bool IsStorable(const unsigned char *t, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        switch (t[i]) {
        case 0: case 2: case 3: case '\n': case '\r': case 15: case 22: case 31:
            return false;
        }
    }
    if (n && (IsTrimmedBlank(t[0]) || IsTrimmedBlank(t[n - 1]))) return false;
    if (n >= 2 && t[0] == t[n - 1] && (t[0] == '"' || t[0] == '\'')) return false;
    return true;
}

} // namespace

int ScrambleStoredString(char *text)
{
    if (!text) return 0;
    unsigned char *t = (unsigned char *)text;
    size_t n = strlen(text);
    RotateRight(t, n);
    AddCycle(t, n, 1);
    SwapPairs(t, n);
    Reverse(t, n);
    return IsStorable(t, n) ? 1 : 0;
}

void UnscrambleStoredString(char *text)
{
    if (text) UnscrambleStoredBytes(text, strlen(text));
}

void UnscrambleStoredBytes(char *text, size_t n)
{
    if (!text) return;
    unsigned char *t = (unsigned char *)text;
    Reverse(t, n);
    SwapPairs(t, n);
    AddCycle(t, n, -1);
    RotateLeft(t, n);
}

void UnscrambleOldStoredStringWithKey(char *text, const char *key)
{
    if (!text) return;
    if (!key || !*key) key = kDefaultOldScrambleKey;
    unsigned char *t = (unsigned char *)text;
    size_t n = strlen(text), keyLength = strlen(key);
    SwapPairs(t, n);
    Reverse(t, n);
    for (size_t i = 0, k = 0; i < n; i++) {
        t[i] = (unsigned char)(t[i] - (unsigned char)key[k]);
        if (++k == keyLength) k = 0;
    }
}

void UnscrambleOldStoredString(char *text)
{
    char key[kKeyTextBuffer];
    IniReadString(kSectionGeneral, kKeyOldScrambleKey, kDefaultOldScrambleKey, key, sizeof key,
                  SettingsPath);
    UnscrambleOldStoredStringWithKey(text, key);
}

int ReadStoredString(const char *section, const char *oldKey, const char *key, char *out,
                     int size, const char *file)
{
    if (!out || size <= 0) return 0;
    out[0] = 0;
    if (oldKey && IniReadString(section, oldKey, nullptr, out, size, file) > 0) {
        UnscrambleOldStoredString(out);
        // The current form is written before the older key goes, so a
        // failed write loses nothing.
        char current[kValueBuffer];
        CopyText(current, out);
        if (ScrambleStoredString(current) && IniWriteString(section, key, current, file))
            IniWriteString(section, oldKey, nullptr, file);
        return (int)strlen(out);
    }
    IniReadString(section, key, nullptr, out, size, file);
    UnscrambleStoredString(out);
    return (int)strlen(out);
}
