// The start-up command line and server links (see command_line.h). Works on
// bounded copies only: the line is taken in a copy of at most 949
// characters, a link's host part in at most 90.
#include "frame/command_line.h"

#include <cstdlib>
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/settings_schema.h"

// Turns the text of a command line, a server link or a link file into plain values, working on its
// own buffers and asking about files only through the callbacks in CommandLineServices.
// ParseCommandLineText walks one copy of the line word by word and tries the word forms in a fixed
// order. Its helpers write into the same CommandLineResult, so a later word replaces or extends
// what an earlier one set. A link file takes two steps: ParseLinkFileText collects raw values,
// then FinishLinkFile trims them and adds the defaults. The parser does not touch the Startup
// variables defined here; ClearStartupValues resets them.
int StartupConnect;
char StartupServer[kStartupServerSize];
unsigned short StartupPort;
char StartupChannels[kLineBuffer];
char StartupNick[kStartupNickSize];
char StartupAltNick[kStartupNickSize];

// A zero first byte is enough to empty each text. It has to run before the line is parsed, because
// a value the line does not name keeps what it held before.
void ClearStartupValues()
{
    StartupConnect = 0;
    StartupServer[0] = 0;
    StartupPort = 0;
    StartupChannels[0] = 0;
    StartupNick[0] = 0;
    StartupAltNick[0] = 0;
}

// Folds ASCII letters only ('a', 97, becomes 'A', 65), independent of the locale; other bytes
// compare by their unsigned value.
static int Fold(char c) { return (c >= 'a' && c <= 'z') ? c - 32 : (unsigned char)c; }

static bool EqualNoCase(const char *a, const char *b)
{
    while (*a && *b && Fold(*a) == Fold(*b)) a++, b++;
    // Both texts must have ended: "-n" and "-nick" stop at different places and are not equal.
    return *a == 0 && *b == 0;
}

static bool StartsNoCase(const char *text, const char *prefix)
{
    // A text shorter than the prefix fails at its terminating zero, so the loop does not read past
    // its end.
    while (*prefix) {
        if (Fold(*text) != Fold(*prefix)) return false;
        text++, prefix++;
    }
    return true;
}

// Removes carriage returns and line feeds, so that no value handed on to a
// protocol line can carry a second line.
static void RemoveLineBreaks(char *text)
{
    // Compacts in place: out never runs ahead of in, so no second buffer is needed.
    char *out = text;
    for (char *in = text; *in; in++)
        if (*in != '\r' && *in != '\n') *out++ = *in;
    *out = 0;
}

static void CutAtFirstBlank(char *text)
{
    char *b = strchr(text, ' ');
    if (b) *b = 0;
}

// A port text as a port, or defaultPort for 0, no number or a number that
// is no 16-bit port.
static unsigned short PortFromText(const char *text, unsigned short defaultPort)
{
    char *end = nullptr;
    unsigned long v = strtoul(text, &end, 10);
    // strtoul accepts a minus sign and wraps the value round, hence the test for '-'. Characters
    // after the digits are ignored: "7000/" gives 7000, while "70000" and "abc" give defaultPort.
    if (end == text || v == 0 || v > 65535 || text[0] == '-') return defaultPort;
    return (unsigned short)v;
}

int ParseServerLink(const char *link, char *host, size_t hostSize, char *channels, size_t channelsSize,
                    unsigned short *port, unsigned short defaultPort)
{
    // Also makes link + 4 below valid. The four characters are skipped unchecked; the callers here
    // have already matched the scheme.
    if (!link || strlen(link) <= 4) return 0;
    char work[kLineBuffer];
    CopyText(work, link + 4); // the scheme and its colon
    RemoveLineBreaks(work);
    char *t = work;
    if (*t == '/') t++;
    if (*t == '/') t++;
    if (!*t) return 0;
    // Trailing slashes go first, so that "host/" counts as a host without a channel and not as one
    // with an empty channel name.
    size_t len = strlen(t);
    while (len > 1 && t[len - 1] == '/') t[--len] = 0;

    char channel[kLineBuffer];
    bool haveChannel = false;
    char *slash = strrchr(t, '/');
    if (slash) {
        *slash = 0;
        FormatText(channel, sizeof channel, kChannelFormat, slash + 1);
        // The text from the last comma on is dropped, so "chat,x" joins "#chat". This comes before
        // the key is looked for, so a '?' after that comma is dropped too.
        char *comma = strrchr(channel, ',');
        if (comma) *comma = 0;
        char *question = strrchr(channel, '?');
        if (question) *question = kChannelKeySeparator;
        haveChannel = true;
    }

    char hostPart[91];
    // The limit of 90 characters covers the host together with its port text.
    CopyText(hostPart, t);
    unsigned short p = defaultPort;
    char *colon = strchr(hostPart, ':');
    if (colon) {
        *colon = 0;
        p = PortFromText(colon + 1, defaultPort);
    }
    char *h = hostPart;
    while (*h == ' ') h++;
    // What follows a blank is no part of the host. The slash loop below then handles a doubled
    // slash: "host//chat" is split at the second one, which leaves "host/" here.
    CutAtFirstBlank(h);
    len = strlen(h);
    while (len > 0 && h[len - 1] == '/') h[--len] = 0;

    if (host) CopyText(host, hostSize, h);
    if (haveChannel && channels) CopyText(channels, channelsSize, channel);
    if (port) *port = p;
    return 1;
}

