// JOIN, PART, KICK, QUIT, KILL, NICK and INVITE (see join_part_handlers.h).
// Every handler looks its channel window up again after each script event,
// since a handler's script may have closed it.
#include "irc/join_part_handlers.h"

#include <cstdlib>
#include <cstring>

#include "builtins/builtins_standins.h"
#include "chrome/chrome_standins.h"
#include "dialogs/dialogs_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/event_sounds.h"
#include "foundation/general_settings.h"
#include "foundation/option_vectors.h"
#include "foundation/string_ids.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "foundation/text_utils.h"
#include "foundation/window_helpers.h"
#include "frame/colours.h"
#include "frame/frame_standins.h"
#include "frame/frame_window.h"
#include "frame/line_printer.h"
#include "frame/member_list.h"
#include "frame/window_create.h"
#include "frame/window_list.h"
#include "irc/address_list.h"
#include "irc/channel_fields.h"
#include "irc/handler_support.h"
#include "irc/numeric_replies.h"
#include "irc/server_connection.h"
#include "irc/irc_standins.h"
#include "irc/message_handlers.h"
#include "irc/prefix_tables.h"
#include "irc/server_announcements.h"
#include "irc/server_dispatch.h"
#include "media/media_standins.h"
#include "script/event_ids.h"

// Turns server lines about people coming, going and changing nicks into member-list changes, nick
// addresses, window titles, printed lines, speech and script events. Except for KILL, a handler
// fires its script event with 1 before the default line, which a zero result suppresses, and with
// 0 after it. Leavers are marked first and removed after the second event, so scripts and the
// printing code still find them in the member list. JOIN queues delayed +o and +v actions in
// JoinModeActions, which the tick function works off and later lines about the same nick speed up.
// The channel flags set by an own KICK decide how a later own PART or JOIN treats the window.
char OwnJoinAddress[kOwnJoinAddressSize];
char LastInvitedChannel[100];
// Which configured nick is in use: 0 for Nick, 1 for AltNick. HandleNick writes an own nick change
// back into that slot.
int CurrentNickEntry = 0;
// Waiting +o and +v actions, owned here. A node's text is "channel nick", its value the ticks
// left, and words1[0] the JOIN_MODE kind.
StringListNode *JoinModeActions = nullptr;

namespace {

// Speech announcement kinds.
constexpr int kSpeakOwnJoin = 9, kSpeakRejoin = 10, kSpeakJoin = 11, kSpeakOwnPart = 12, kSpeakPart = 13,
              kSpeakOwnKick = 14, kSpeakKick = 15, kSpeakNick = 17, kSpeakInvite = 18, kSpeakQuit = 39;

// Longest channel name a window is made for.
constexpr size_t kLongestChannelName = 90;
// A part reason longer than this is cut to kPartReasonCut characters and
// the ellipsis.
constexpr size_t kPartReasonLimit = 69, kPartReasonCut = 67;
inline constexpr char kEllipsis[] = "...";

int AddressesShown() { return OptionSetting(OPT_SHOW_ADDRESS_IN_JOINS); }

// The reason text appended to kick, part and quit lines: " (reason)".
void AppendReason(char *text, size_t size, const char *reason)
{
    // An empty reason adds nothing, so a line never ends in " ()".
    if (!reason || !reason[0]) return;
    AppendText(text, size, " (");
    AppendText(text, size, reason);
    AppendText(text, size, ")");
}

// Prints one handler line at the window's width with a time stamp allowed.
void PrintEventLine(HWND window, char *text, int colour)
{
    // A null window or empty text means there is nothing to print; callers rely on this when a
    // script has closed the window.
    if (!window || !text || !text[0]) return;
    SetLinePrintOptions(0, 0, 0, 1, 0);
    PrintLine(window, text, colour);
}

// The line the client sends, formatted into a buffer of its own.
void SendFormatted(const char *format, const char *a, const char *b = nullptr)
{
    char line[kLineBuffer];
    if (b)
        FormatText(line, sizeof line, format, a, b);
    else
        FormatText(line, sizeof line, format, a);
    SendServerLine(line, 0);
}

// Asks for the channel's modes without showing the reply, unless the
// server keeps no modes for '+' channels.
void QueryChannelModes(WindowRecord *channel, const char *name)
{
    // IRC channels whose name starts with '+' have no modes, so on servers flagged as having them
    // the query would only bring an error.
    if ((ServerTypeFlags & kServerPlusChannels) && name[0] == '+') return;
    // Counted before the request goes out, so that the reply can be recognised as one that was not
    // asked for by the user.
    ChannelSilentModeQueries(channel)++;
    SendFormatted("MODE %s\n", name);
}

// Mode 2 of UpdateChannelMember only looks the nick up and returns its member bits, 0 when it is
// not on the channel. Modes 1 and 0 add and remove, and mode 3 marks a member without removing it.
int IsMember(const char *nick, WindowRecord *channel) { return UpdateChannelMember(nick, channel, 2, 0) != 0; }

// The nick's address for the texts: user@host when shown and known.
const char *ShownAddress(ServerMessage *m) { return AddressesShown() && m->userHost ? m->userHost : nullptr; }

// The entry's nick part (after the first blank), or null.
const char *ActionNick(const StringListNode *entry)
{
    // For the entry "#a bob" this finds the blank after "#a" and returns "bob", a pointer into the
    // node's own text that is valid only as long as the node.
    const char *blank = std::strchr(entry->text, ' ');
    return blank ? blank + 1 : nullptr;
}

// Both words go into the line as they are, so each must pass IsProtocolWord; otherwise nothing is
// sent. Any kind other than JOIN_MODE_VOICE gives operator status.
void SendJoinModeLine(const char *channel, const char *nick, int kind)
{
    if (!IsProtocolWord(channel) || !IsProtocolWord(nick)) return;
    SendFormatted(kind == JOIN_MODE_VOICE ? "MODE %s +v %s\n" : "MODE %s +o %s\n", channel, nick);
}

} // namespace

