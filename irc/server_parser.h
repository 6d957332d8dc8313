// One received server line cut into words: the ServerMessage that every
// server-line handler reads, the splitter that fills it and the repair of
// lines that arrive without a prefix. Pure text work, no window system:
// HandleServerLine (server_dispatch.h) runs these and calls the handlers.
//
//   ":nick!user@host PRIVMSG #chan :hello  world"
//   -> words "nick" "PRIVMSG" "#chan" "hello  world", last index 3,
//      trailing index 3, user@host "user@host" (once the sender is cut).
#pragma once
#include <cstdint>

struct StringListNode;

// The line copy holds at most 999 characters; a longer line is cut there.
constexpr int kServerLineCopy = 1000;
// The most words 999 characters can hold ("a b c ...").
constexpr int kServerWordLimit = kServerLineCopy / 2;
// Word entries of the outermost line's record: every word, one more for the
// shift of a prefix-less line, and the three null entries after the last.
constexpr int kServerWordSlots = kServerWordLimit + 1 + 3;
// Room for the texts a prefix-less line is given (server name, own nick,
// own address, default texts).
constexpr int kServerAddedText = 420;

struct ServerMessage {
    char **words;                 // 0 the sender (cut at '!'), 1 the command or numeric, then the
                                  // parameters; three null entries follow the last word
    int32_t lastIndex;            // index of the last word
    int32_t trailingIndex;        // index of the word that came after ':', 0 when none
    int32_t numeric;              // word 1 as a number when it is one of at least 1, else 0
    char line[kServerLineCopy];   // the line without its leading ':', cut into the words in place
    char *userHost;               // the sender's part after its first '!', or null
    void *scratch;                // a handler's malloc'd block, freed with the message
    int32_t handlerValue;         // per-line value free for a handler, 0 at start
    int32_t targetFlags;          // PRIVMSG and NOTICE: 2 the target began with '@', 4 with '+'
    StringListNode *modeChanges;  // MODE: changes handed to the scripts; its owner frees it and
                                  // sets it null, a list left here is freed with the message
    int32_t channelModesChanged;  // MODE: channel modes without member meaning changed
    int32_t firstPrintIndex;      // numeric replies print from this word; starts as the trailing index
    int32_t hasPrefix;            // the line began with ':' (after blanks)
    int32_t wordSlots;            // entries in words
    int32_t addedLength;          // bytes of addedText in use
    char addedText[kServerAddedText]; // writable texts that the prefix-less repair puts into words
};

// Fixed words of the protocol dialects.
inline constexpr char kCreateWord[] = "CREATE";     // extended dialect: a channel the user made...
inline constexpr char kCreateAsCommand[] = "JOIN";  // ...handled as the own user's JOIN
inline constexpr char kErrorWord[] = "ERROR";
inline constexpr char kErrorColonWord[] = "ERROR:"; // servers that glue the colon to ERROR
inline constexpr char kMissingText[] = "--";        // stands in for a missing trailing text
inline constexpr char kUnprintedWord[] = "DATA";    // extended dialect: data lines never printed
inline constexpr char kSeparatorAfterWord[] = "NOTICE"; // such status lines end with a separator

// Prepares message for a new line: every field 0, the given word array
// (slots entries) cleared.
void ClearServerMessage(ServerMessage *message, char **words, int slots);

// Splits line into message (already cleared): a copy goes into the line copy
// with carriage returns dropped, ending at a line feed or after 999
// characters; the words point into it. With a null message only counts.
// Returns the number of words (the last index + 1), 0 for an empty line.
// Words beyond what the word array can hold are dropped.
int SplitServerLine(ServerMessage *message, const char *line);

// The value of a word made of 1 to 9 decimal digits ("001" is 1), else 0.
int ServerNumericValue(const char *word);

// Cuts word 0 at its first '!'; the rest becomes user@host.
void CutSenderAddress(ServerMessage *message);

// What a prefix-less line needs from the connection.
struct ServerLineContext {
    const char *serverName; // the server's name, empty while unknown
    const char *ownNick;
    const char *identUser;  // the ident user id
    uint32_t serverType;    // ServerTypeFlags
};

enum PrefixlessResult {
    PREFIXLESS_DISPATCH = 0, // go on with the (repaired) words
    PREFIXLESS_ERROR = 1,    // an ERROR line: the ERROR handler takes it
    PREFIXLESS_PING = 2,     // a PING line: the PING handler takes it
};
// Repairs a line that came without a prefix so that word 0 is a sender and
// word 1 the command: a NOTICE becomes the server's notice to the own nick,
// a PONG the server's PONG, the dialect's CREATE the own user's JOIN, and
// any other command (other letters than c, e, n and p) gets the server name
// in front. Returns a PrefixlessResult.
int RepairPrefixlessLine(ServerMessage *message, const ServerLineContext *context);
