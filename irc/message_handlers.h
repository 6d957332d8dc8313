// PRIVMSG: channel messages, private messages, messages to server masks and
// CTCP requests (screened with the ignore list, then handed to the CTCP
// module). Private messages open or reuse a query window, are collected in
// the single-message window or shown in the active channel, as the options
// say; new correspondents may be looked up with WHOIS. Also the query
// window's title with the correspondent's address, the single-message
// window and the moving of a correspondent's collected lines into a query
// window opened later.
#pragma once
#include <windows.h>

struct ServerMessage;
struct StringListNode;
struct WindowRecord;

void HandlePrivmsg(ServerMessage *message);
// Shows a private message (words: sender, PRIVMSG, target, text) in the
// sender's query window, the single-message window, the active channel or
// a new query window.
void HandlePrivateMessage(ServerMessage *message, WindowRecord *query);
// Makes the single-message window (creating it when needed) the reply
// window and sends the WHOIS of a correspondent not seen before. 1 when the
// window exists afterwards.
int OpenMessageWindow(ServerMessage *message);
// Refreshes a query window's title with the correspondent's address (given,
// or looked up in the address list), or the single-message window's with
// the message's sender. buffer: kLineBuffer bytes of work space or null.
void UpdateQueryTitle(ServerMessage *message, WindowRecord *window, const char *address, char *buffer, int force);
// Moves the lines of the query's correspondent from the single-message
// window into the query window (with the move option on), keeping their
// time stamps.
void MoveCollectedMessages(WindowRecord *query);
// The one-second step of the WHOIS history: every entry ages by a second,
// entries 301 seconds old go.
void AgeMessageHistory();

// Senders of the single-message window recently looked up with WHOIS:
// text "nick!user@host", value the seconds since the entry was made or
// used. Freed when the single-message window is made anew.
extern StringListNode *MessageHistory;

// The single-message window's name, its title with a sender and a query
// window's title with an address.
inline constexpr char kMessageWindowName[] = "Single message";
inline constexpr char kMessageWindowSenderTitle[] = "Messages: %s (%s)";
inline constexpr char kQueryAddressTitle[] = "%s (%s)";

// The nick forms of message lines (each formatted with the nick): a
// message from the nick, a message the user sent to the nick (as the
// message command shows it), an action of the nick, and the forms of a
// channel message to the operators or voiced members ("<nick:@#chan>") and
// of a private message shown in a channel window.
inline constexpr char kMessageNickForm[] = "<%s> ";
inline constexpr char kSentToNickForm[] = "-> *%s* ";
inline constexpr char kActionNickForm[] = "* %s ";
inline constexpr char kTargetedNickOpening[] = "<%s:";
inline constexpr char kTargetedNickClosing[] = "%s> ";
inline constexpr char kPrivateInChannelForm[] = "*%s* ";
inline constexpr char kServerMaskForm[] = "*%s* ";