// ---- channel titles ----

void UpdateChannelTitle(WindowRecord *channel)
{
    // Callers pass records that a script or a WM_CLOSE may have removed in the meantime, so the
    // check for a live record has to come before any field is read.
    if (!IsWindowRecordAlive(channel) || channel->type != WT_CHANNEL || !channel->window) return;
    char title[kValueBuffer];
    FormatText(title, sizeof title, "%s [%d]", channel->name, ListCount(channel->memberList));
    // Mode text of up to three characters is left out: "+nt" does not show, while "+ntk" gives "#a
    // [5] +ntk".
    if (std::strlen(channel->channelModes) > 3) {
        AppendText(title, " ");
        AppendText(title, channel->channelModes);
    }
    // StripControlCodes changes its buffer in place, so it works on a copy and the stored topic
    // keeps its codes. The test for an empty topic comes after stripping, so a topic made only of
    // codes adds no ": ".
    char topic[sizeof channel->topic];
    CopyText(topic, channel->topic);
    StripControlCodes(topic, kStripAllCodes);
    if (topic[0]) {
        AppendText(title, ": ");
        AppendText(title, topic);
    }
    SetWindowTextA(channel->window, title);
}

// ---- delayed auto-op and auto-voice ----

void ScheduleJoinModeAction(int delay, const char *channel, const char *nick, int kind)
{
    if (!channel || !nick) return;
    int d = 0;
    // Spreads the actions out by a random -3 to +3 ticks. A delay of 7 gives 4 to 10; a delay of 1
    // could give -2 and is raised to 2; a delay of 14 could give 17, which is over 15 and becomes
    // 8. A delay below 1 leaves d at 0 and the mode is sent at once.
    if (delay >= 1) {
        int j = std::rand() & 3;
        if (std::rand() % 10 > 4) j = -j;
        d = delay + j;
        if (d < 2) d = 2;
        if (d > 15) d = 8;
    }
    if (d > 0) {
        char text[kLineBuffer];
        FormatText(text, sizeof text, "%s %s", channel, nick);
        bool failed = false;
        JoinModeActions = ListPushFront(JoinModeActions, (const char *)text, 0, d, &failed);
        // When the node could not be made, control falls through to the immediate send below, so
        // the action is early rather than lost.
        if (!failed) {
            JoinModeActions->words1[0] = kind;
            return;
        }
    }
    SendJoinModeLine(channel, nick, kind);
}

// Makes the waiting actions of a nick due, or all of them when nick is null. It only sets the
// count to 0 and leaves the sending to TickJoinModeActions, which then checks whether the nick is
// still on the channel. After a PART or KICK the action is thus dropped there instead of lingering
// for someone who left.
void ExpediteJoinModeActions(const char *nick)
{
    for (StringListNode *e = JoinModeActions; e; e = e->next) {
        const char *entryNick = ActionNick(e);
        if (!entryNick || (nick && SameNick(entryNick, nick))) e->value = 0;
    }
}

// Counts each waiting action down by one and carries out those that reach zero. An entry queued
// with 4 runs on the fourth call; one expedited to 0 drops to -1 and runs on the next call.
void TickJoinModeActions()
{
    StringListNode *next;
    for (StringListNode *e = JoinModeActions; e; e = next) {
        // Read before the body, because the node may be removed below.
        next = e->next;
        if (--e->value > 0) continue;
        // The channel, nick and kind are copied out of the node first, since ListRemoveNode takes
        // it off the list before they are used.
        char channel[kLineBuffer], nick[kLineBuffer];
        CopyText(channel, e->text);
        nick[0] = 0;
        if (char *blank = std::strchr(channel, ' ')) {
            *blank = 0;
            CopyText(nick, blank + 1);
        }
        int kind = e->words1[0];
        JoinModeActions = ListRemoveNode(JoinModeActions, e);
        WindowRecord *r = FindChannelWindow(channel);
        // Things may have changed during the delay: the window may be closed, or the own operator
        // status lost. The entry is already off the list, so such an action is dropped, not
        // retried.
        if (!r || !nick[0] || !MemberHasPrefixRank(CurrentNick, r, RANK_OPERATOR)) continue;
        if (kind == JOIN_MODE_VOICE) {
            // The value 1 is what a plain join is added with, so voice goes only to a member who
            // has gained no other status meanwhile.
            if (UpdateChannelMember(nick, r, 2, 0) == 1) SendJoinModeLine(r->name, nick, kind);
        } else if (IsMember(nick, r) && !MemberHasPrefixRank(nick, r, RANK_OPERATOR)) {
            SendJoinModeLine(r->name, nick, kind);
        }
    }
}

// Drops the queued actions and the last invitation; the pointer must be cleared after the free,
// since the tick and expedite functions walk the list from it.
void ResetJoinHandlerState()
{
    ListFree(JoinModeActions);
    JoinModeActions = nullptr;
    LastInvitedChannel[0] = 0;
}

// ---- INVITE ----

