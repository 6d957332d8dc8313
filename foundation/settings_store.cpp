// The INI settings store over the system's private-profile functions: the one
// writer of values (IniWriteString), plain readers, the numbered-key lists
// and stored secrets. Values are at most 998 characters.
#include "foundation/settings_store.h"

#include <windows.h>

#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/settings_schema.h"
#include "foundation/stored_string_scramble.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "foundation/text_utils.h"

int IniWriteString(const char *section, const char *key, const char *value, const char *file)
{
    if (!section) return WritePrivateProfileStringA(nullptr, nullptr, nullptr, file) ? 1 : 0;
    if (!key) return WritePrivateProfileStringA(section, nullptr, nullptr, file) ? 1 : 0;
    if (!value || !*value) return WritePrivateProfileStringA(section, key, nullptr, file) ? 1 : 0;
    char work[kValueBuffer];
    CopyText(work, value);
    StripControlCodes(work, 15);
    if (!work[0]) return 0;
    for (char *p = work; *p; p++)
        if (*p == '\n') *p = ' ';
    for (char *p = work; *p; p++)
        if (*p == '\r') *p = ' ';
    return WritePrivateProfileStringA(section, key, work, file) ? 1 : 0;
}

int IniReadString(const char *section, const char *key, const char *defaultValue, char *out,
                  int size, const char *file)
{
    if (!out || size <= 0) return 0;
    out[0] = 0;
    return (int)GetPrivateProfileStringA(section, key, defaultValue ? defaultValue : "", out,
                                         (DWORD)size, file);
}

int IniSectionExists(const char *section, const char *file)
{
    char keys[64];
    return GetPrivateProfileStringA(section, nullptr, "", keys, sizeof keys, file) > 0 ? 1 : 0;
}

// A scrambled secret that the file cannot keep byte for byte (a zero byte,
// a line break, enclosing quotes ...) is written as this marker followed by
// the scrambled bytes in hexadecimal. A stored value that begins with the
// marker could otherwise only come from a scramble whose first bytes spell
// it, which the writer never leaves unencoded.
static const char kEncodedSecretMarker[] = "=hex=";

int IniWriteSecret(const char *section, const char *key, const char *plain, const char *file)
{
    if (!plain || !*plain) return IniWriteString(section, key, nullptr, file);
    char scrambled[kValueBuffer];
    CopyText(scrambled, plain);
    size_t length = strlen(scrambled);
    int storable = ScrambleStoredString(scrambled);
    size_t marker = strlen(kEncodedSecretMarker);
    if (storable && strncmp(scrambled, kEncodedSecretMarker, marker) != 0)
        return IniWriteString(section, key, scrambled, file);
    // Never fall back to the clear text, and never lose the secret.
    if (marker + 2 * length >= (size_t)kValueBuffer) {
        IniWriteString(section, key, nullptr, file);
        return 0;
    }
    char encoded[kValueBuffer];
    CopyText(encoded, kEncodedSecretMarker);
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < length; i++) {
        unsigned char c = (unsigned char)scrambled[i];
        encoded[marker + 2 * i] = digits[c >> 4];
        encoded[marker + 2 * i + 1] = digits[c & 15];
    }
    encoded[marker + 2 * length] = 0;
    return IniWriteString(section, key, encoded, file);
}

static int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int IniReadSecret(const char *section, const char *plainKey, const char *key, char *out, int size,
                  const char *file)
{
    if (!out || size <= 0) return 0;
    out[0] = 0;
    if (plainKey && IniReadString(section, plainKey, nullptr, out, size, file) > 0) {
        // The scrambled form is written before the clear one goes.
        if (IniWriteSecret(section, key, out, file)) IniWriteString(section, plainKey, nullptr, file);
        return (int)strlen(out);
    }
    char stored[kValueBuffer];
    IniReadString(section, key, nullptr, stored, sizeof stored, file);
    size_t marker = strlen(kEncodedSecretMarker);
    if (strncmp(stored, kEncodedSecretMarker, marker) == 0) {
        char decoded[kValueBuffer];
        size_t n = 0;
        for (const char *p = stored + marker; p[0] && p[1]; p += 2) {
            int high = HexDigitValue(p[0]), low = HexDigitValue(p[1]);
            if (high < 0 || low < 0) break;
            decoded[n++] = (char)(high * 16 + low);
        }
        decoded[n] = 0;
        UnscrambleStoredBytes(decoded, n);
        CopyText(out, size, decoded);
    } else {
        UnscrambleStoredString(stored);
        CopyText(out, size, stored);
    }
    return (int)strlen(out);
}

// The key prefix followed by the decimal index.
static void NumberedKey(char *out, size_t size, const char *prefix, int index)
{
    FormatText(out, size, "%s%d", prefix ? prefix : "", index);
}

// Filter 1: an entry of the older "a:b" form becomes the current form built
// from a, a and b; 0 when the entry is dropped.
static int ConvertOldListEntry(char *value, size_t size)
{
    if (strstr(value, kListMarkerOldForm)) return 1;
    char *colon = strchr(value, ':');
    if (!colon || !colon[1]) return 0;
    *colon = 0;
    char rebuilt[kValueBuffer];
    FormatText(rebuilt, sizeof rebuilt, kListRebuildFormat, value, value, colon + 1);
    CopyText(value, size, rebuilt);
    return 1;
}

StringListNode *IniReadList(const char *section, const char *prefix, StringListNode *old,
                            const char *file, int filter)
{
    ListFree(old);
    StringListNode *list = nullptr;
    char key[64];
    char value[kValueBuffer];
    for (int i = 0;; i++) {
        NumberedKey(key, sizeof key, prefix, i);
        if (!IniReadString(section, key, nullptr, value, sizeof value, file)) break;
        if (filter == 1 && !ConvertOldListEntry(value, sizeof value)) continue;
        if (filter == 2 && !strstr(value, kListMarkerA)) continue;
        if (filter == 3 && !strstr(value, kListMarkerB)) continue;
        bool failed = false;
        list = ListAdd(list, (const char *)value, 0, 0, &failed);
        if (failed) break;
    }
    return list;
}

void IniWriteList(StringListNode *list, const char *section, const char *prefix, int limit,
                  const char *file)
{
    IniWriteString(section, nullptr, nullptr, file);
    char key[64];
    int index = 0;
    for (StringListNode *node = list; node; node = node->next) {
        if (limit > 0 && index > limit) break;
        if (!node->text || !node->text[0]) continue;
        NumberedKey(key, sizeof key, prefix, index);
        // An entry that is empty once its control codes are gone writes
        // nothing; it takes no index, so the keys stay without a gap.
        if (IniWriteString(section, key, node->text, file)) index++;
    }
}

int IsSectionHeader(const char *line)
{
    if (!line || line[0] != '[') return 0;
    const char *close = strchr(line, ']');
    if (!close) return 0;
    for (const char *p = close + 1; *p && *p != '\r' && *p != '\n'; p++)
        if (*p != ' ') return 0;
    return 1;
}
