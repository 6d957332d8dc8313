// The two roads out of the executor that end outside the built-in commands.
// A command word that is neither an alias nor a built-in command is sent to
// the server as a raw protocol line (or opens the help file of its name),
// so every server command can be typed directly. A line that is no command
// is plain text for the window: PRIVMSG to its channel or query, or a line
// over its direct chat, with the echo of the own text. Also `say`, which
// sends text the same way from a script, and `return`, which ends an alias
// with a value.
//
// A value never starts a second protocol line: every line built here ends at
// the first CR or LF of its text (the send queue cuts again).
#pragma once
#include <windows.h>

#include "script/command_dispatch.h"

struct StringListNode;
struct WindowRecord;

// Requests the fallback leaves for the reply handling: USERHOST lines sent
// (raised by one for each), and WHO requests for a channel with a further
// mask word (node text "channel mask").
extern int PendingUserhostCount;
extern StringListNode *WhoFilterList;

// Parameters before the free-text one of a server command word sent raw
// (where ':' goes), and what sending it does besides. 50 for a word the
// table does not know: no ':' is added.
enum UnknownWordEffect {
    WORD_NO_EFFECT = 0,
    WORD_AWAY = 1,          // the away mark follows whether a text was given
    WORD_USERHOST = 2,      // PendingUserhostCount is raised
    WORD_WHO = 3,           // the channel's pending WHO count, or WhoFilterList
    WORD_REPLY_WINDOW = 4,  // the window is remembered for the reply about word 1
};
struct TrailingParameterRow {
    const char *word; // lower case
    int before;       // words before the trailing one
    int effect;       // UnknownWordEffect
};
constexpr int kNoTrailingParameter = 50;
// The row of a command word (without regard to case), or none.
const TrailingParameterRow *FindTrailingParameterRow(const char *word);

// The fallback of the dispatch: the help file named like word 0, the ops
// notice for `noticeops`, else the raw line "word0 word1 ... :trailing" with
// CR LF through SendServerLine with the origin tag. Not connected: error
// kind 12 (printed at the run's end). 1 done, 0 failed.
int CmdSendUnknownToServer(HWND window, char **words, char *resultBuffer, char *workBuffer, int origin, int show);

// Sends text to the window's target: over its direct chat, as a request
// line for "!nick file.ext" in a channel, or as PRIVMSG to the channel or
// query, each with its echo. 1 sent (and for custom windows, which have no
// target: 1 without sending), 0 not sent (a message when there is a reason
// to give one).
int SendTextToWindowTarget(HWND window, char *resultBuffer, char *workBuffer, const char *text, int origin);

// `say` text: SendTextToWindowTarget with the words from 1.
int CmdSay(CommandCall &call);
// `return` [value]: the value goes into the line buffer; result 3.
int CmdReturn(CommandCall &call);

// Fixed texts of the plain-text road.
inline constexpr char kOwnEchoFormat[] = "<%s> %s";  // the own nick and the text
inline constexpr char kPlainEchoFormat[] = "%s";     // the text alone
inline constexpr char kChatLineEnd[] = "\n";         // ends a line over a direct chat
inline constexpr char kFileRequestWord[] = "get";    // asks a file server for a file
// "!nick file.ext" in a channel: the three extensions it applies to, the
// line sent (nick, nick, name, extension) and the confirmation (shown nick,
// nick, name, extension).
inline constexpr const char *kChannelRequestExtensions[3] = {"mp3", "wav", "zip"};
inline constexpr char kChannelRequestFormat[] = "PRIVMSG %s :!%s %s.%s\r\n";
inline constexpr char kChannelRequestEcho[] = "<%s> !%s %s.%s";