void HandleInvite(ServerMessage *m)
{
    char **w = m->words;
    // words[0] is the sender's nick, words[1] the command, words[2] the invited nick and words[3]
    // the channel; without a channel there is nothing to act on.
    if (!w[1] || !w[2] || !w[3]) return;
    // Done before the channel and ignore checks, so an ignored inviter still counts as online in
    // the notify list.
    NotifyUpdate(w[0], nullptr, 0, 1, 0);
    const char *channel = w[3];
    // Names of 91 or more characters are refused, the same limit of 90 that HandleJoin sets for
    // making a window. It also lets the name fit LastInvitedChannel.
    if (!IsChannelName(channel) || std::strlen(channel) >= 91) return;
    if (OptionSetting(OPT_IGNORE_ON) && IsSenderIgnored(m, "invite")) return;
    PlayEventSound(OptionSetting(OPT_SOUND_INVITE), SOUND_INVITE);
    AgentAnnounceEvent(m, kSpeakInvite);

    if (FireServerEvent(m, w[1], EVENT_INVITE, 1, StatusWindow)) {
        char text[kValueBuffer];
        if (ShownAddress(m))
            FormatTextById(text, MSG_INVITE_WITH_ADDRESS, w[0], m->userHost, channel);
        else
            FormatTextById(text, MSG_INVITE, w[0], channel);
        HWND target = StatusWindow;
        // The line moves to the active window only if that is a channel or a private window that
        // is not a file server; with any other active window it stays in the status window.
        if (OptionSetting(OPT_SHOW_INVITES_ACTIVE)) {
            WindowRecord *active = FindWindowRecord(ActiveChild);
            if (active && (active->type == WT_CHANNEL ||
                           (active->type == WT_PRIVATE && active->subtype != WS_FILE_SERVER)))
                target = active->window;
        }
        PrintEventLine(target, text, GetSchemeColourIndex(kSchemeInvite));
    }
    FireServerEvent(m, w[1], EVENT_INVITE, 0, StatusWindow);
    // Remembered even when a script suppressed the line, since it stands outside the test of the
    // event's result.
    CopyText(LastInvitedChannel, channel);

    if (OptionSetting(OPT_JOIN_ON_INVITE) && IsProtocolWord(channel)) {
        if (LockAllowsChannel(channel)) {
            // Registered before the JOIN is sent. If the channel already has a window,
            // OwnJoinExisting takes the entry back and then neither raises the window nor moves
            // the focus.
            AddPendingJoins(channel, 1);
            SendFormatted("JOIN %s\n", channel);
        } else {
            char text[kValueBuffer];
            FormatTextById(text, MSG_PENDING_JOIN_LOCKED);
            PrintLine(StatusWindow, text, Info2Colour);
        }
    }
}

// ---- JOIN ----

namespace {

// The own JOIN for a channel that has a window (a rejoin after a kick or
// after the connection was lost, or a repeated echo).
void OwnJoinExisting(ServerMessage *m, WindowRecord *r, const char *channel)
{
    char work[kLineBuffer];
    // Taken exactly once, at the start, because the result is needed twice: a join the client had
    // registered must neither activate the window nor steal the input focus below.
    int pending = TakePendingJoin(channel);
    // The ban list belongs to the earlier stay on the channel, so it is freed and its state set
    // back to 0.
    ListFree(r->banList);
    r->banList = nullptr;
    r->banListState = 0;
    if (r->sideList) {
        int rows = (int)SendMessageA(r->sideList, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < rows; i++) SendMessageA(r->sideList, LB_SETITEMDATA, i, 99);
    }
    int state = ChannelRejoinState(r);
    if (state != 3 && !pending) RestoreAndActivateWindow(r->window, 0);
    // Tells a real rejoin from a repeated echo. HandleKick sets state 1 or the keep flag, and
    // either leads in here, where the flags are cleared so that a second JOIN does not repeat the
    // work. A plain echo skips this block and only refreshes the window, nick colours and title.
    if ((state >= 1 && state <= 3) || ChannelKeepFlag(r)) {
        ChannelRejoinState(r) = 0;
        ChannelKeepFlag(r) = 0;
        ChannelLeftState(r) = 0;
        if (AppActiveWindow && ActiveChild == r->window && !pending && r->inputBox) SetFocus(r->inputBox);
        // Old addresses go before the own nick is added again with plain membership, so the
        // channel starts afresh; the mode query then asks for its current modes.
        ForgetChannelAddresses(r, work);
        UpdateChannelMember(CurrentNick, r, 1, 1);
        QueryChannelModes(r, channel);
        AgentAnnounceEvent(m, kSpeakRejoin);
        int shown = FireServerEvent(m, m->words[1], EVENT_JOIN, 1, r->window);
        if (shown && IsWindowRecordAlive(r)) {
            char text[kValueBuffer];
            FormatTextById(text, MSG_REJOINED_CHANNEL, channel);
            SetLinePrintOptions(0, 0, 0, 1, 0);
            AddWindowLine(r->window, text, GetSchemeColourIndex(kSchemeJoin));
        }
        FireServerEvent(m, m->words[1], EVENT_JOIN, 0, IsWindowRecordAlive(r) ? r->window : StatusWindow);
    }
    RecolourNickEverywhere(m->words[0]);
    UpdateChannelTitle(r);
}

// Closes a window the user is no longer on, or leaves it open with the
// keep-channel-windows option.
void CloseLeftChannel(WindowRecord *r)
{
    // The option keeps the window as it is. Otherwise SendMessageA runs the close before it
    // returns, so callers must not use the record's fields afterwards.
    if (OptionSetting(OPT_KEEP_CHANNEL_AFTER_PART)) return;
    SendMessageA(r->window, WM_CLOSE, 0, 0);
}

} // namespace

