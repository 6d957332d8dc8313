// The server-type bits and the member-prefix, channel-type and channel-mode
// tables, with their defaults, the version and announcement rules that
// change them, and the lookups (see prefix_tables.h). The fixed pieces below
// are the program's choices where servers leave them open.
#include "irc/prefix_tables.h"

#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/text_limits.h"

uint32_t ServerTypeFlags = 0;
// The defaults for flags 0, valid before the first ResetPrefixTables.
PrefixTableData PrefixTables = {"@%+", "ohv", {8, 4, 2}, "#&", "beI,k,l,imnpst", 0, 0, 0, 3, 0, 0, 0, 0, 0};

namespace {

// Default member prefixes, as symbol and letter: A above operator (only in
// the extended chat dialect), B operator, C half-operator (outside that
// dialect), D voice, E below voice (kServerLowPrefix servers).
constexpr char kPairA[] = ".q";
constexpr char kPairB[] = "@o";
constexpr char kPairC[] = "%h";
constexpr char kPairD[] = "+v";
constexpr char kPairE[] = "-u";

// Default channel types: '#' and '&' everywhere, '+' on kServerPlusChannels
// servers, '%' in the extended chat dialect, '!' and '+' on
// kServerSafeChannels servers.
constexpr char kChannelTypesBase[] = "#&";
constexpr char kChannelTypePlus[] = "+";
constexpr char kChannelTypeExtended[] = "%";
constexpr char kChannelTypesSafe[] = "!+";
// Never a channel type: '@' begins the names of custom windows and ',' parts
// channel lists.
constexpr char kNeverChannelTypes[] = "@,";

// Default channel-mode groups: ban, exception (left out on kServerLowPrefix
// servers) and invitation lists; key; limit; the flag modes.
constexpr char kModeGroupBans[] = "b";
constexpr char kModeGroupExceptions[] = "e";
constexpr char kModeGroupRest[] = "I,k,l,imnpst";

// Version words of the 004 reply, tested in this order.
constexpr char kVersionFamilyA[] = "bahamut"; // 0x001 0x002 0x008
constexpr char kVersionFamilyB[] = "dal";     // 0x001, more by version number
constexpr char kVersionFamilyC[] = "ix";      // extended chat from version 5
constexpr char kVersionFamilyD[] = "2.";      // safe channels from 10, else the marker
constexpr char kVersionFamilyE[] = "cr";      // a prefix below voice
constexpr char kVersionMarkerM[] = "hybrid-"; // family D below 10: one nick per WHOIS from 6
constexpr char kServerPrefixS[] = "irc.efnet."; // family D: bans never cached complete
// Server name markers of a 004 reply's source (lower-cased).
constexpr char kServerMarkerN1[] = ".undernet.";
constexpr char kServerMarkerN2[] = ".dal.";

// Valueless announcement tokens and the lines they send.
constexpr char kTokenA[] = "EVENT";     // ask whether the dialect is switched on
constexpr char kTokenB[] = "SAFELIST";  // LIST never floods the client
constexpr char kTokenC[] = "IRCX";      // the extended chat dialect is there
constexpr char kTokenD[] = "WALLCHOPS"; // the ops-message command works
constexpr char kLineTokenA[] = "MODE ISIRCX\n";
constexpr char kLineExtended[] = "IRCX\n";

int LowerAscii(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// 1 when text begins with prefix, ASCII letters compared without case.
int StartsNoCase(const char *text, const char *prefix)
{
    for (; *prefix; text++, prefix++)
        if (LowerAscii((unsigned char)*text) != LowerAscii((unsigned char)*prefix)) return 0;
    return 1;
}

// 1 when the first length bytes of a equal the text b (without case).
int EqualsNoCase(const char *a, size_t length, const char *b)
{
    if (std::strlen(b) != length) return 0;
    return StartsNoCase(a, b) ? 1 : 0;
}

// The position of c in set, or -1; the terminator is never found.
int IndexOf(const char *set, int c)
{
    if (!c) return -1;
    const char *at = std::strchr(set, c);
    return at ? (int)(at - set) : -1;
}

int FirstChar(const char *text) { return text ? (unsigned char)text[0] : 0; }

// Reads the decimal digits at p (at most 9 are taken); 0 when there is none.
int ReadDigits(const char *&p, int *value)
{
    int v = 0, n = 0;
    while (*p >= '0' && *p <= '9') {
        if (n < 9) v = v * 10 + (*p - '0');
        n++;
        p++;
    }
    *value = v;
    return n > 0;
}

// Moves p past the next '.'; 0 when there is none.
int NextVersionPart(const char *&p)
{
    const char *dot = std::strchr(p, '.');
    if (!dot) return 0;
    p = dot + 1;
    return 1;
}

// Family B: 0x001 always, the rest by major.minor.patch.
uint32_t FamilyBFlags(const char *p)
{
    uint32_t flags = kServerRegisteredJoins;
    int major, minor, patch;
    if (!ReadDigits(p, &major) || major < 4) return flags;
    if (major > 4) return flags | kServerOpsMessage | kServerOperatorMode;
    if (!NextVersionPart(p) || !ReadDigits(p, &minor) || minor < 4) return flags;
    if (minor > 4) return flags | kServerOpsMessage | (minor >= 6 ? kServerOperatorMode : 0);
    if (!NextVersionPart(p) || !ReadDigits(p, &patch)) return flags;
    return patch >= 11 ? flags | kServerOpsMessage : flags;
}

// Family D: safe channels from version 10; below it the marker's version.
uint32_t FamilyDFlags(const char *version, const char *serverName)
{
    uint32_t flags = 0;
    const char *p = version + 2;
    int number = 0;
    ReadDigits(p, &number);
    if (number >= 10) {
        flags |= kServerSafeChannels;
    } else {
        char lower[kValueBuffer];
        CopyText(lower, version);
        for (char *c = lower; *c; c++) *c = (char)LowerAscii((unsigned char)*c);
        const char *marker = std::strstr(lower, kVersionMarkerM);
        int markerVersion = 0;
        if (marker) {
            const char *q = marker + sizeof kVersionMarkerM - 1;
            if (ReadDigits(q, &markerVersion) && markerVersion >= 6) flags |= kServerSingleWhois;
        }
    }
    if (serverName && StartsNoCase(serverName, kServerPrefixS)) flags |= kServerUncachedBans;
    return flags;
}

// Appends a one-character symbol-and-letter pair to the tables.
void AppendPair(const char *pair)
{
    char symbol[2] = {pair[0], 0}, letter[2] = {pair[1], 0};
    AppendText(PrefixTables.symbols, symbol);
    AppendText(PrefixTables.letters, letter);
}

// Removes from text every character of set.
void RemoveCharsOf(char *text, const char *set)
{
    char *out = text;
    for (const char *in = text; *in; in++)
        if (!std::strchr(set, *in)) *out++ = *in;
    *out = 0;
}

// Copies at most kAnnouncedTextLimit characters of value (length bytes).
void CopyAnnounced(char *dst, const char *value, size_t length)
{
    if (length > (size_t)kAnnouncedTextLimit) length = kAnnouncedTextLimit;
    std::memcpy(dst, value, length);
    dst[length] = 0;
}

// A signed decimal number at the start of text (bounded; no digits gives 0).
int ReadNumber(const char *text)
{
    int negative = *text == '-';
    if (*text == '-' || *text == '+') text++;
    int value = 0;
    ReadDigits(text, &value);
    return negative ? -value : value;
}

} // namespace

void ResetServerAnnouncements()
{
    ServerTypeFlags = 0;
    PrefixTables.prefixAnnounced = PrefixTables.channelTypesAnnounced = PrefixTables.channelModesAnnounced = 0;
    PrefixTables.modesPerLine = 3;
    PrefixTables.modesPerLineAnnounced = 0;
    PrefixTables.watchCapacity = 0;
    PrefixTables.listFeature = PrefixTables.opsMessage = 0;
    PrefixTables.networkFromAnnouncement = 0;
    ResetPrefixTables();
}

void ResetPrefixTables()
{
    PrefixTableData &t = PrefixTables;
    // Announced symbols and letters are kept in pairs: a symbol without its
    // letter (or the reverse) is dropped.
    size_t symbols = std::strlen(t.symbols), letters = std::strlen(t.letters);
    if (t.prefixAnnounced && symbols && letters) {
        size_t n = symbols < letters ? symbols : letters;
        t.symbols[n] = t.letters[n] = 0;
    } else {
        t.symbols[0] = t.letters[0] = 0;
        if (ServerTypeFlags & kServerExtendedChat) AppendPair(kPairA);
        AppendPair(kPairB);
        if (!(ServerTypeFlags & kServerExtendedChat)) AppendPair(kPairC);
        AppendPair(kPairD);
        if (ServerTypeFlags & kServerLowPrefix) AppendPair(kPairE);
    }
    // '$' is never a member prefix: drop it with its letter.
    size_t out = 0;
    for (size_t i = 0; t.symbols[i]; i++) {
        if (t.symbols[i] == '$') continue;
        t.symbols[out] = t.symbols[i];
        t.letters[out] = t.letters[i];
        out++;
    }
    if (out > (size_t)kMaxMemberPrefixes) out = kMaxMemberPrefixes;
    t.symbols[out] = t.letters[out] = 0;
    int n = (int)out;
    for (int i = 0; i < kPrefixTableText; i++) t.modeBits[i] = i < n ? (int32_t)(1u << (n - i)) : 0;

    if (!(t.channelTypesAnnounced && t.channelTypes[0])) {
        CopyText(t.channelTypes, kChannelTypesBase);
        if (ServerTypeFlags & kServerPlusChannels) AppendText(t.channelTypes, kChannelTypePlus);
        if (ServerTypeFlags & kServerExtendedChat) AppendText(t.channelTypes, kChannelTypeExtended);
        if (ServerTypeFlags & kServerSafeChannels) AppendText(t.channelTypes, kChannelTypesSafe);
    }
    RemoveCharsOf(t.channelTypes, kNeverChannelTypes);

    if (!(t.channelModesAnnounced && t.channelModes[0])) {
        CopyText(t.channelModes, kModeGroupBans);
        if (!(ServerTypeFlags & kServerLowPrefix)) AppendText(t.channelModes, kModeGroupExceptions);
        AppendText(t.channelModes, kModeGroupRest);
    }
}

uint32_t ServerTypeFromVersion(const char *version, const char *serverName, const char **sendLine)
{
    if (sendLine) *sendLine = nullptr;
    if (!version || !*version) return 0;
    if (StartsNoCase(version, kVersionFamilyA)) return kServerRegisteredJoins | kServerOpsMessage | kServerOperatorMode;
    if (StartsNoCase(version, kVersionFamilyB)) return FamilyBFlags(version + sizeof kVersionFamilyB - 1);
    if (version[0] == 'u') return kServerPlusChannels;
    if (StartsNoCase(version, kVersionFamilyC)) {
        const char *p = version + sizeof kVersionFamilyC - 1;
        int number;
        if (*p == '0' || !ReadDigits(p, &number) || number < 5) return 0;
        if (sendLine) *sendLine = kLineExtended;
        return kServerExtendedChat;
    }
    if (StartsNoCase(version, kVersionFamilyD)) return FamilyDFlags(version, serverName);
    if (StartsNoCase(version, kVersionFamilyE)) return kServerLowPrefix;
    return 0;
}

uint32_t ServerTypeFromServerName(const char *serverName)
{
    if (!serverName) return 0;
    char lower[kValueBuffer];
    CopyText(lower, serverName);
    for (char *c = lower; *c; c++) *c = (char)LowerAscii((unsigned char)*c);
    if (std::strstr(lower, kServerMarkerN1)) return kServerPlusChannels;
    if (std::strstr(lower, kServerMarkerN2)) return kServerRegisteredJoins;
    return 0;
}

int ApplyAnnouncementToken(const char *token, const char **sendLine, const char **value)
{
    if (sendLine) *sendLine = nullptr;
    if (value) *value = nullptr;
    if (!token || !*token) return ANNOUNCE_NONE;
    const char *equals = std::strchr(token, '=');
    size_t nameLength = equals ? (size_t)(equals - token) : std::strlen(token);
    const char *v = equals && equals[1] ? equals + 1 : nullptr;
    PrefixTableData &t = PrefixTables;
    if (v) {
        if (EqualsNoCase(token, nameLength, "WATCH")) {
            int n = ReadNumber(v);
            t.watchCapacity = n < 0 ? 0 : n;
        } else if (EqualsNoCase(token, nameLength, "PREFIX")) {
            const char *close = std::strchr(v, ')');
            if (v[0] == '(' && close) {
                CopyAnnounced(t.letters, v + 1, (size_t)(close - v - 1));
                CopyAnnounced(t.symbols, close + 1, std::strlen(close + 1));
                t.prefixAnnounced = 1;
            }
        } else if (EqualsNoCase(token, nameLength, "CHANTYPES")) {
            CopyAnnounced(t.channelTypes, v, std::strlen(v));
            t.channelTypesAnnounced = 1;
        } else if (EqualsNoCase(token, nameLength, "CHANMODES")) {
            CopyAnnounced(t.channelModes, v, std::strlen(v));
            t.channelModesAnnounced = 1;
        } else if (EqualsNoCase(token, nameLength, "MODES")) {
            int n = ReadNumber(v);
            t.modesPerLine = n < 3 ? 3 : n > 15 ? 15 : n;
            t.modesPerLineAnnounced = 1;
        } else if (EqualsNoCase(token, nameLength, "NETWORK")) {
            if (value) *value = v;
            return ANNOUNCE_NETWORK;
        }
        return ANNOUNCE_NONE;
    }
    if (EqualsNoCase(token, nameLength, kTokenA)) {
        if (sendLine) *sendLine = kLineTokenA;
        return ANNOUNCE_SEND_LINE;
    }
    if (EqualsNoCase(token, nameLength, kTokenB)) {
        t.listFeature = 1;
    } else if (EqualsNoCase(token, nameLength, kTokenC)) {
        if (!(ServerTypeFlags & kServerExtendedChat)) {
            ServerTypeFlags |= kServerExtendedChat;
            if (sendLine) *sendLine = kLineExtended;
            return ANNOUNCE_SEND_LINE;
        }
    } else if (EqualsNoCase(token, nameLength, kTokenD)) {
        t.opsMessage = 1;
    }
    return ANNOUNCE_NONE;
}

int IsChannelName(const char *text)
{
    int c = FirstChar(text);
    return IndexOf(PrefixTables.channelTypes, c) >= 0 ? c : 0;
}

int IsMemberPrefixSymbol(const char *text)
{
    int c = FirstChar(text);
    return IndexOf(PrefixTables.symbols, c) >= 0 ? c : 0;
}

int ChannelModeInGroup(int letter, int group)
{
    if (!letter || letter == ',') return 0;
    int current = 0;
    for (const char *p = PrefixTables.channelModes; *p && current <= group; p++) {
        if (*p == ',') current++;
        else if (current == group && (unsigned char)*p == letter) return letter;
    }
    return 0;
}

int ModeLetterIndex(const char *text) { return IndexOf(PrefixTables.letters, FirstChar(text)); }
int PrefixSymbolIndex(const char *text) { return IndexOf(PrefixTables.symbols, FirstChar(text)); }

int ModeLetterToPrefixSymbol(const char *text)
{
    int i = ModeLetterIndex(text);
    return i >= 0 ? (unsigned char)PrefixTables.symbols[i] : 0;
}

int32_t ModeLetterToModeBit(const char *text)
{
    int i = ModeLetterIndex(text);
    return i >= 0 ? PrefixTables.modeBits[i] : 0;
}

int32_t ModeLettersToModeBits(const char *text)
{
    int32_t bits = 0;
    for (const char *p = text ? text : ""; *p; p++) bits |= ModeLetterToModeBit(p);
    return bits;
}

int32_t PrefixSymbolToModeBit(const char *text)
{
    int i = PrefixSymbolIndex(text);
    return i >= 0 ? PrefixTables.modeBits[i] : 0;
}

int32_t PrefixSymbolsToModeBits(const char *text)
{
    int32_t bits = 0;
    for (const char *p = text ? text : ""; *p; p++) bits |= PrefixSymbolToModeBit(p);
    return bits;
}

int PrefixSymbolToModeLetter(const char *text)
{
    int i = PrefixSymbolIndex(text);
    return i >= 0 ? (unsigned char)PrefixTables.letters[i] : 0;
}

int ModeBitsToPrefixIndex(int32_t bits)
{
    for (int i = 0; PrefixTables.symbols[i]; i++)
        if (bits & PrefixTables.modeBits[i]) return i;
    return 0;
}

int ModeBitsToPrefixSymbol(int32_t bits)
{
    for (int i = 0; PrefixTables.symbols[i]; i++)
        if (bits & PrefixTables.modeBits[i]) return (unsigned char)PrefixTables.symbols[i];
    return 0;
}

int ModeBitsToModeLetter(int32_t bits)
{
    for (int i = 0; PrefixTables.symbols[i]; i++)
        if (bits & PrefixTables.modeBits[i]) return (unsigned char)PrefixTables.letters[i];
    return 0;
}

namespace {
char *AppendForBits(char *text, size_t size, int32_t bits, const char *table)
{
    if (!text || !size) return text;
    for (int i = 0; PrefixTables.symbols[i]; i++) {
        if (!(bits & PrefixTables.modeBits[i])) continue;
        char one[2] = {table[i], 0};
        AppendText(text, size, one);
    }
    return text;
}
} // namespace

char *AppendPrefixSymbols(char *text, size_t size, int32_t bits) { return AppendForBits(text, size, bits, PrefixTables.symbols); }
char *AppendModeLetters(char *text, size_t size, int32_t bits) { return AppendForBits(text, size, bits, PrefixTables.letters); }

int ModeBitsHavePrefixRank(int32_t bits, int level)
{
    if (level == RANK_ABOVE_VOICE || level == RANK_VOICE) {
        int v = IndexOf(PrefixTables.symbols, '+');
        if (v >= 0) {
            int start = level == RANK_ABOVE_VOICE ? v - 1 : v;
            for (int i = start; i >= 0; i--)
                if (bits & PrefixTables.modeBits[i]) return 1;
            return 0;
        }
        level = RANK_OPERATOR;
    }
    if (level != RANK_OPERATOR) return 0;
    int o = IndexOf(PrefixTables.symbols, '@');
    for (int i = o; i >= 0; i--)
        if (bits & PrefixTables.modeBits[i]) return 1;
    return 0;
}

int ModeBitsHaveAnyPrefix(int32_t bits, const char *symbols)
{
    for (const char *p = symbols ? symbols : ""; *p; p++)
        if (bits & PrefixSymbolToModeBit(p)) return 1;
    return 0;
}
