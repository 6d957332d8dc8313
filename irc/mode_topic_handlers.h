// Handlers of MODE and TOPIC lines and of the extended dialect's KNOCK and
// PROP: member prefixes, key, limit and mode text of channel windows, the
// ban cache, the user's own user modes, channel topics and their history.
// MODE answers operator changes that matter: it asks for the channel's
// modes when the user becomes operator and takes operator status from
// whoever takes it from a protected user.
#pragma once

struct ServerMessage;
struct WindowRecord;

void HandleMode(ServerMessage *message);
void HandleTopic(ServerMessage *message);
void HandleKnock(ServerMessage *message);
void HandleProperty(ServerMessage *message);

// Mode texts are "[+" letters ... "]": the set letters without parameters
// in alphabetical order, then 'l' and 'k', then the limit and the key.
inline constexpr char kModeTextOpening[] = "[+";
inline constexpr char kModeTextClosing[] = "]";
// A key argument that stands for "no key".
inline constexpr char kKeyPlaceholder[] = "*";
// A KNOCK line (the user, and the address when known).
inline constexpr char kKnockAddressForm[] = "* %s (%s) asks to be let in";
inline constexpr char kKnockForm[] = "* %s asks to be let in";
// Longest key kept, longest topic kept.
constexpr int kChannelKeyKept = 90;
constexpr int kChannelTopicKept = 390;

// Builds the channel's mode text from the letters of letters (up to its
// first blank; anything but ASCII letters is skipped) and the record's
// limit and key: the limit is cleared without an 'l' (or when 0), the key
// without a 'k'; the key shows unless keys are hidden. Stores the text in
// the record and returns it.
const char *BuildChannelModeText(WindowRecord *channel, const char *letters);

// 1 when the own user modes make the user a server operator: 'o', or with
// the operator-mode server type also 'a' or 'A'.
int HaveOperatorUserMode();