// Handles an own JOIN and someone else's in separate branches that both leave a text, a target
// window and the script's verdict for the common end. The own branch first weeds out channels that
// must not be kept, then hands an existing window to OwnJoinExisting or creates one. The other
// branch also decides on auto-op and auto-voice.
void HandleJoin(ServerMessage *m)
{
    char **w = m->words;
    if (!w[1] || !w[2]) return;
    // Some servers append code 7 and mode letters to the channel name. Cutting there turns "#a",
    // code 7, "o" into "#a"; it must come before the window lookup, which would otherwise miss the
    // channel.
    if (char *bell = std::strchr(w[2], 7)) *bell = 0;
    const char *nick = w[0];
    const char *channel = w[2];
    WindowRecord *r = FindChannelWindow(channel);
    NotifyUpdate(nick, nullptr, 0, 1, 0);
    ExpediteJoinModeActions(nick);
    char work[kLineBuffer];
    char text[kValueBuffer];
    text[0] = 0;
    HWND target = nullptr;
    int shown;

    if (IsOwnNick(nick)) {
        CopyText(OwnJoinAddress, m->userHost);
        // The server has already put the user on the channel, so refusing it means leaving: a
        // window in a rejoin or keep state is closed, otherwise a PART is sent.
        if (!IsChannelName(channel)) {
            if (r && ((ChannelRejoinState(r) >= 1 && ChannelRejoinState(r) <= 3) || ChannelKeepFlag(r)))
                CloseLeftChannel(r);
            else if (IsProtocolWord(channel))
                SendFormatted("PART %s\n", channel);
            return;
        }
        // The channel lock is checked here as well as on invitations, because a JOIN can also come
        // from other commands or from the server itself.
        if (!LockAllowsChannel(channel)) {
            if (!r) {
                if (IsProtocolWord(channel)) SendFormatted("PART %s\n", channel);
            } else {
                CloseLeftChannel(r);
            }
            FormatTextById(text, MSG_PENDING_JOIN_LOCKED);
            PrintLine(StatusWindow, text, Info2Colour);
            return;
        }
        if (r) {
            OwnJoinExisting(m, r, channel);
            return;
        }
        if (!IsProtocolWord(channel)) return; // no window for a name no line could carry
        // The server has let the user in, so a name too long for a window is left again with PART
        // instead of staying joined unseen.
        if (std::strlen(channel) > kLongestChannelName) {
            SendFormatted("PART %s\n", channel);
            return;
        }
        r = FindWindowRecord(CreateTypedWindow(channel, WT_CHANNEL, 0, 0));
        if (!r) return;
        ChannelAddressState(r) = 2;
        QueryChannelModes(r, channel);
        // The own nick becomes a member before the event fires, so a script that reads the member
        // list finds it there.
        UpdateChannelMember(nick, r, 1, 1);
        if (m->userHost) StoreNickAddress(nick, m->userHost, work, 0);
        AgentAnnounceEvent(m, kSpeakOwnJoin);
        shown = FireServerEvent(m, w[1], EVENT_JOIN, 1, r->window);
        FormatTextById(text, MSG_JOINED_CHANNEL, channel);
        // A script may have closed the new window. A null target then skips the printing, while
        // the second event still fires, on the status window.
        target = IsWindowRecordAlive(r) ? r->window : nullptr;
    } else {
        if (!r) return;
        UpdateChannelMember(nick, r, 1, 1);
        // Giving modes needs own operator status, and the lists match on nick!user@host, so
        // without an address nothing is scheduled.
        if (m->userHost && MemberHasPrefixRank(CurrentNick, r, RANK_OPERATOR)) {
            char address[kLineBuffer];
            FormatText(address, sizeof address, "%s!%s", nick, m->userHost);
            // With the delay option the action waits 4 to 10 ticks after the random shift; without
            // it the mode is sent during this call.
            int delay = OptionSetting(OPT_AUTO_OP_DELAY) ? 7 : 0;
            // Auto-op is tested first, so a nick on both lists gets only +o. If auto-op is off or
            // does not match, auto-voice has its turn.
            if (OptionSetting(OPT_AUTO_OP_ON) && AutoOpListMatch(address, channel))
                ScheduleJoinModeAction(delay, channel, nick, JOIN_MODE_OPERATOR);
            else if (OptionSetting(OPT_AUTO_VOICE_ON) && AutoVoiceListMatch(address, channel))
                ScheduleJoinModeAction(delay, channel, nick, JOIN_MODE_VOICE);
        }
        if (m->userHost) StoreNickAddress(nick, m->userHost, work, 0);
        int place = ChannelEventPlace(r, CHANNEL_EVENT_JOIN);
        if (place != SHOW_HIDDEN) AgentAnnounceEvent(m, kSpeakJoin);
        shown = FireServerEvent(m, w[1], EVENT_JOIN, 1, r->window);
        if (!IsWindowRecordAlive(r)) r = nullptr;
        target = r ? ChannelEventWindow(r, CHANNEL_EVENT_JOIN) : nullptr;
        const char *address = ShownAddress(m);
        // Short lines shown in the channel itself leave out the channel name, as the window
        // already tells it. Short lines shown elsewhere start with the channel.
        if (!OptionSetting(OPT_SHORT_JOIN_LINES)) {
            if (address)
                FormatTextById(text, MSG_SOMEONE_JOINED_WITH_ADDRESS, nick, address, channel);
            else
                FormatTextById(text, MSG_SOMEONE_JOINED, nick, channel);
        } else if (place == SHOW_IN_CHANNEL) {
            if (address)
                FormatTextById(text, MSG_JOIN_SHORT_WITH_ADDRESS, nick, address);
            else
                FormatTextById(text, MSG_JOIN_SHORT, nick);
        } else if (address) {
            FormatTextById(text, MSG_JOIN_STATUS_WITH_ADDRESS, channel, nick, address);
        } else {
            FormatTextById(text, MSG_JOIN_STATUS, channel, nick);
        }
    }
    if (shown && target) PrintEventLine(target, text, GetSchemeColourIndex(kSchemeJoin));
    FireServerEvent(m, w[1], EVENT_JOIN, 0, IsWindowRecordAlive(r) ? r->window : StatusWindow);
    RecolourNickEverywhere(nick);
    UpdateChannelTitle(r);
}

