// The fixed device names and the invalid file-name characters (see
// file_names.h). No window system here.
#include "foundation/file_names.h"

#include <cstring>
#include <strings.h>

namespace {
const char *const kDeviceNames[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$", "CONOUT$"};

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetterOrDigit(char c)
{
    return IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The last component of a path.
const char *NamePart(const char *name)
{
    // The result points into name, and is an empty text when the name ends in a separator.
    const char *part = name;
    for (const char *p = name; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') part = p + 1;
    return part;
}

// The length of the base name: up to the first '.', without trailing blanks.
size_t BaseLength(const char *part)
{
    // Without a '.' the whole length is taken. For "com1 .x" the cut gives 5, and dropping the
    // blank gives 4.
    size_t n = std::strcspn(part, ".");
    while (n > 0 && part[n - 1] == ' ') --n;
    return n;
}
}

int IsFixedDeviceName(const char *name)
{
    if (!name) return 0;
    const char *part = NamePart(name);
    size_t n = BaseLength(part);
    // Comparing the lengths first makes this a match of the whole base name, so "CONX" is not
    // taken for CON.
    for (const char *device : kDeviceNames)
        if (n == std::strlen(device) && strncasecmp(part, device, n) == 0) return 1;
    // The length of 4 ensures that part[3] belongs to the base name; it also keeps "COM10" out,
    // while the digit range keeps "COM0" out.
    if (n == 4 && (strncasecmp(part, "COM", 3) == 0 || strncasecmp(part, "LPT", 3) == 0) &&
        part[3] >= '1' && part[3] <= '9')
        return 1;
    return 0;
}

int IsInvalidFileNameChar(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 1 && u < 32) return 1;
    // strchr also finds the terminating zero, so 0 has to be excluded first.
    return c != 0 && std::strchr("\\/:*?\"<>|", c) != nullptr;
}

void ReplaceUnsafeFileNameChars(char *text, int keepFirst, int strict)
{
    if (!text || !*text) return;
    char *p = text;
    // The '.' test comes before keepFirst, so a leading dot is replaced even then. A first
    // character that is kept also escapes the strict test below.
    if (*p == '.') {
        *p++ = '_';
    } else if (keepFirst && !IsInvalidFileNameChar(*p)) {
        ++p;
    }
    for (; *p; ++p)
        if (IsInvalidFileNameChar(*p) || (strict && !IsAsciiLetterOrDigit(*p))) *p = '_';
    // Tested after the replacement, when no separator is left and the whole text is one component.
    // "nul .txt" without strict has n = 4, then 3 after the blank, and becomes "nu_ .txt".
    if (IsFixedDeviceName(text)) {
        size_t n = std::strcspn(text, ".");
        while (n > 1 && text[n - 1] == ' ') --n;
        if (n > 0) text[n - 1] = '_';
    }
}
