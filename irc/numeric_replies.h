// Numeric replies: every server line whose command is a number of at least 1
// reaches HandleNumericReply, which picks the reply's handler by number. Most
// replies only choose their framing (separator lines, wrapping, the first
// word shown) and go through the common display: the raw-line event 2, then
// the reply's words printed into the reply window. Registration and the
// message of the day are registration_replies.h; the families of user,
// channel, notify, channel-list and links replies have their own modules.
// Server text is only ever printed or compared, never run as script.
#pragma once

struct ServerMessage;

// Reply state kept with the connection (ResetNumericReplyState clears it when
// a connection begins and ends).
constexpr int kOwnUserModesText = 100;
extern char OwnUserModes[kOwnUserModesText]; // "[+iw]": shown in the status caption
extern int StatisticsBlockOpen;  // the separator before a STATS block was printed
extern int InformationBlockOpen; // the separator before an INFO block was printed
extern int OwnAddressRequest;    // the next 302 answers the client's own USERHOST

// The stored form of the own user modes (the 221 word inside) and the text
// between connections.
inline constexpr char kOwnUserModesFormat[] = "[%s]";
inline constexpr char kDefaultOwnUserModes[] = "[+]";

// Options of the replies (set by the setup dialog; off by default).
extern int HideMotdOption;            // show only the first line of the message of the day at connect
extern int OpenNotifyWindowAtConnect; // open the notify window when the message of the day ends
// The user modes that the MODE line sent after the message of the day sets
// (with OPT_SEND_USER_MODE_AFTER_MOTD).
constexpr int kConnectUserModeText = 20;
extern char ConnectUserMode[kConnectUserModeText];
inline constexpr char kDefaultConnectUserMode[] = "+i";

// Dispatches one numeric reply (message->numeric >= 1). Prints, sends lines
// (origin 0), fires script events and may open or close windows.
void HandleNumericReply(ServerMessage *message);

// The word at index, or null when the reply has no such word.
const char *ReplyWord(const ServerMessage *message, int index);

// The raw-line event 2 of a reply (event text: the number as three or more
// digits), fired only while raw-line handlers are on. The print state
// (wrap width, indent, reply window and colour, separator flags) is kept
// across the handlers. 0 when a handler halted the reply, else 1.
int FireNumericRawEvent(ServerMessage *message);

// The common display: the raw-line event, then the words from the message's
// first-print index on printed into the reply window (the output text
// emptied first). 0 when a handler halted it and nothing was printed.
int ShowNumericReply(ServerMessage *message);
// The default path of replies without a handler of their own: the own nick
// (word 2) is left out when the reply has words 0 to 3, then the common
// display.
int ShowUnlistedReply(ServerMessage *message);

// Stops the text playback aimed at a target that turned out not to exist:
// the request playing now ends as halted, queued ones keep their place but
// send nothing. A null target does nothing.
void StopPlaybackToTarget(const char *target);

// Clears the reply state above: blocks closed, no own-address request, the
// own user modes back to kDefaultOwnUserModes.
void ResetNumericReplyState();
