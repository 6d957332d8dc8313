// The 004, 005 and 800 replies and the member prefix tests (see
// server_announcements.h); the table rules themselves are prefix_tables.cpp.
#include "irc/server_announcements.h"

#include "foundation/bounded_text.h"
#include "foundation/text_limits.h"
#include "frame/member_list.h"
#include "frame/window_list.h"
#include "irc/irc_standins.h"
#include "irc/prefix_tables.h"
#include "irc/server_parser.h"

namespace {

const char *Word(const ServerMessage *m, int index)
{
    // Reading past the last word gives null instead of going outside the array, so the loops and
    // tests below can use a missing word as their end. The index must not be negative.
    return m && m->words && index <= m->lastIndex ? m->words[index] : nullptr;
}

// The longest network name kept.
constexpr int kNetworkNameLimit = 50;

void TakeAnnouncedNetwork(const char *value)
{
    // The name is cleaned in a copy. When the cleaning rejects it, neither NetworkName nor the
    // announcement flag changes.
    char name[kLineBuffer];
    CopyText(name, value);
    if (!CleanNetworkName(name)) return;
    CopyText(NetworkName, (size_t)kNetworkNameLimit + 1, name);
    PrefixTables.networkFromAnnouncement = 1;
    UpdateNetworkName(nullptr);
}

} // namespace

void DetectServerType(ServerMessage *message)
{
    ServerTypeFlags = 0;
    const char *line = nullptr;
    ServerTypeFlags = ServerTypeFromVersion(Word(message, 4), Word(message, 3), &line);
    if (line) SendServerLine(line, 0);
}

int ApplyVersionReply(ServerMessage *message)
{
    DetectServerType(message);
    // Added with OR after DetectServerType, which assigns the flags afresh and would wipe this bit
    // if it ran later. The tables are rebuilt once both sources are in.
    ServerTypeFlags |= ServerTypeFromServerName(Word(message, 0));
    ResetPrefixTables();
    if (!NetworkName[0]) UpdateNetworkName(nullptr);
    return 3;
}

int ApplyAnnouncementReply(ServerMessage *message)
{
    if (!Word(message, 2)) {
        ResetPrefixTables();
        return 3;
    }
    // Words 0 to 2 are not tokens. The tables are rebuilt once after the loop, when the last token
    // has been applied.
    for (int i = 3; Word(message, i); i++) {
        const char *line = nullptr, *value = nullptr;
        switch (ApplyAnnouncementToken(message->words[i], &line, &value)) {
        case ANNOUNCE_SEND_LINE: SendServerLine(line, 0); break;
        case ANNOUNCE_NETWORK: TakeAnnouncedNetwork(value); break;
        default: break;
        }
    }
    ResetPrefixTables();
    return 3;
}

int ApplyExtendedChatReply(ServerMessage *message)
{
    bool channelOpen = false;
    for (WindowRecord *r = WindowList; r; r = r->next)
        if (r->type == WT_CHANNEL) channelOpen = true;
    // An open channel window leaves the flags and tables untouched; only the return value is then
    // worked out.
    if (!channelOpen) {
        ServerTypeFlags |= kServerExtendedChat;
        ResetPrefixTables();
    }
    return message && message->lastIndex >= 3 ? 3 : -1;
}

int MemberHasAnyPrefix(const char *nick, WindowRecord *channel, const char *symbols)
{
    if (!nick || !channel) return 0;
    // Zero bits cover both a nick that is not in the channel and a member without a prefix, and
    // both give 0.
    int32_t bits = UpdateChannelMember(nick, channel, 2, 0);
    return bits ? ModeBitsHaveAnyPrefix(bits, symbols) : 0;
}

int MemberHasPrefixRank(const char *nick, WindowRecord *channel, int level)
{
    if (!nick || !channel) return 0;
    int32_t bits = UpdateChannelMember(nick, channel, 2, 0);
    return bits ? ModeBitsHavePrefixRank(bits, level) : 0;
}