// Only fields whose keyword appears are written, so the caller must pass values already zeroed. A
// repeated keyword overwrites the earlier value.
void ParseLinkFileText(const char *text, LinkFileValues &values)
{
    if (!text) return;
    const char *p = text;
    while (*p) {
        const char *end = p;
        while (*end && *end != '\n') end++;
        // One line: keyword, blanks or tabs, value up to the line end.
        const char *k = p;
        while (k < end && (*k == ' ' || *k == '\t')) k++;
        const char *kEnd = k;
        while (kEnd < end && *kEnd != ' ' && *kEnd != '\t' && *kEnd != '\r') kEnd++;
        const char *v = kEnd;
        while (v < end && (*v == ' ' || *v == '\t')) v++;
        const char *vEnd = end;
        while (vEnd > v && vEnd[-1] == '\r') vEnd--;
        // A keyword without a value is skipped: in "host\r\n" the keyword stops at the carriage
        // return, and vEnd moves back until it meets v.
        if (v < vEnd && kEnd > k) {
            char keyword[20];
            size_t kn = (size_t)(kEnd - k);
            // Longer words cannot be one of the four keywords; the strict comparison leaves room
            // for the terminator.
            if (kn < sizeof keyword) {
                memcpy(keyword, k, kn);
                keyword[kn] = 0;
                char *target = nullptr;
                size_t limit = 0;
                // Each limit is below the size of its field (90 of 100, 7 of 10), so the
                // terminator written at target[n] fits.
                if (EqualNoCase(keyword, kLinkKeyHost)) target = values.host, limit = 90;
                else if (EqualNoCase(keyword, kLinkKeyPort)) target = values.port, limit = 7;
                else if (EqualNoCase(keyword, kLinkKeyChannel)) target = values.channel, limit = 90;
                else if (EqualNoCase(keyword, kLinkKeyChannelKey)) target = values.key, limit = 90;
                if (target) {
                    size_t n = (size_t)(vEnd - v);
                    if (n > limit) n = limit;
                    memcpy(target, v, n);
                    target[n] = 0;
                }
            }
        }
        // At the end of the text p stays on the terminating zero, which ends the outer loop.
        p = *end ? end + 1 : end;
    }
}

int FinishLinkFile(LinkFileValues &values, char *host, size_t hostSize, char *channels, size_t channelsSize,
                   unsigned short *port, unsigned short defaultPort)
{
    RemoveLineBreaks(values.host);
    RemoveLineBreaks(values.channel);
    RemoveLineBreaks(values.key);
    CutAtFirstBlank(values.host);
    CutAtFirstBlank(values.channel);
    CutAtFirstBlank(values.port);
    // Tested after the cuts, because a value that starts with a blank has become empty by now. A
    // port or key alone does not make a link.
    if (!values.host[0] && !values.channel[0]) return 0;
    // A missing port becomes 6667 here, so defaultPort serves only for a port text that is present
    // but not usable, such as "0".
    if (!values.port[0]) CopyText(values.port, kDefaultPortText);
    unsigned short p = PortFromText(values.port, defaultPort);
    char channel[kLineBuffer] = "";
    if (values.channel[0]) {
        // "chat" with the key "pw" becomes "#chat pw"; "#chat" is not given a second '#'.
        if (values.channel[0] != '#') FormatText(channel, sizeof channel, kChannelFormat, values.channel);
        else CopyText(channel, values.channel);
        if (values.key[0]) {
            char sep[2] = {kChannelKeySeparator, 0};
            AppendText(channel, sep);
            AppendText(channel, values.key);
        }
    }
    if (host) CopyText(host, hostSize, values.host);
    if (channel[0] && channels) CopyText(channels, channelsSize, channel);
    if (port) *port = p;
    return 1;
}

