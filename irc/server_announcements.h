// The replies that tell the client about the server's software and naming
// (004 version, 005 announcement, 800 extended-dialect reply) and the member
// tests that read a channel member's prefixes. The numeric-reply handler
// calls the Apply functions from its 004, 005 and 800 branches and then
// prints the reply from the word they return (-1: not printed); speech and
// the wrap width of that print stay with it.
#pragma once

struct ServerMessage;
struct WindowRecord;

// 004: sets ServerTypeFlags from the version word (word 4) and the server's
// name (word 3), sending the line the version asks for.
void DetectServerType(ServerMessage *message);

// 004: DetectServerType, the source's name markers, the tables rebuilt and,
// while no network name is known, the network-name rule. Returns 3.
int ApplyVersionReply(ServerMessage *message);
// 005: every token from word 3 on applied (tokens add to what earlier 005
// replies of the connection announced), the network name taken from
// NETWORK, the tables rebuilt. Returns 3.
int ApplyAnnouncementReply(ServerMessage *message);
// 800: with no channel window open the server speaks the extended dialect.
// Returns 3 when the reply has four words or more, else -1.
int ApplyExtendedChatReply(ServerMessage *message);

// 1 when the member nick of the channel holds the bit of any symbol of the
// text; 0 for a non-member, a null nick or channel.
int MemberHasAnyPrefix(const char *nick, WindowRecord *channel, const char *symbols);
// 1 when the member holds a prefix of the level (PrefixRankLevel); 0 for a
// non-member, a null nick or channel.
int MemberHasPrefixRank(const char *nick, WindowRecord *channel, int level);
