// Flood control: lines the client sends by itself on behalf of other users
// count against a byte budget; when it is spent they are held in the flood
// queue, where the users who caused them take turns, and released one by one
// after the server has echoed a probe message back (or 60 seconds passed).
// Users who cause too many held lines are ignored for a while or their lines
// dropped. Lines typed by the user (origin 0) are never held. No window
// system: sending goes through SendServerLine.
#pragma once

struct ServerMessage;
struct StringListNode;

// The flood queue in release order. Node text: "key line" for attributed
// lines (value 1), the line for others (value 0). words1[0] the message-line
// flag, words1[1] the sequence number.
extern StringListNode *FloodQueue;
enum FloodLineWord { FLOOD_MESSAGE_LINE = 0, FLOOD_SEQUENCE = 1 };

// Flood state of the connection.
extern int FloodPauseBytes;   // bytes sent since the last release, at most the budget
extern int FloodAverage;      // running average of sent line lengths
extern int FloodPaused;       // the probe was sent; automatic lines are held
extern int FloodPauseSeconds; // seconds since the probe was sent (the tick counts)
// The server line whose event handler is running (set and cleared by the
// script engine): held tag-1 lines are attributed to its sender.
extern ServerMessage *CurrentServerMessage;

// Fixed texts.
inline constexpr char kNeverHeldA[] = "PONG ";   // five characters each: never held unless
inline constexpr char kNeverHeldB[] = "QUIT ";   // hold-everything is on
inline constexpr char kProbeText[] = "[flood control probe]"; // the probe's message text (no CTCP)
inline constexpr char kProbeFormat[] = "PRIVMSG %s :%s\n";    // own nick, probe text
inline constexpr char kPlaceholderKey[] = "*@*";             // requester key without a sender
inline constexpr char kIgnoreHostFormat[] = "*!*%s";         // five characters: host part from '@'
inline constexpr char kIgnoreAddressFormat[] = "*!%s";       // four characters: the whole user@host
inline constexpr char kIgnoreTypes[] = "private,notice,ctcp";

// Clears the byte counter, the pause, the probe seconds, the average and the
// current server message.
void ResetFloodState();

// 1 when flood control took the line (held or dropped), 0 when it may be
// sent now.
int FloodCheck(const char *line, int tag);
// 1 held or dropped, 0 not holdable (send it).
int FloodHoldLine(const char *line, int tag);
// Inserts one line at its fair place; the text buffer (kLineBuffer bytes)
// is used as scratch. Returns the new head.
StringListNode *FloodQueueAdd(StringListNode *queue, char *text, int tag);
// Pauses flood control and sends the probe to the own nick.
void FloodPause();
// 1 when the message is the echo of the probe (flood control resumes and
// releases lines), else 0.
int FloodProbeEcho(ServerMessage *message);
// Releases the next held line when not paused.
void FlushFloodQueue();

// The requester key of the current server message's sender ("nick@host"),
// or kPlaceholderKey. Returns out.
char *FloodRequesterKey(char *out, int size);
// 1 when the line (after blanks) begins with PRIVMSG or NOTICE and a blank.
int IsFloodMessageLine(const char *line);
