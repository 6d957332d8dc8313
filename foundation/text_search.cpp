// Case-insensitive search, the bit-folding hash and address-mask completion
// (see text_search.h). No window system here.
#include "foundation/text_search.h"

#include <cctype>
#include <cstring>
#include <string>

#include "foundation/bounded_text.h"

// Searches, hashes and completes short texts without keeping any state between calls. The search
// folds case through LowerByte, while the hash takes the bytes as they are. Mask completion splits
// the mask into copied parts, fills the gaps with '*' and writes the joined result back over the
// caller's buffer.
static int LowerByte(char c) { return std::tolower(static_cast<unsigned char>(c)); }

const char *FindTextNoCase(const char *text, const char *pattern)
{
    if (!text || !pattern || !*pattern) return nullptr;
    for (const char *start = text; *start; ++start) {
        const char *t = start;
        const char *p = pattern;
        while (*p && *t && LowerByte(*t) == LowerByte(*p)) { ++t; ++p; }
        if (!*p) return start;
        if (!*t) return nullptr; // the rest of the text is shorter than the pattern
    }
    return nullptr;
}

uint32_t HashStringBits(const char *text, int bits)
{
    if (bits < 0) bits = 0;
    if (bits > 32) bits = 32;
    uint32_t h = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text ? text : ""); *p; ++p)
        h = ((h + *p) + (h >> 24)) << 8;
    // Each round halves the value, rounding up: "a" gives 97 * 256 = 24832, and 8 rounds for 24
    // bits bring it back to 97.
    for (int i = 0; i < 32 - bits; ++i) h = (h >> 1) + (h & 1);
    // Rounding up can carry to exactly 2^bits, which the mask turns into 0. A 32-bit shift would
    // be undefined, so 32 has its own case.
    uint32_t mask = bits == 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u);
    return h & mask;
}

// A part of the mask, or '*' when it is empty.
static std::string PartOrStar(const char *begin, const char *end)
{
    return begin == end ? std::string("*") : std::string(begin, end);
}

char *CompleteAddressMask(char *mask, size_t size)
{
    if (!mask || size == 0) return mask;
    const char *end = mask + std::strlen(mask);
    const char *bang = std::strchr(mask, '!');
    // An '@' before the '!' stays part of the nick.
    const char *at = std::strchr(bang ? bang + 1 : mask, '@');
    std::string nick, user, host;
    if (bang) {
        nick = PartOrStar(mask, bang);
        user = PartOrStar(bang + 1, at ? at : end);
        host = at ? PartOrStar(at + 1, end) : std::string("*");
    } else if (at) {
        nick = "*";
        user = PartOrStar(mask, at);
        host = PartOrStar(at + 1, end);
    } else if (std::strchr(mask, '.')) {
        nick = "*";
        user = "*";
        host = mask;
    } else {
        nick = PartOrStar(mask, end);
        user = "*";
        host = "*";
    }
    std::string full = nick + "!" + user + "@" + host;
    return CopyText(mask, size, full.c_str());
}
