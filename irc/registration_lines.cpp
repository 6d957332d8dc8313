// The registration lines' fields and texts (see registration_lines.h).
#include "irc/registration_lines.h"

#include <cstring>

#include "foundation/bounded_text.h"

// Each builder writes into the caller's buffer and returns it, so a call can stand directly inside
// a send. The two field builders cut at the first blank, since a blank would shift the USER
// parameters that follow, and put a fixed text where nothing remains. The line formatters insert
// their texts as given, so a caller must take line breaks out first.
static void CutAtBlank(char *text)
{
    char *blank = std::strchr(text, ' ');
    if (blank) *blank = 0;
}

char *RegistrationUserName(const char *email, const char *identUserId, char *out, size_t size)
{
    if (!size) return out;
    const char *at = email ? std::strchr(email, '@') : nullptr;
    if (at) {
        size_t n = (size_t)(at - email);
        // Leaves room for the terminator: with size 8, a 12-character part is cut to 7.
        if (n >= size) n = size - 1;
        std::memcpy(out, email, n);
        out[n] = 0;
        CutAtBlank(out);
        // Reached for "@host", and for " x@host" whose leading blank emptied the text.
        if (!out[0]) CopyText(out, size, kUserNameNoLocalPart);
        return out;
    }
    CopyText(out, size, identUserId && identUserId[0] ? identUserId : kUserNameNoAddress);
    CutAtBlank(out);
    // Catches an ident user id that starts with a blank.
    if (!out[0]) CopyText(out, size, kUserNameNoAddress);
    return out;
}

char *RegistrationHostField(const char *ownHostName, const char *email, char *out, size_t size)
{
    if (!size) return out;
    out[0] = 0;
    if (ownHostName && ownHostName[0]) {
        CopyText(out, size, ownHostName);
    } else if (email) {
        const char *at = std::strchr(email, '@');
        if (at) CopyText(out, size, at + 1);
    }
    CutAtBlank(out);
    // Also covers "user@", which has nothing after its '@'.
    if (!out[0]) CopyText(out, size, kEmptyHostField);
    return out;
}

char *FormatPassLine(const char *password, char *out, size_t size)
{
    if (!password || !password[0]) return CopyText(out, size, "");
    return FormatText(out, size, "PASS %s\n", password);
}

char *FormatNickLine(const char *nick, char *out, size_t size)
{
    return FormatText(out, size, "NICK %s\n", nick ? nick : "");
}

char *FormatUserLine(const char *user, const char *host, const char *server, const char *fullName, char *out,
                     size_t size)
{
    return FormatText(out, size, "USER %s %s %s :%s\n", user, host, server, fullName ? fullName : "");
}

char *FormatQuitLine(const char *message, char *out, size_t size)
{
    if (!message || !message[0]) return CopyText(out, size, "QUIT\n");
    return FormatText(out, size, "QUIT :%s\n", message);
}
