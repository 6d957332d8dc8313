// INI keys made from window names (see window_keys.h).
#include "frame/window_keys.h"

#include <cstring>

// Turns a window name into a settings key by replacing risky bytes with three-character escapes,
// and tells fixed keys from such keys. '%' is itself escaped, so in an encoded key it is always
// followed by two hex digits.
static bool NeedsEscape(unsigned char c, bool atEdge)
{
    if (c < 0x20 || c == 0x7F) return true;
    if (c == ' ') return atEdge;
    return c == '%' || c == '=' || c == ';' || c == '[' || c == ']' || c == '"';
}

static bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char *EncodeWindowKey(const char *name, char *out, size_t size)
{
    if (!out || size == 0) return nullptr;
    out[0] = 0;
    if (!name || !*name) return nullptr;
    static const char hex[] = "0123456789ABCDEF";
    size_t n = strlen(name), used = 0;
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = (unsigned char)name[i];
        bool escape = NeedsEscape(c, i == 0 || i == n - 1);
        size_t need = escape ? 3 : 1;
        // The >= keeps a byte for the terminator: a one-letter name needs a size of 2.
        if (used + need >= size) { out[0] = 0; return nullptr; }
        if (escape) {
            out[used++] = '%';
            out[used++] = hex[c >> 4];
            out[used++] = hex[c & 15];
        } else {
            out[used++] = (char)c;
        }
    }
    out[used] = 0;
    return out;
}

int IsFixedWindowKey(const char *key)
{
    // key[2] is read only after key[1] proved to be a hex digit, so a short key is not overrun.
    return key && key[0] == kFixedKeyMark && key[1] && !(IsHexDigit(key[1]) && IsHexDigit(key[2]));
}