// A value that follows a switch: quoted (up to the next double quote) or up
// to the next blank. Cuts it in place and tells where to go on; resume is
// null when the parsing ends after this value (no blank follows, or the
// quote is not closed).
static char *TakeValue(char *start, char **resume)
{
    if (*start == '"') {
        char *close = strchr(start + 1, '"');
        if (!close) {
            *resume = nullptr;
            return start + 1;
        }
        *close = 0;
        // With "C:\My chats" in quotes and then -nBob, the value is C:\My chats and the parsing
        // goes on at -nBob. Just one blank is skipped here; the main loop copes with more.
        char *after = close + 1;
        if (*after == ' ') after++;
        *resume = *after ? after : nullptr;
        return start + 1;
    }
    char *blank = strchr(start, ' ');
    if (blank) {
        *blank = 0;
        *resume = blank[1] ? blank + 1 : nullptr;
    } else {
        *resume = nullptr;
    }
    return start;
}

// Sets the settings path along with the folder, so it replaces a settings file named earlier on
// the line, while a later one replaces this path. An unknown folder changes neither.
static void TakeFolder(const char *value, CommandLineResult &r, const CommandLineServices &s)
{
    if (!value[0] || !s.folderExists || !s.folderExists(value)) return;
    char folder[kPathBuffer];
    CopyText(folder, value);
    size_t n = strlen(folder);
    // The value is not empty, so n - 1 is a valid index. The separator is needed because the file
    // name is appended directly.
    if (folder[n - 1] != '\\' && folder[n - 1] != '/') AppendText(folder, "\\");
    CopyText(r.programFolder, folder);
    FormatText(r.iniPath, sizeof r.iniPath, "%s%s", folder, kSettingsFileName);
}

static void TakeFile(const char *value, CommandLineResult &r, const CommandLineServices &s)
{
    if (!value[0]) return;
    const char *lastSep = nullptr;
    for (const char *c = value; *c; c++)
        if (*c == '\\' || *c == '/' || *c == ':') lastSep = c;
    // The extension is sought only behind the last separator, so a dot in a folder name, as in
    // "v1.2\notes", does not count.
    const char *name = lastSep ? lastSep + 1 : value;
    const char *dot = strrchr(name, '.');
    if (!dot) return;
    if (EqualNoCase(dot, kIniExtension)) {
        bool accept = s.fileExists && s.fileExists(value);
        if (!accept) {
            // A new settings file: its drive and folder must exist. A name
            // without a folder lands in the program folder.
            char folder[kPathBuffer] = "";
            if (lastSep) {
                size_t n = (size_t)(lastSep - value) + 1;
                bool absolute = value[0] == '\\' || value[0] == '/' || (value[0] && value[1] == ':');
                // A relative folder is checked below the program folder in r, which an earlier
                // folder switch on the same line may have changed.
                if (!absolute) CopyText(folder, r.programFolder);
                size_t used = strlen(folder);
                if (used + n < sizeof folder) {
                    memcpy(folder + used, value, n);
                    folder[used + n] = 0;
                }
                accept = s.folderExists && s.folderExists(folder);
            } else {
                accept = true;
            }
        }
        if (accept) CopyText(r.iniPath, value);
    } else if (EqualNoCase(dot, kLinkFileExtension1) || EqualNoCase(dot, kLinkFileExtension2)) {
        if (s.readLinkFile && s.readLinkFile(value, r.server, sizeof r.server, r.channels, sizeof r.channels, &r.port))
            r.connect = 1;
    }
}

