// Handlers of the server lines that change who is on a channel: JOIN, PART,
// KICK, QUIT, KILL, NICK and INVITE. They keep the channel windows, their
// member lists and the address list in step with the server, fire the
// script events around the default display, print the configured lines and
// send the automatic lines the options ask for (auto-op and auto-voice
// after a join, rejoin after a kick, kick-back for protected users, join on
// invitation). HandleServerLine calls them; word 0 is the sender's nick.
#pragma once

struct ServerMessage;
struct StringListNode;
struct WindowRecord;

void HandleInvite(ServerMessage *message);
void HandleJoin(ServerMessage *message);
void HandleKick(ServerMessage *message);
void HandleKill(ServerMessage *message);
void HandleNick(ServerMessage *message);
void HandlePart(ServerMessage *message);
void HandleQuit(ServerMessage *message);

// Sets a channel window's title: its name, the member count, the mode text
// (when it holds any mode) and the topic without its formatting codes.
void UpdateChannelTitle(WindowRecord *channel);

// The user's address as the server showed it in the own JOIN (user@host),
// which direct connections offer; empty until the first join.
constexpr int kOwnJoinAddressSize = 96;
extern char OwnJoinAddress[kOwnJoinAddressSize];
// Which nick entry the current nick came from: 0 the nick, 1 the
// alternative nick (a nick change keeps the entry up to date).
extern int CurrentNickEntry;
// The channel of the last invitation (the join command's default).
extern char LastInvitedChannel[100];

// Delayed auto-op and auto-voice lines, newest first: text "channel nick",
// value the seconds left, words1[0] the kind (0 operator, 1 voice).
extern StringListNode *JoinModeActions;
enum JoinModeKind { JOIN_MODE_OPERATOR = 0, JOIN_MODE_VOICE = 1 };
// Schedules giving nick operator status (kind 0) or voice (kind 1) on the
// channel about delay seconds from now (a random 0-3 seconds either way,
// kept within 2..15, more than 15 becoming 8); a delay below 1 sends the
// MODE line at once.
void ScheduleJoinModeAction(int delay, const char *channel, const char *nick, int kind);
// Makes every action for nick (and every malformed entry) due at the next
// tick: the user left or changed, so waiting serves no purpose.
void ExpediteJoinModeActions(const char *nick);
// The one-second step: counts every action down and sends those that are
// due while the user still holds operator status there and the member lacks
// what it was to get.
void TickJoinModeActions();
// Frees the delayed actions and forgets the last invited channel (a
// connection starts or ends).
void ResetJoinHandlerState();
