// The remaining server-command handlers: NOTICE from users and servers (and
// the CTCP replies notices carry), WALLOPS, the server's PING (answered at
// once, before any script sees it), PONG, ERROR (which also tells the retry
// logic that the server throttles) and the extended dialect's EVENT and
// WHISPER.
#pragma once

struct ServerMessage;

void HandleNotice(ServerMessage *message);
void HandleCtcpReply(ServerMessage *message);
void HandleWallops(ServerMessage *message);
void HandlePing(ServerMessage *message);
void HandlePong(ServerMessage *message);
void HandleError(ServerMessage *message);
void HandleServerEvent(ServerMessage *message);
void HandleWhisper(ServerMessage *message);

// 1 when the address book is open and waits for replies about the sender:
// a text holding kAddressBookMarker is then shown there (what follows the
// marker and one blank, in control 164) and nowhere else. Without a text
// only the test is made.
int AddressBookReplyHook(ServerMessage *message, const char *text);

// Fixed texts.
inline constexpr char kNoticeNickForm[] = "-%s- ";        // a notice's sender
inline constexpr char kChannelNoticeOpening[] = "-%s:";   // a channel notice: sender, then @ +, then the target
inline constexpr char kChannelNoticeClosing[] = "%s- ";
inline constexpr char kWallopsForm[] = "!%s!";            // the sender of a WALLOPS
inline constexpr char kPingNotice[] = "PING? PONG!";     // shown for an answered PING
inline constexpr char kThrottleWord[] = "throttled";      // in an ERROR text: wait before retrying
inline constexpr char kClosingLinkText[] = "Closing Link:"; // an ERROR text that starts with it shows from word 1
inline constexpr char kAddressBookMarker[] = "]:";        // ends the reply's label: the answer follows
inline constexpr char kCtcpReplyEventText[] = "CTCPREPLY";
inline constexpr char kWhisperForm[] = "*%s whispers* "; // the coloured nick of a WHISPER
