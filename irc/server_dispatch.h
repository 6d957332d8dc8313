// Every received server line goes through HandleServerLine: it is parsed
// into a ServerMessage (server_parser.h), repaired when it has no prefix and
// handed to the handler of its command word or to the numeric replies; other
// lines go to the raw-line event and are printed as they are. Also here: the
// reply target that the handlers print through, the shared output buffers,
// the windows remembered for replies about a nick, the ignore test of a
// line's sender and the shared-channel test of a nick.
#pragma once
#include <windows.h>

#include <cstdint>

#include "foundation/text_limits.h"
#include "irc/server_parser.h"

struct StringListNode;

// Where replies of the current line are printed; reset for every line.
struct ReplyTargetData {
    HWND window;         // the reply window, the status window by default
    int colour;          // the reply colour, NormalColour by default
    int separatorBefore; // in the status window: a separator line before the reply
    int separatorAfter;  // ...and after it
};
extern ReplyTargetData ReplyTarget;
// The two buffers the handlers of a line share, emptied for every line:
// the text being printed and a scratch text.
extern char ReplyOutputText[kValueBuffer];
extern char ReplyScratchText[kValueBuffer];
// Remembered reply windows: text "window name" CR "nick", value the colour.
extern StringListNode *RememberedReplyWindows;

// A handler of a server command.
using ServerCommandHandler = void (*)(ServerMessage *message);

// The handler of a command word (case-insensitive), or null. The extended
// dialect's commands are found only with kServerExtendedChat in serverType.
ServerCommandHandler FindServerCommandHandler(const char *word, uint32_t serverType);

// Parses and dispatches one received line; the line buffer is changed. A
// line that arrives while another is handled (a handler's script fed it)
// gets a record of its own on the heap.
void HandleServerLine(char *line);

// Appends the words from first on (up to the first missing or empty word,
// one blank between them; none for a negative first) to ReplyOutputText and,
// when that is not empty, prints it into the reply window in the reply
// colour. In the status window the separator flags frame it; a line whose
// command is kSeparatorAfterWord always ends with a separator.
void PrintReplyWords(ServerMessage *message, int first);

// Remembers that a request about nick was typed in window (option
// OPT_REMEMBER_LAST_QUERY; off frees the list). buffer: unused work space of
// kLineBuffer bytes, kept for the callers' convenience.
void RememberReplyWindow(HWND window, const char *nick, char *buffer);
// Points the reply target at the window remembered for nick (else the status
// window) in its colour; with removeFlag that entry is forgotten.
void ChooseReplyWindow(const char *nick, int removeFlag);
// Frees the remembered reply windows (a connection was established).
void FreeRememberedReplyWindows();

// 1 when the sender of message (nick!user@host, lower-cased) is on the
// ignore list for the type; the text is then left in ReplyOutputText,
// otherwise the buffer is emptied. A sender without user@host gives 0.
int IsSenderIgnored(ServerMessage *message, const char *type);

// 1 when a non-empty nick is a member of some channel window that is not
// waiting to rejoin.
int IsOnCommonChannel(const char *nick);