// ---- KICK ----

void HandleKick(ServerMessage *m)
{
    char **w = m->words;
    if (!w[1] || !w[2] || !w[3]) return;
    WindowRecord *r = FindChannelWindow(w[2]);
    // Kicks for channels without a window are ignored altogether, before the notify list or the
    // queued actions are touched.
    if (!r) return;
    const char *kicker = w[0], *channel = w[2], *victim = w[3];
    NotifyUpdate(kicker, nullptr, 0, 1, 0);
    ExpediteJoinModeActions(victim);
    char reason[kLineBuffer];
    CopyText(reason, w[4]);
    CleanIncomingText(m, reason);
    char work[kLineBuffer];
    char text[kValueBuffer];
    int kickColour = GetSchemeColourIndex(kSchemeKick);

    // An own kick ends in one of three ways: rejoin, close the window, or keep it open. Each way
    // fires the first event itself, and the status line, second event and member clean-up follow
    // for all three.
    if (IsOwnNick(victim)) {
        ForgetChannelAddresses(r, work);
        UpdateChannelMember(CurrentNick, r, 3, 2);
        // Marks everyone instead of removing them, so that the script events can still read who
        // was there; the loop after the second event empties the list.
        for (StringListNode *member = r->memberList; member; member = member->next)
            UpdateChannelMember(member->text, r, 3, 2);
        ChannelLeftState(r) = 2;
        AgentAnnounceEvent(m, kSpeakOwnKick);
        FormatTextById(text, MSG_KICKED_BY, kicker);
        AppendReason(text, sizeof text, reason);
        int shown;
        // Kicking oneself does not trigger a rejoin. The stored key is sent along when it is a
        // usable word, since a keyed channel would refuse a JOIN without it.
        if (OptionSetting(OPT_REJOIN_ON_KICK) && !IsOwnNick(kicker)) {
            if (IsProtocolWord(r->channelKey))
                SendFormatted("JOIN %s %s\n", channel, r->channelKey);
            else
                SendFormatted("JOIN %s\n", channel);
            shown = FireServerEvent(m, w[1], EVENT_KICK, 1, r->window);
            if (IsWindowRecordAlive(r)) {
                if (shown) {
                    PrintEventLine(r->window, text, kickColour);
                    char rejoining[kValueBuffer];
                    FormatTextById(rejoining, MSG_REJOINING_CHANNEL);
                    PrintEventLine(r->window, rejoining, InfoColour);
                }
                // Makes the coming own JOIN take the rejoin path of OwnJoinExisting. It is set
                // only while the window lives; without one, that JOIN makes a new window.
                ChannelRejoinState(r) = 1;
            }
        } else if (!OptionSetting(OPT_KEEP_CHANNEL_AFTER_PART)) {
            shown = FireServerEvent(m, w[1], EVENT_KICK, 1, r->window);
            if (IsWindowRecordAlive(r)) {
                if (shown) PrintEventLine(r->window, text, kickColour);
                // Must be set before WM_CLOSE, as SendMessageA runs the close at once and the user
                // is already off the channel.
                ChannelCloseWithoutPart(r) = 1;
                SendMessageA(r->window, WM_CLOSE, 0, 0);
            }
        } else {
            // Keeps the window open for reading; a later own JOIN finds the flag, treats it as a
            // rejoin and clears it.
            ChannelKeepFlag(r) = 1;
            shown = FireServerEvent(m, w[1], EVENT_KICK, 1, r->window);
            if (shown && IsWindowRecordAlive(r)) PrintEventLine(r->window, text, kickColour);
        }
        if (shown) {
            FormatTextById(text, MSG_KICKED_FROM_CHANNEL_BY, channel, kicker);
            AppendReason(text, sizeof text, reason);
            PrintEventLine(StatusWindow, text, kickColour);
        }
        FireServerEvent(m, w[1], EVENT_KICK, 0, IsWindowRecordAlive(r) ? r->window : StatusWindow);
        if (IsWindowRecordAlive(r)) {
            RemoveNickAddress(r, victim, work, 0);
            // Each round takes the head of the list. The name is copied first because removing the
            // member takes away the node that holds it.
            while (r->memberList) {
                char member[kLineBuffer];
                CopyText(member, r->memberList->text);
                if (!UpdateChannelMember(member, r, 0, 0)) { // never loop on a member that will not go
                    ClearChannelMembers(r);
                    break;
                }
            }
            UpdateChannelMember(CurrentNick, r, 0, 0);
            UpdateChannelTitle(r);
        }
        return;
    }

    UpdateChannelMember(victim, r, 3, 1);
    // Kicks back whoever kicked a protected nick. It needs own operator status, and leaves out
    // kicks made by the user and nicks that kicked themselves.
    if (OptionSetting(OPT_PROTECT_ON) && !IsOwnNick(kicker) && !SameNick(kicker, victim) &&
        MemberHasPrefixRank(CurrentNick, r, RANK_OPERATOR) && ProtectListMatch(victim, channel) &&
        IsProtocolWord(kicker))
        SendFormatted("KICK %s %s\n", channel, kicker);
    if (!SameNick(kicker, victim) && IsMember(kicker, r) && m->userHost) StoreNickAddress(kicker, m->userHost, work, 0);
    if (ChannelEventPlace(r, CHANNEL_EVENT_KICK) != SHOW_HIDDEN) AgentAnnounceEvent(m, kSpeakKick);
    ReplyTarget.window = r->window;
    int shown = FireServerEvent(m, w[1], EVENT_KICK, 1, r->window);
    if (IsWindowRecordAlive(r)) {
        HWND target = ChannelEventWindow(r, CHANNEL_EVENT_KICK);
        if (shown && target) {
            FormatTextById(text, MSG_SOMEONE_KICKED, victim, kicker);
            AppendReason(text, sizeof text, reason);
            PrintEventLine(target, text, kickColour);
        }
    }
    FireServerEvent(m, w[1], EVENT_KICK, 0, IsWindowRecordAlive(r) ? r->window : StatusWindow);
    // The victim was only marked above; the removal waits for both events, and the title after it
    // shows the lower member count.
    if (IsWindowRecordAlive(r)) UpdateChannelMember(victim, r, 0, 0);
    RemoveNickAddress(nullptr, victim, work, 0);
    UpdateChannelTitle(r);
}

