// In-place text operations (see text_utils.h). The control-code scans step
// over double-byte characters as whole units when the double-byte option is
// on, using the run time's lead-byte table of the current code page.
#include "foundation/text_utils.h"

#include "foundation/option_vectors.h"

#include <cstring>
#ifdef _WIN32
#include <mbctype.h>
#endif

int DoubleByteTextOption = 0;

namespace {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 2 when p starts a double-byte character (a lead byte and a trail byte of
// the current code page) and dbcs is on, else 0.
inline int DoubleByteLength(const char *p, bool dbcs)
{
#ifdef _WIN32
    if (dbcs && _ismbblead((unsigned char)p[0]) && p[1] && _ismbbtrail((unsigned char)p[1]))
        return 2;
#else
    (void)p, (void)dbcs;
#endif
    return 0;
}

// The mask bit that selects a code, 0 for any other byte.
int MaskBitOf(unsigned char c)
{
    switch (c) {
    case kCodeBold: return kStripBold;
    case kCodeUnderline: return kStripUnderline;
    case kCodeReverse: return kStripReverse;
    case kCodeColour: return kStripColour;
    case '\t': return kStripTab;
    default: return 0;
    }
}

// The codes of the kinds the mask selects (bold, underline, reverse and
// colour, a colour code counted once without its digits).
int CountSelectedCodes(const char *text, int mask, bool dbcs)
{
    int count = 0;
    for (const char *p = text; *p;) {
        int n = DoubleByteLength(p, dbcs);
        if (n) {
            p += n;
            continue;
        }
        int bit = MaskBitOf((unsigned char)*p);
        if (bit && bit != kStripTab && (mask & bit)) count++;
        p += (*p == kCodeColour) ? 1 + ColourCodeLength(p) : 1;
    }
    return count;
}

inline bool IsBlank(char c) { return c == ' '; }

} // namespace

int ColourCodeLength(const char *codeAt)
{
    const char *p = codeAt + 1;
    if (!IsDigit(p[0])) return 0;
    int n = IsDigit(p[1]) ? 2 : 1;
    if (p[n] == ',' && IsDigit(p[n + 1])) n += IsDigit(p[n + 2]) ? 3 : 2;
    return n;
}

char *StripControlCodes(char *text, int mask)
{
    if (!text || !*text) return text;
    bool dbcs = DoubleByteTextOption != 0;
    if (mask < 0) {
        mask = OptionSetting(OPT_STRIP_MASK);
        if (OptionSetting(OPT_STRIP_INCOMING)) {
            if (mask <= 0) return text;
            if (CountSelectedCodes(text, mask, dbcs) <= OptionSetting(OPT_STRIP_CODE_THRESHOLD))
                return text;
        }
    }
    if (mask <= 0) return text;
    bool stripPlain = mask == 15 || mask == 31;
    char *w = text;
    for (const char *r = text; *r;) {
        int n = DoubleByteLength(r, dbcs);
        if (n) {
            while (n--) *w++ = *r++;
            continue;
        }
        unsigned char c = (unsigned char)*r;
        int bit = MaskBitOf(c);
        if (bit && (mask & bit)) {
            r += (c == kCodeColour) ? 1 + ColourCodeLength(r) : 1;
        } else if (c == kCodePlain && stripPlain) {
            r++;
        } else {
            *w++ = *r++;
        }
    }
    *w = 0;
    return text;
}

int HasControlCodes(const char *text)
{
    if (!text) return 0;
    bool dbcs = DoubleByteTextOption != 0;
    for (const char *p = text; *p;) {
        int n = DoubleByteLength(p, dbcs);
        if (n) {
            p += n;
            continue;
        }
        switch (*p) {
        case kCodeBold: case kCodeColour: case kCodePlain: case kCodeReverse: case kCodeUnderline:
            return 1;
        default:
            p++;
        }
    }
    return 0;
}

char *RemoveCharacters(char *text, const char *set)
{
    if (!text || !set || !*set) return text;
    char *w = text;
    for (const char *r = text; *r; r++)
        if (!strchr(set, *r)) *w++ = *r;
    *w = 0;
    return text;
}

char *StripQuotes(char *text)
{
    if (!text || text[0] != '"') return nullptr;
    size_t skip = 1;
    while (IsBlank(text[skip])) skip++;
    memmove(text, text + skip, strlen(text + skip) + 1);
    char *quote = strchr(text, '"');
    if (!quote) return nullptr;
    *quote = 0;
    return quote + 1;
}

char *CollapseSpaces(char *text)
{
    if (!text) return text;
    char *w = text;
    const char *r = text;
    while (IsBlank(*r)) r++;
    while (*r) {
        if (IsBlank(*r)) {
            while (IsBlank(*r)) r++;
            if (*r) *w++ = ' ';
        } else {
            *w++ = *r++;
        }
    }
    *w = 0;
    return text;
}

char *CutFirstWord(char *text)
{
    if (!text) return nullptr;
    size_t skip = 0;
    while (IsBlank(text[skip])) skip++;
    if (skip) memmove(text, text + skip, strlen(text + skip) + 1);
    char *blank = strchr(text, ' ');
    if (!blank) return nullptr;
    *blank = 0;
    return blank + 1;
}

char *TrimTrailingSpaces(char *text)
{
    if (!text) return text;
    size_t n = strlen(text);
    while (n && IsBlank(text[n - 1])) n--;
    text[n] = 0;
    return text;
}
