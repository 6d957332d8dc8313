// The replies that carry a connection through registration: the welcome
// (001) that makes the client registered and tells it its own address, the
// answer to its own USERHOST when the welcome did not, the message of the
// day whose end (376 or 422) runs the once-per-connection work, and the nick
// refusals (432, 433, 437) that fall back to the alternative nick and then
// offer the nick command. Called by HandleNumericReply (numeric_replies.h).
#pragma once
#include <cstddef>

struct ServerMessage;

// Fixed texts.
inline constexpr char kMotdClosingMarker[] = " -";   // "Message of the Day -": the closing dash is cut off
inline constexpr char kMotdServerFormat[] = ": %s";  // the server's name after the MOTD start text
inline constexpr char kNickCommandWord[] = "nick";   // offered in the status input box after a refusal
inline constexpr char kConnectModeFormat[] = "MODE %s %s\n"; // own nick, ConnectUserMode
inline constexpr char kJoinLineFormat[] = "JOIN %s\n";
inline constexpr char kUserhostLineFormat[] = "USERHOST %s\n";
// The requester name of the own-host lookups.
inline constexpr char kOwnHostRequester[] = "localhost";

void HandleWelcomeReply(ServerMessage *message);    // 001
void HandleOwnAddressReply(ServerMessage *message); // 302 while OwnAddressRequest is set
void HandleMotdStart(ServerMessage *message);       // 375
void HandleMotdLine(ServerMessage *message);        // 372, 377
void HandleMotdEnd(ServerMessage *message);         // 376, 422
void HandleNickRefused(ServerMessage *message);     // 432, 433, 437

// The host part of a welcome text or USERHOST entry: the text after its
// first '@' up to the first blank, and after its last '.' only letters and
// digits ("x!u@host.net)" gives "host.net"). Empty without '@' or with
// nothing after it. Returns out.
char *AddressFromWelcomeText(const char *text, char *out, size_t size);

// 1 when the text is a dotted numeric address (four decimal parts 0-255);
// *number is then the address in host byte order.
int ParseDottedAddress(const char *text, unsigned long *number);

// The MOTD start line as shown: the words from 3 on without their leading
// dashes and blanks; when it has more than one word, the first (the
// server's name) goes to the end after kMotdServerFormat and a closing
// marker right at the end is cut off. Empty when nothing is left. Returns out.
char *FormatMotdStartText(const ServerMessage *message, char *out, size_t size);
