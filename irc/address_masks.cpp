// Address masks (see address_masks.h). The address is split in place; the
// pieces are prepared in local buffers and the mask is written back cut to
// the caller's size.
#include "irc/address_masks.h"

#include <cstring>

#include "foundation/bounded_text.h"

char AddressMaskText[kValueBuffer + 8];

namespace {

constexpr int kPiece = kValueBuffer + 8;

void CutAtBlank(char *text)
{
    char *blank = std::strchr(text, ' ');
    if (blank) *blank = 0;
}

// The types whose mask shows the user behind a '*'.
bool StarredUser(int type) { return type == 1 || type == 3 || type == 6 || type == 8; }

// Replaces the label of host that holds the first '=' by a single '*'.
void MaskEqualsLabel(char *host)
{
    char *equals = std::strchr(host, '=');
    if (!equals) return;
    char *start = equals;
    while (start > host && start[-1] != '.') start--;
    char *end = std::strchr(equals, '.');
    size_t tail = end ? std::strlen(end) : 0;
    *start = '*';
    if (end) std::memmove(start + 1, end, tail + 1);
    else start[1] = 0;
}

bool IsNumericHost(const char *host)
{
    for (const char *p = host; *p; p++)
        if (!((*p >= '0' && *p <= '9') || *p == '.' || *p == '*' || *p == '?')) return false;
    return true;
}

int CountDots(const char *text)
{
    int n = 0;
    for (; *text; text++) n += *text == '.';
    return n;
}

// The host name with its digits replaced by '?', except in its last two
// labels.
void NumberVariant(const char *host, char *out, size_t size)
{
    CopyText(out, size, host);
    char *stop = nullptr;
    if (CountDots(out) >= 2)
        for (char *p = out; *p; p++)
            if (*p == '.' && CountDots(p + 1) == 1) {
                stop = p;
                break;
            }
    for (char *p = out; *p && p != stop; p++)
        if (*p >= '0' && *p <= '9') *p = '?';
}

} // namespace

int BuildAddressMask(char *address, size_t size, int type)
{
    if (!address || !size) return 0;
    char *bang = std::strchr(address, '!');
    if (!bang) return 0;
    *bang = 0;
    char *userPart = bang + 1;
    if (!*userPart) return 0;
    char *at = std::strchr(userPart, '@');
    if (!at) return 0;
    *at = 0;
    if (!at[1]) return 0;
    char nick[kPiece], userText[kPiece], host[kPiece], masked[kPiece];
    CopyText(nick, address);
    CopyText(userText, userPart);
    CopyText(host, at + 1);
    CutAtBlank(nick);
    CutAtBlank(userText);
    CutAtBlank(host);

    int variant = type >= kMaskNumberVariant;
    if (variant) type -= kMaskNumberVariant;

    // Only the starred user shapes are cut: a mask without '*' before the
    // user must keep the user whole to match the address it came from.
    const char *user = userText;
    if (StarredUser(type)) {
        if (std::strchr("+-*~", user[0]) && user[0] && user[1]) user++;
        size_t length = std::strlen(user);
        if (length > 9) user += length - 9;
    }

    if (type == 3 || type == 4 || type == 8 || type == 9) MaskEqualsLabel(host);

    if (IsNumericHost(host)) {
        char *dot = std::strrchr(host, '.');
        if (dot) {
            CopyText(masked, host);
            masked[dot - host + 1] = 0;
            AppendText(masked, "*");
        } else {
            CopyText(masked, host);
        }
    } else if (variant) {
        NumberVariant(host, masked, sizeof masked);
        CopyText(host, masked);
    } else if (CountDots(host) >= 2) {
        FormatText(masked, sizeof masked, "*%s", std::strchr(host, '.'));
    } else {
        CopyText(masked, host);
    }

    char mask[kPiece * 2];
    switch (type) {
    case 0: FormatText(mask, sizeof mask, "*!%s@%s", user, host); break;
    case 1: FormatText(mask, sizeof mask, "*!*%s@%s", user, host); break;
    case 2: FormatText(mask, sizeof mask, "*!*@%s", host); break;
    case 3: FormatText(mask, sizeof mask, "*!*%s@%s", user, masked); break;
    case 4: FormatText(mask, sizeof mask, "*!*@%s", masked); break;
    case 6: FormatText(mask, sizeof mask, "%s!*%s@%s", nick, user, host); break;
    case 7: FormatText(mask, sizeof mask, "%s!*@%s", nick, host); break;
    case 8: FormatText(mask, sizeof mask, "%s!*%s@%s", nick, user, masked); break;
    case 9: FormatText(mask, sizeof mask, "%s!*@%s", nick, masked); break;
    default: FormatText(mask, sizeof mask, "%s!%s@%s", nick, user, host); break;
    }
    if (std::strlen(mask) >= size) return 0;
    CopyText(address, size, mask);
    CopyText(AddressMaskText, mask);
    return 1;
}