// Every branch leaves resume at the next word, or null to stop. Extra blanks give an empty word,
// which matches no switch, reaches the file branch and is dropped there.
void ParseCommandLineText(const char *line, CommandLineResult &r, const CommandLineServices &s)
{
    if (!line) return;
    char copy[kLineBuffer];
    CopyText(copy, line);
    char *p = copy;
    while (p && *p) {
        char *blank = strchr(p, ' ');
        char *resume = (blank && blank[1]) ? blank + 1 : nullptr;

        // The word is not cut yet, so this matches only at the end of the line. Further left, the
        // placeholder goes on to the tests below, and TakeFile would drop it for having no
        // extension.
        if (EqualNoCase(p, kIgnoredPlaceholder)) {
            // nothing to do with it
        } else if (StartsNoCase(p, kSwitchFolder)) {
            // Taken before the word is cut at its blank, because a quoted folder may contain
            // blanks; TakeValue sets resume itself.
            const char *value = TakeValue(p + 2, &resume);
            TakeFolder(value, r, s);
        } else {
            if (blank) *blank = 0;
            if (s.isChannelName && p[0] && s.isChannelName(p)) {
                CopyText(r.channels, p);
                RemoveLineBreaks(r.channels);
                r.connect = 1;
            } else if (StartsNoCase(p, kSwitchNick)) {
                char *value = p + 2;
                // "-nBob,Bob2" sets both nicks, and "-n,Bob2" only the alternative one. A nick
                // alone does not ask for a connection.
                char *comma = strchr(value, ',');
                if (comma) *comma = 0;
                if (value[0]) CopyText(r.nick, value);
                if (comma && comma[1]) CopyText(r.altNick, comma + 1);
            } else if (StartsNoCase(p, kSwitchOptionalFunction)) {
                // handled by the entry point
            } else if (StartsNoCase(p, kSwitchServer)) {
                const char *value = p + 2;
                if (StartsNoCase(value, kLinkScheme)) {
                    if (ParseServerLink(value, r.server, sizeof r.server, r.channels, sizeof r.channels, &r.port,
                                        s.defaultPort))
                        r.connect = 1;
                } else if (value[0]) {
                    // A "host:7000" stays in one piece here; r.port is not set from it.
                    CopyText(r.server, value);
                    RemoveLineBreaks(r.server);
                    r.connect = 1;
                }
            } else if (StartsNoCase(p, kLinkScheme)) {
                if (ParseServerLink(p, r.server, sizeof r.server, r.channels, sizeof r.channels, &r.port,
                                    s.defaultPort))
                    r.connect = 1;
            } else if (StartsNoCase(p, kSwitchChannel)) {
                // The switch without a value still asks to connect and leaves the channels as they
                // are.
                if (p[2]) {
                    CopyText(r.channels, p + 2);
                    RemoveLineBreaks(r.channels);
                }
                r.connect = 1;
            } else if (StartsNoCase(p, kSwitchChannelKey)) {
                // The key is appended to the channels gathered so far: "-j#a -kpw" gives "#a pw".
                // Before any channel it is dropped, and a later channel word replaces channel and
                // key together.
                if (p[2] && r.channels[0]) {
                    char sep[2] = {kChannelKeySeparator, 0};
                    AppendText(r.channels, sep);
                    AppendText(r.channels, p + 2);
                    RemoveLineBreaks(r.channels);
                }
                r.connect = 1;
            } else {
                // A file: put the blank back, the value may be quoted.
                if (blank) *blank = ' ';
                // Unknown switches also end up here as file names; without a known extension
                // TakeFile ignores them.
                char *start = StartsNoCase(p, kSwitchFile) ? p + 2 : p;
                resume = nullptr;
                const char *value = TakeValue(start, &resume);
                TakeFile(value, r, s);
            }
        }
        p = resume;
    }
}

// Reads the caller's line without changing it. Quotes group but are not kept, so a quoted
// "-uninstall" matches, while "C:\a -uninstall" in quotes is one longer argument and does not.
int HasWholeArgument(const char *commandLine, const char *word)
{
    if (!commandLine || !word) return 0;
    const char *p = commandLine;
    char arg[kLineBuffer];
    while (*p) {
        while (*p == ' ' || *p == '\t') p++;
        if (!*p) break;
        size_t n = 0;
        bool quoted = false;
        while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
            if (*p == '"') quoted = !quoted;
            else if (n + 1 < sizeof arg) arg[n++] = *p;
            // Advances even when arg is full, so the rest of an overlong argument is not taken for
            // a new one.
            p++;
        }
        arg[n] = 0;
        if (EqualNoCase(arg, word)) return 1;
    }
    return 0;
}