// ---- KILL ----

void HandleKill(ServerMessage *m)
{
    char **w = m->words;
    if (!w[1] || !w[2]) return;
    const char *killer = w[0], *victim = w[2], *reason = w[3] ? w[3] : "";
    NotifyUpdate(victim, nullptr, 0, 0, 0);
    ExpediteJoinModeActions(victim);
    char text[kValueBuffer];
    if (IsOwnNick(victim)) {
        FormatTextById(text, MSG_OWN_USER_KILLED, killer, reason);
    } else {
        // Removal returns 0 where the victim was not a member, so titles are redone only for
        // channels whose count changed. An own kill leaves the member lists alone.
        for (WindowRecord *r = WindowList; r; r = r->next)
            if (r->type == WT_CHANNEL && UpdateChannelMember(victim, r, 0, 0)) UpdateChannelTitle(r);
        FormatTextById(text, MSG_SOMEONE_KILLED, victim, killer, reason);
    }
    PrintEventLine(StatusWindow, text, InfoColour);
    char work[kLineBuffer];
    RemoveNickAddress(nullptr, victim, work, 1);
    // Only an own kill whose sender has a user@host changes the connection's state; one without it
    // leaves AttemptCount and QuitSent as they were.
    if (m->userHost && IsOwnNick(victim)) {
        AttemptCount = 0;
        QuitSent = 1;
    }
}

// ---- NICK ----

void HandleNick(ServerMessage *m)
{
    char **w = m->words;
    if (!w[1] || !w[2]) return;
    char oldNick[kLineBuffer], newNick[kLineBuffer];
    CopyText(oldNick, w[0]);
    CopyText(newNick, w[2]);
    // Zero when SameNick takes both for one nick. The old nick is then not reported as gone, which
    // would wrongly mark the person offline.
    int differ = !SameNick(oldNick, newNick);
    if (differ) NotifyUpdate(oldNick, nullptr, 0, 0, 0);
    RenameRecentNick(oldNick, newNick);
    int own = IsOwnNick(oldNick);
    char work[kLineBuffer];

    // A query window already open for the new nick is preferred; otherwise the old nick's window
    // is renamed, so the conversation goes on in it.
    WindowRecord *query = differ ? FindQueryWindow(newNick) : nullptr;
    if (!query) query = FindQueryWindow(oldNick);
    if (query) {
        CopyText(query->name, newNick);
        UpdateQueryTitle(m, query, m->userHost, work, 0);
        if (OptionSetting(OPT_SWITCHBAR_SHOWN)) RedrawSwitchbarButton(query);
    }

    for (WindowRecord *r = WindowList; r; r = r->next) {
        if (r->type != WT_CHANNEL) continue;
        // A rename is a removal followed by an addition with the bits the removal returned, so an
        // operator stays one. The flag marks the pair as a rename for the member list and is
        // cleared for each channel.
        MemberRenameFlags |= kMemberRenaming;
        int bits = UpdateChannelMember(oldNick, r, 0, 0);
        if (bits) UpdateChannelMember(newNick, r, 1, bits);
        MemberRenameFlags = 0;
    }
    // Comes after the member lists are renamed, as the common-channel test looks for the new nick.
    if (IsOnCommonChannel(newNick)) StoreNickAddress(oldNick, newNick, work, 1);

    if (own) {
        AgentAnnounceEvent(m, kSpeakNick);
    } else {
        // Only the first common channel decides, and the break ends the search, so a nick on five
        // shared channels is announced at most once.
        for (WindowRecord *r = WindowList; r; r = r->next)
            if (r->type == WT_CHANNEL && IsMember(newNick, r)) {
                if (AgentSpeaksForWindow(r, 1) && ChannelEventPlace(r, CHANNEL_EVENT_NICK) == SHOW_IN_CHANNEL)
                    AgentAnnounceEvent(m, kSpeakNick);
                break;
            }
    }

    if (FireServerEvent(m, w[1], EVENT_NICK, 1, StatusWindow)) {
        char text[kValueBuffer];
        for (WindowRecord *r = WindowList; r; r = r->next) {
            if (r->type != WT_CHANNEL || !IsMember(newNick, r)) continue;
            // Own changes show in every channel the user is on; other people's only where the
            // channel's setting places them in its window.
            if (!own && ChannelEventPlace(r, CHANNEL_EVENT_NICK) != SHOW_IN_CHANNEL) continue;
            ReplyTarget.window = r->window;
            FormatTextById(text, MSG_NICK_CHANGE, oldNick, newNick);
            PrintEventLine(r->window, text, NickColour);
        }
        if (own) {
            FormatTextById(text, MSG_OWN_NICK_CHANGE, newNick);
            PrintEventLine(StatusWindow, text, NickColour);
        }
    }
    FireServerEvent(m, w[1], EVENT_NICK, 0, StatusWindow);

    // CurrentNick changes only here, after both events, so scripts run with the old nick; this is
    // why own was worked out at the top.
    if (own) {
        // A change that was asked for names its slot, 0 or 1. Otherwise the slot follows the nick:
        // with Nick "ann", AltNick "ann_" and slot 0, a change to "ann_" moves to slot 1, so "ann"
        // is not overwritten. A change to "bob" matches neither and replaces the nick in the
        // current slot.
        if (PendingNickChange == 0 || PendingNickChange == 1) {
            CurrentNickEntry = PendingNickChange;
            PendingNickChange = -1;
        } else if (CurrentNickEntry == 0 && SameNick(newNick, AltNick)) {
            CurrentNickEntry = 1;
        } else if (CurrentNickEntry == 1 && SameNick(newNick, Nick)) {
            CurrentNickEntry = 0;
        }
        CopyText(CurrentNickEntry == 1 ? AltNick : Nick, sizeof Nick, newNick);
        CopyText(CurrentNick, newNick);
        UpdateStatusCaption(1);
        SaveIdentitySettings(2);
    }
    NotifyUpdate(newNick, nullptr, 0, 1, 0);
    RecolourNickEverywhere(newNick);
}

