// The address-list operations that involve the channel windows: clearing
// with the windows' address-list state, storing with the nick colours and
// notify addresses kept up to date, and forgetting the members of a channel
// that no other shared channel holds (see address_list.h).
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/text_limits.h"
#include "frame/frame_standins.h"
#include "frame/member_list.h"
#include "frame/window_list.h"
#include "irc/address_list.h"
#include "irc/irc_standins.h"
#include "irc/server_dispatch.h"

namespace {

// Ties the address store to the channel windows: the store changes its entries, and the functions
// here then bring nick colours and notify addresses into line. The refresh comes after the store
// has changed and, except in the full clearing, only when a change was reported. A single nick is
// refreshed by name, while clearing the list or forgetting a channel's members refreshes
// everything.
int IsChannelMember(const char *nick, void *channel)
{
    return UpdateChannelMember(nick, static_cast<WindowRecord *>(channel), 2, 0) != 0;
}

} // namespace

void ClearAddressList(int release)
{
    FreeAddressEntries(release);
    for (WindowRecord *r = WindowList; r; r = r->next) r->channelAddresses = 0;
    RecolourAllNickLists();
    NotifyRefreshAddresses(nullptr);
}

int StoreNickAddress(const char *nick, const char *second, char *work, int rename)
{
    if (!nick || !second || !work || !*nick) return 0;
    FormatText(work, kLineBuffer, "%s!", nick);
    int changed = 0;
    AddressListOp(work, second, rename ? ADDRESS_RENAME : ADDRESS_ADD, &changed);
    if (!changed) return 0;
    RecolourNickEverywhere(nick);
    NotifyRefreshAddresses(nick);
    // A rename affects two nicks, the old one that lost its entry and the new one. An empty second
    // text amounts to a removal, so no second nick needs refreshing.
    if (rename && *second) {
        RecolourNickEverywhere(second);
        NotifyRefreshAddresses(second);
    }
    return 1;
}

void ForgetChannelAddresses(WindowRecord *channel, char *work)
{
    if (!channel || !IsWindowRecordAlive(channel) || channel->type != WT_CHANNEL) return;
    // Detached, the channel's own members do not count as shared.
    StringListNode *members = channel->memberList;
    // Copies the table structure, so clearing count and buckets below changes only the window's
    // own fields; both are put back after the loop.
    HashTable hash = channel->memberHash;
    channel->memberList = nullptr;
    channel->memberHash.count = 0;
    channel->memberHash.buckets = nullptr;
    int removed = 0;
    char key[kLineBuffer];
    for (StringListNode *m = members; m; m = m->next) {
        if (!m->text || !*m->text || IsOnCommonChannel(m->text)) continue;
        FormatText(key, sizeof key, "%s!", m->text);
        int changed = 0;
        AddressListOp(key, nullptr, ADDRESS_REMOVE, &changed);
        // Collected over the loop so that the full refresh runs once, not once per member.
        removed |= changed;
    }
    channel->memberList = members;
    channel->memberHash = hash;
    channel->channelAddresses = 0;
    if (removed) {
        RecolourAllNickLists();
        NotifyRefreshAddresses(nullptr);
    }
}

void RemoveNickAddress(WindowRecord *channel, const char *nick, char *work, int force)
{
    if (channel) ForgetChannelAddresses(channel, work);
    if (!nick || !*nick) return;
    // By now the channel's members are attached again, so a nick still listed there can count as
    // shared; force skips this test.
    if (!force && IsOnCommonChannel(nick)) return;
    char key[kLineBuffer];
    FormatText(key, sizeof key, "%s!", nick);
    int changed = 0;
    AddressListOp(key, nullptr, ADDRESS_REMOVE, &changed);
    if (changed) {
        RecolourNickEverywhere(nick);
        NotifyRefreshAddresses(nick);
    }
}

int SearchAddressListOnChannel(const char *mask, WindowRecord *channel, int n, const char *property, char *out,
                               size_t size)
{
    return SearchAddressList(mask, channel ? IsChannelMember : nullptr, channel, n, property, out, size);
}
