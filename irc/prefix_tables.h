// What the client knows about the connected server's software and naming:
// the server-type bits (from the version reply, the server's name and its
// announcements) and the member-prefix, channel-type and channel-mode tables
// that every member list, mode change and channel name is read with. Pure
// table work, no window system: the replies that change the tables and the
// member tests are in server_announcements.h.
#pragma once
#include <cstddef>
#include <cstdint>

// ServerTypeFlags bits. 0 between connections.
constexpr uint32_t kServerRegisteredJoins = 0x001;  // 477 is a join failure; network-name rule
constexpr uint32_t kServerOpsMessage = 0x002;       // the ops-message command works
constexpr uint32_t kServerPlusChannels = 0x004;     // '+' channels; JOIN handling; LIST form; network-name rule
constexpr uint32_t kServerOperatorMode = 0x008;     // operator user-mode test; LIST form; menus
constexpr uint32_t kServerExtendedChat = 0x020;     // the extended chat dialect (800, PROP, WHISPER, KNOCK, EVENT)
constexpr uint32_t kServerSafeChannels = 0x040;     // '!' and '+' channels
constexpr uint32_t kServerSingleWhois = 0x080;      // one nick per WHOIS line; message-to-all-channels command
constexpr uint32_t kServerLowPrefix = 0x100;        // a member prefix below voice; no 'e' list
constexpr uint32_t kServerUncachedBans = 0x400;     // the ban cache is never marked complete

extern uint32_t ServerTypeFlags;

// Sizes of the table texts (each at most 49 characters).
constexpr int kPrefixTableText = 50;
// Most characters an announcement may put into one table text.
constexpr int kAnnouncedTextLimit = 40;
// Most member prefixes kept: the highest gets bit 2^n, which must stay a
// positive 32-bit value.
constexpr int kMaxMemberPrefixes = 30;

// The current connection's tables (one set for the process).
struct PrefixTableData {
    char symbols[kPrefixTableText];      // member-prefix characters, highest rank first
    char letters[kPrefixTableText];      // the member mode letter of each symbol
    int32_t modeBits[kPrefixTableText];  // the bit of each symbol; unused entries 0
    char channelTypes[kPrefixTableText]; // characters that may begin a channel name
    char channelModes[kPrefixTableText]; // "list,always,when-set,rest" mode letter groups
    int prefixAnnounced;                 // symbols and letters came from a 005 PREFIX
    int channelTypesAnnounced;           // from CHANTYPES
    int channelModesAnnounced;           // from CHANMODES
    int modesPerLine;                    // 3..15, mode changes one MODE line may carry
    int modesPerLineAnnounced;           // from MODES
    int watchCapacity;                   // server-side notify list size, 0 none
    int listFeature;                     // the safe-list announcement was made
    int opsMessage;                      // the ops-message announcement was made
    int networkFromAnnouncement;         // the network name came from NETWORK
};
extern PrefixTableData PrefixTables;

// Clears the announcement values (watch capacity, both feature flags, modes
// per line 3, the announced flags, the network flag) and ServerTypeFlags,
// then rebuilds the tables: the state at process start and at the begin and
// end of every connection.
void ResetServerAnnouncements();
// Rebuilds every table that was not announced from the defaults that the
// server-type bits choose; removes '$' prefixes and the characters that may
// never begin a channel name; recomputes the mode bits.
void ResetPrefixTables();

// The server-type bits that a version word (004 word 4) and the server's name
// (004 word 3) give. *sendLine is set to the line that must be sent to the
// server for them (origin 0), or null.
uint32_t ServerTypeFromVersion(const char *version, const char *serverName, const char **sendLine);

// The bits that the server name of a 004 reply's source adds.
uint32_t ServerTypeFromServerName(const char *serverName);

// Announcement tokens (005 words "NAME=value" or "NAME"). What applying one
// asks of the caller.
enum AnnouncementAction {
    ANNOUNCE_NONE = 0,
    ANNOUNCE_SEND_LINE = 1, // send *sendLine (origin 0)
    ANNOUNCE_NETWORK = 2,   // value names the network (the caller checks and stores it)
};
// Applies one token to PrefixTables and ServerTypeFlags (the tables are not
// rebuilt: the caller calls ResetPrefixTables after the last token).
// Returns an AnnouncementAction; for ANNOUNCE_NETWORK *value points into
// token at the name.
int ApplyAnnouncementToken(const char *token, const char **sendLine, const char **value);

// Lookups. Text arguments are examined at their first character unless
// stated; null and empty texts give the "none" result.
int IsChannelName(const char *text);          // the character when it is a channel type, else 0
int IsMemberPrefixSymbol(const char *text);   // the character when it is a prefix symbol, else 0
int ChannelModeInGroup(int letter, int group); // the letter when it is in that group, else 0
int ModeLetterToPrefixSymbol(const char *text);
int32_t ModeLetterToModeBit(const char *text);
int32_t ModeLettersToModeBits(const char *text);   // every letter anywhere in the text
int ModeLetterIndex(const char *text);             // rank position, else -1
int32_t PrefixSymbolToModeBit(const char *text);
int32_t PrefixSymbolsToModeBits(const char *text); // every symbol anywhere in the text
int PrefixSymbolToModeLetter(const char *text);
int PrefixSymbolIndex(const char *text);           // rank position, else -1
int ModeBitsToPrefixSymbol(int32_t bits);          // the highest-ranked set bit's symbol, else 0
int ModeBitsToModeLetter(int32_t bits);
int ModeBitsToPrefixIndex(int32_t bits);           // its rank position, else 0
// Append the symbols (letters) of every set bit, highest rank first, to the
// text in a buffer of size bytes (cut to fit); return text.
char *AppendPrefixSymbols(char *text, size_t size, int32_t bits);
char *AppendModeLetters(char *text, size_t size, int32_t bits);
template <size_t N> inline char *AppendPrefixSymbols(char (&text)[N], int32_t bits) { return AppendPrefixSymbols(text, N, bits); }
template <size_t N> inline char *AppendModeLetters(char (&text)[N], int32_t bits) { return AppendModeLetters(text, N, bits); }

// Levels of MemberHasPrefixRank.
enum PrefixRankLevel {
    RANK_OPERATOR = 0,     // operator or higher
    RANK_ABOVE_VOICE = 1,  // higher than voice
    RANK_VOICE = 2,        // voice or higher
};
// Whether mode bits hold a prefix of that level (the member tests of
// server_announcements.h apply it to a channel member).
int ModeBitsHavePrefixRank(int32_t bits, int level);
// Whether mode bits hold the bit of any symbol of the text.
int ModeBitsHaveAnyPrefix(int32_t bits, const char *symbols);