// ---- PART ----

void HandlePart(ServerMessage *m)
{
    char **w = m->words;
    if (!w[1] || !w[2]) return;
    const char *nick = w[0], *channel = w[2];
    NotifyUpdate(nick, nullptr, 0, 1, 0);
    ExpediteJoinModeActions(nick);
    WindowRecord *r = FindChannelWindow(channel);
    if (!r) return;
    char work[kLineBuffer];

    if (!IsOwnNick(nick)) {
        UpdateChannelMember(nick, r, 3, 1);
        char reason[kLineBuffer];
        reason[0] = 0;
        // The reason may arrive as several words, which are joined with blanks: "so" and "long"
        // become "so long".
        for (int i = 3; w[i]; i++) {
            if (i > 3) AppendText(reason, " ");
            AppendText(reason, w[i]);
        }
        CleanIncomingText(m, reason);
        int place = ChannelEventPlace(r, CHANNEL_EVENT_PART);
        if (place != SHOW_HIDDEN) AgentAnnounceEvent(m, kSpeakPart);
        int shown = FireServerEvent(m, w[1], EVENT_PART, 1, r->window);
        if (IsWindowRecordAlive(r)) {
            HWND target = ChannelEventWindow(r, CHANNEL_EVENT_PART);
            if (shown && target) {
                char text[kValueBuffer];
                const char *address = ShownAddress(m);
                if (!OptionSetting(OPT_SHORT_JOIN_LINES)) {
                    if (address)
                        FormatTextById(text, MSG_SOMEONE_PARTED_WITH_ADDRESS, nick, address, channel);
                    else
                        FormatTextById(text, MSG_SOMEONE_PARTED, nick, channel);
                } else if (target == r->window) {
                    if (address)
                        FormatTextById(text, MSG_PART_SHORT_WITH_ADDRESS, nick, address);
                    else
                        FormatTextById(text, MSG_PART_SHORT, nick);
                } else if (address) {
                    FormatTextById(text, MSG_PART_STATUS_WITH_ADDRESS, channel, nick, address);
                } else {
                    FormatTextById(text, MSG_PART_STATUS, channel, nick);
                }
                // Shortens only the printed line, after the first event. A reason of 69 characters
                // stays whole; one of 100 is cut to 67 plus "...", 70 in all.
                if (std::strlen(reason) > kPartReasonLimit) {
                    reason[kPartReasonCut] = 0;
                    AppendText(reason, kEllipsis);
                }
                AppendReason(text, sizeof text, reason);
                PrintEventLine(target, text, GetSchemeColourIndex(kSchemePart));
            }
        }
        FireServerEvent(m, w[1], EVENT_PART, 0, IsWindowRecordAlive(r) ? r->window : StatusWindow);
        if (IsWindowRecordAlive(r)) UpdateChannelMember(nick, r, 0, 0);
        RemoveNickAddress(nullptr, nick, work, 0);
        UpdateChannelTitle(r);
        return;
    }

    // An own PART prints no line, and the event's result is not used.
    UpdateChannelMember(CurrentNick, r, 3, 2);
    ChannelLeftState(r) = 2;
    AgentAnnounceEvent(m, kSpeakOwnPart);
    FireServerEvent(m, w[1], EVENT_PART, 1, r->window);
    FireServerEvent(m, w[1], EVENT_PART, 0, IsWindowRecordAlive(r) ? r->window : StatusWindow);
    if (IsWindowRecordAlive(r)) {
        UpdateChannelMember(CurrentNick, r, 0, 0);
        RemoveNickAddress(r, nick, work, 0);
    }
    // A window that is already closing, waiting for a rejoin or being kept is not closed here; it
    // only loses its members. Any other window is closed, with the flag set first as for a kick.
    if (!IsWindowRecordAlive(r) || ChannelCloseWithoutPart(r) || ChannelRejoinState(r) || ChannelKeepFlag(r)) {
        if (IsWindowRecordAlive(r)) {
            ChannelAddressState(r) = 0;
            ClearChannelMembers(r);
        }
    } else {
        ChannelCloseWithoutPart(r) = 1;
        SendMessageA(r->window, WM_CLOSE, 0, 0);
    }
    UpdateChannelTitle(r);
}

// ---- QUIT ----

namespace {

// Where a quit shows for a channel window: *shown whether in the channel
// window, and the balance step towards a status-window line.
int QuitBalanceStep(const WindowRecord *r, int *shown)
{
    // The channel's own setting counts from 1 and uses 0 for "as the global setting", so entry 1
    // acts like global 0, entry 2 like global 1 and entry 3 like global 2. Other values show
    // nothing in the channel and step down.
    int entry = r->channelOptions[CHANNEL_EVENT_QUIT];
    int global = GlobalChannelOptions[CHANNEL_EVENT_QUIT];
    switch (entry) {
    case 0:
        switch (global) {
        case 0: *shown = 1; return -1;
        case 1: *shown = 0; return 1;
        case 2: *shown = 1; return 1;
        default: *shown = 0; return -1;
        }
    case 1: *shown = 1; return -1;
    case 2: *shown = 0; return 1;
    case 3: *shown = 1; return 1;
    default: *shown = 0; return -1;
    }
}

} // namespace

// Shows one quit across all shared channels and decides from their settings together whether the
// status window gets a line too. The nick stays in the member lists until the end, because each
// loop before that finds its channels through IsMember.
void HandleQuit(ServerMessage *m)
{
    char **w = m->words;
    if (!w[1]) return;
    const char *nick = w[0];
    NotifyUpdate(nick, nullptr, 0, 0, 0);
    ExpediteJoinModeActions(nick);
    ForgetRecentNick(nullptr, nick);
    char reason[kLineBuffer];
    CopyText(reason, w[2]);
    CleanIncomingText(m, reason);
    int onChannel = 0;
    for (WindowRecord *r = WindowList; r; r = r->next)
        if (r->type == WT_CHANNEL && IsMember(nick, r)) {
            UpdateChannelMember(nick, r, 3, 1);
            onChannel = 1;
        }
    // Stops at the first shared channel, so the quit is spoken at most once however many channels
    // are shared.
    for (WindowRecord *r = WindowList; r; r = r->next)
        if (r->type == WT_CHANNEL && IsMember(nick, r)) {
            int shown = 0;
            QuitBalanceStep(r, &shown);
            if (AgentSpeaksForWindow(r, 1) && shown) AgentAnnounceEvent(m, kSpeakQuit);
            break;
        }

    int quitColour = GetSchemeColourIndex(kSchemeQuit);
    char text[kValueBuffer];
    if (FireServerEvent(m, w[1], EVENT_QUIT, 1, StatusWindow)) {
        // Starting at 1, a single channel with setting 1 gives 0 and no status line, while setting
        // 3 gives 2 and a line in both places. Two channels with settings 1 and 2 give 1, so the
        // status window gets its line as well.
        int balance = 1;
        for (WindowRecord *r = WindowList; r; r = r->next) {
            if (r->type != WT_CHANNEL || !IsMember(nick, r)) continue;
            int shown = 0;
            balance += QuitBalanceStep(r, &shown);
            if (!shown) continue;
            ReplyTarget.window = r->window;
            const char *address = ShownAddress(m);
            if (!OptionSetting(OPT_SHORT_JOIN_LINES)) {
                if (address)
                    FormatTextById(text, MSG_QUIT_WITH_ADDRESS, nick, address);
                else
                    FormatTextById(text, MSG_QUIT, nick);
            } else {
                // The short form puts the address in brackets of its own, giving the nick, then
                // (user@host), then (reason).
                FormatTextById(text, MSG_QUIT_SHORT, nick);
                if (address) AppendReason(text, sizeof text, address);
            }
            AppendReason(text, sizeof text, reason);
            PrintEventLine(r->window, text, quitColour);
        }
        // A quit of someone on no shared channel has no other place to appear, so it goes to the
        // status window whatever the balance. This line gives the address whenever it is known,
        // without asking the address option.
        if (!onChannel || balance > 0) {
            if (m->userHost)
                FormatTextById(text, MSG_QUIT_WITH_ADDRESS, nick, m->userHost);
            else
                FormatTextById(text, MSG_QUIT, nick);
            AppendReason(text, sizeof text, reason);
            PrintEventLine(StatusWindow, text, quitColour);
        }
    }
    FireServerEvent(m, w[1], EVENT_QUIT, 0, StatusWindow);
    // The real removal, left until after the second event; a title is redone only where the nick
    // was a member.
    for (WindowRecord *r = WindowList; r; r = r->next)
        if (r->type == WT_CHANNEL && UpdateChannelMember(nick, r, 0, 0)) UpdateChannelTitle(r);
    char work[kLineBuffer];
    RemoveNickAddress(nullptr, nick, work, 1);
}
