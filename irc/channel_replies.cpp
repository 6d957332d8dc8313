// The names and topic replies of channels (see channel_replies.h). A names
// burst (one or more 353 lines, then 366) rebuilds the member list from
// scratch; the row colours of the members already listed are carried over
// by nick through the member list's remembered attributes, so a member that
// is still there keeps its colour and one that left leaves nothing behind.
#include "irc/channel_replies.h"

#include <cstdlib>
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/option_vectors.h"
#include "foundation/string_ids.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "foundation/text_utils.h"
#include "builtins/builtins_standins.h"
#include "dialogs/dialogs_standins.h"
#include "frame/colours.h"
#include "frame/frame_standins.h"
#include "frame/line_printer.h"
#include "frame/member_list.h"
#include "frame/window_list.h"
#include "irc/address_list.h"
#include "irc/channel_fields.h"
#include "irc/handler_support.h"
#include "irc/irc_standins.h"
#include "irc/join_part_handlers.h"
#include "irc/mode_topic_handlers.h"
#include "irc/numeric_replies.h"
#include "irc/prefix_tables.h"
#include "irc/reply_time_format.h"
#include "irc/server_dispatch.h"

namespace {

// Longest channel name a names reply may carry.
constexpr int kNamesChannelLimit = 90;
// The longest topic history kept (as the TOPIC handler keeps it).
constexpr int kTopicHistoryKept = 100;
// words2[1] of a remembered attribute that a names burst carried over, so
// that the end of the burst drops exactly those that found no member.
constexpr int kCarriedByBurst = 0x353;

int TopicBlock = 0;                          // 331 or a windowless 332 opened a topic block
char NamesChannel[kNamesChannelLimit + 1];   // the channel of the names burst in progress

void PrintFrom(ServerMessage *m, int first)
{
    m->firstPrintIndex = first;
    ShowNumericReply(m);
}

// A new names burst for the window: the members are emptied (list, hash,
// rows); the colour of each row that had one is remembered under its nick.
void StartNamesBurst(WindowRecord *r)
{
    StringListNode *carried = nullptr;
    int index = 0;
    for (StringListNode *n = r->memberList; n; n = n->next, index++) {
        int colour = 99;
        if (r->sideList) {
            LRESULT data = SendMessageA(r->sideList, LB_GETITEMDATA, index, 0);
            if (data != LB_ERR && data >= 0 && data <= 15) colour = (int)data;
        }
        int fixed = n->words2[kMemberColourFixedWord];
        if (colour == 99 && !fixed) continue;
        StringListNode *node = ListAddNode(carried, n->text, 0, 0);
        if (!node) break;
        node->words1[kRememberedColourWord] = colour;
        node->words2[0] = fixed;
        node->words2[1] = kCarriedByBurst;
    }
    StringListNode *waiting = r->rememberedMembers;
    r->rememberedMembers = nullptr;
    ClearChannelMembers(r);
    if (waiting && carried) r->rememberedMembers = ListSplice(waiting, nullptr, carried);
    else r->rememberedMembers = waiting ? waiting : carried;
}

// Drops the carried colours that no member of the finished burst took.
void EndNamesBurst(WindowRecord *r)
{
    StringListNode *n = r->rememberedMembers;
    while (n) {
        StringListNode *next = n->next;
        if (n->words2[1] == kCarriedByBurst) r->rememberedMembers = ListRemoveNode(r->rememberedMembers, n);
        n = next;
    }
}

// One name of a names reply: prefix symbols tried once each in rank order,
// then the nick, then an optional "!user@host".
void AddNamesMember(WindowRecord *r, char *name)
{
    int32_t bits = 1;
    for (const char *s = PrefixTables.symbols; *s; s++) {
        if (*name != *s) continue;
        char symbol[2] = {*s, 0};
        bits |= PrefixSymbolsToModeBits(symbol);
        name++;
    }
    char *address = std::strchr(name, '!');
    if (address) *address++ = 0;
    if (!name[0]) return;
    UpdateChannelMember(name, r, MEMBER_CHANGE, bits);
    if (address && std::strchr(address, '@')) {
        char work[kLineBuffer];
        StoreNickAddress(name, address, work, 0);
    }
}

int HandleNames(ServerMessage *m)
{
    int first = m->firstPrintIndex;
    const char *names = first > 0 ? ReplyWord(m, first) : nullptr;
    const char *channel = first > 0 ? ReplyWord(m, first - 1) : nullptr;
    if (m->lastIndex < 4 || !names || !channel || std::strlen(channel) > (size_t)kNamesChannelLimit ||
        !LockAllowsChannel(channel))
        return 1;
    TopicBlock = 0;
    ReplyTarget.separatorBefore = 1;
    if (WindowRecord *r = FindChannelWindow(channel)) {
        if (!NamesChannel[0] || !SameNick(NamesChannel, channel)) {
            CopyText(NamesChannel, channel);
            ChannelAddressState(r) = 0;
            StartNamesBurst(r);
        }
        char list[kLineBuffer];
        CopyText(list, names);
        for (char *p = list; *p;) {
            while (*p == ' ') p++;
            if (!*p) break;
            char *end = p;
            while (*end && *end != ' ') end++;
            char keep = *end;
            *end = 0;
            AddNamesMember(r, p);
            p = keep ? end + 1 : end;
        }
        UpdateChannelTitle(r);
    }
    PrintOptions.indent = (int)std::strlen(channel) + 1;
    PrintOptions.wrapWidth = 0;
    PrintFrom(m, 4);
    return 1;
}

int HandleEndOfNames(ServerMessage *m)
{
    const char *channel = ReplyWord(m, 3);
    if (m->lastIndex < 3 || !channel || !LockAllowsChannel(channel)) return 1;
    WindowRecord *r = NamesChannel[0] && SameNick(NamesChannel, channel) ? FindChannelWindow(channel) : nullptr;
    if (r) {
        ChannelAddressState(r) = 0;
        EndNamesBurst(r);
        if (r->sideList) SendMessageA(r->sideList, LB_SETCARETINDEX, 0, 0);
        UpdateChannelTitle(r);
    }
    if (TopicBlock) {
        TopicBlock = 0;
        ReplyTarget.separatorBefore = 1;
    }
    NamesChannel[0] = 0;
    ReplyTarget.separatorAfter = 1;
    PrintFrom(m, 3);
    return 1;
}

int HandleNoTopic(ServerMessage *m)
{
    if (WindowRecord *r = FindChannelWindow(ReplyWord(m, 3))) {
        r->topic[0] = 0;
        UpdateChannelTitle(r);
    }
    PrintOptions.wrapWidth = 0;
    ReplyTarget.separatorBefore = 1;
    TopicBlock = 1;
    PrintFrom(m, 3);
    return 1;
}

int HandleTopicReply(ServerMessage *m)
{
    const char *channel = ReplyWord(m, 3);
    const char *words = ReplyWord(m, 4);
    WindowRecord *r = channel && words ? FindChannelWindow(channel) : nullptr;
    if (!r) {
        PrintOptions.wrapWidth = 0;
        ReplyTarget.separatorBefore = 1;
        TopicBlock = 1;
        PrintFrom(m, 3);
        return 1;
    }
    char topic[kLineBuffer];
    CopyText(topic, words);
    if (OptionSetting(OPT_MESSAGE_HANDLER_OPTION) && topic[0]) ConvertAnsiColours(topic);
    topic[kChannelTopicKept] = 0;
    CopyText(r->topic, topic);
    UpdateChannelTitle(r);
    if (r->topic[0]) {
        ChannelTopicHistory(r) = ListPushFront(ChannelTopicHistory(r), (const char *)r->topic, 1, 0);
        while (ListCount(ChannelTopicHistory(r)) > kTopicHistoryKept)
            ChannelTopicHistory(r) = ListRemoveTail(ChannelTopicHistory(r));
    }
    int shown = FireNumericRawEvent(m);
    if (!IsWindowRecordAlive(r) || !shown) return 1;
    HWND target = ChannelEventWindow(r, CHANNEL_EVENT_TOPIC);
    if (!target) return 1;
    char text[kValueBuffer];
    if (r->topic[0]) {
        FormatTextById(text, MSG_TOPIC_IS, r->topic);
        StripControlCodes(text, -1);
    } else {
        FormatTextById(text, MSG_NO_TOPIC_IS_SET);
    }
    SetLinePrintOptions(0, 0, 0, 1, 0);
    PrintLine(target, text, GetSchemeColourIndex(kSchemeTopic));
    return 1;
}

int HandleTopicSetter(ServerMessage *m)
{
    const char *channel = ReplyWord(m, 3);
    const char *setter = ReplyWord(m, 4);
    const char *seconds = ReplyWord(m, 5);
    if (!channel || !setter || !seconds || seconds[0] < '0' || seconds[0] > '9') {
        TopicBlock = 0;
        return 0;
    }
    int shown = FireNumericRawEvent(m);
    char when[kValueBuffer];
    CopyText(when, FormatServerTime(seconds, 0));
    char text[kValueBuffer];
    if (WindowRecord *r = FindChannelWindow(channel)) {
        HWND target = IsWindowRecordAlive(r) ? ChannelEventWindow(r, CHANNEL_EVENT_TOPIC) : nullptr;
        if (target && shown) {
            FormatTextById(text, MSG_TOPIC_SET_BY, setter, when);
            SetLinePrintOptions(0, 0, 0, 1, 0);
            PrintLine(target, text, GetSchemeColourIndex(kSchemeTopic));
        }
    } else if (shown) {
        FormatTextById(text, MSG_CHANNEL_TOPIC_SET_BY, channel, setter, when);
        if (!TopicBlock) ReplyTarget.separatorBefore = 1;
        ReplyTarget.separatorAfter = 1;
        CopyText(ReplyOutputText, text);
        PrintReplyWords(m, -1);
    }
    TopicBlock = 0;
    return 1;
}

// 324: the key and limit from the mode string's arguments, the mode text
// and title; the answer to the client's own query at join is not shown.
int HandleChannelModes(ServerMessage *m)
{
    WindowRecord *r = FindChannelWindow(ReplyWord(m, 3));
    if (r) {
        if (const char *modes = ReplyWord(m, 4)) {
            int next = 5;
            for (const char *c = modes; *c; c++) {
                const char *value = ReplyWord(m, next);
                if (!value) break;
                if (*c == 'l') {
                    r->channelLimit = std::atoi(value);
                    next++;
                } else if (*c == 'k') {
                    if (std::strcmp(value, kKeyPlaceholder) == 0) r->channelKey[0] = 0;
                    else {
                        CopyText(r->channelKey, value);
                        r->channelKey[kChannelKeyKept] = 0;
                    }
                    next++;
                }
            }
            BuildChannelModeText(r, modes);
        }
        UpdateChannelTitle(r);
        if (ChannelSilentModeQueries(r) > 0) {
            ChannelSilentModeQueries(r)--;
            ChannelSilentCreationReplies(r)++;
            FireNumericRawEvent(m);
            return 1;
        }
    }
    ReplyTarget.separatorBefore = ReplyTarget.separatorAfter = 1;
    PrintFrom(m, 3);
    return 1;
}

// 329: the creation time, in the status window and the channel's log; the
// one that follows a silent 324 is not shown.
int HandleCreationTime(ServerMessage *m)
{
    int shown = FireNumericRawEvent(m);
    const char *channel = ReplyWord(m, 3);
    if (!channel) return 1;
    WindowRecord *r = FindChannelWindow(channel);
    if (r && ChannelSilentCreationReplies(r) > 0) {
        ChannelSilentCreationReplies(r)--;
        return 1;
    }
    const char *seconds = ReplyWord(m, 4);
    if (!seconds || std::atol(seconds) <= 0) return 1;
    char text[kValueBuffer];
    FormatTextById(text, MSG_CHANNEL_CREATED, channel, FormatServerTime(seconds, 1));
    if (r && IsWindowRecordAlive(r) && r->logPath[0]) WriteWindowLog(r, text, 0);
    if (shown) {
        PrintOptions.wrapWidth = 0;
        PrintOptions.indent = 0;
        AddWindowLine(StatusWindow, text, NormalColour);
    }
    return 1;
}

// 341: the invitation the user sent, in the status window.
int HandleInviting(ServerMessage *m)
{
    const char *nick = ReplyWord(m, 3);
    const char *channel = ReplyWord(m, 4);
    if (!nick || !channel) return 0;
    if (!FireNumericRawEvent(m)) return 1;
    char text[kValueBuffer];
    FormatTextById(text, MSG_INVITING, nick, channel);
    PrintLine(StatusWindow, text, NormalColour);
    return 1;
}

// 403: no such channel; a rejoin that waited for it fails.
int HandleNoSuchChannel(ServerMessage *m)
{
    if (const char *channel = ReplyWord(m, 3)) {
        StopPlaybackToTarget(channel);
        ApplyRejoinFailureRule(channel);
    }
    PrintOptions.wrapWidth = 0;
    ReplyTarget.separatorBefore = ReplyTarget.separatorAfter = 1;
    PrintFrom(m, 3);
    return 1;
}

// 404 and 410: a line could not be sent; shown in the window it was for.
int HandleCannotSend(ServerMessage *m)
{
    const char *target = ReplyWord(m, 3);
    if (target) {
        StopPlaybackToTarget(target);
        WindowRecord *r = FindChannelWindow(target);
        if (!r) r = FindQueryWindow(target);
        if (r && r->window) ReplyTarget.window = r->window;
    }
    PrintOptions.wrapWidth = 0;
    ReplyTarget.separatorBefore = ReplyTarget.separatorAfter = 1;
    PrintFrom(m, 3);
    return 1;
}

// The marker that makes a 477 a join refusal on other servers.
inline constexpr char kRegisteredMarker[] = "registered";

// 405, 471, 473-475, 477, 553, 556: the join was refused.
int HandleJoinRefused(ServerMessage *m)
{
    const char *channel = ReplyWord(m, 3);
    if (!channel) return 0;
    if (m->numeric == 477 && !(ServerTypeFlags & 0x001)) {
        char lower[kValueBuffer];
        CopyText(lower, channel);
        for (char *p = lower; *p; p++)
            if (*p >= 'A' && *p <= 'Z') *p = (char)(*p + 32);
        if (!std::strstr(lower, kRegisteredMarker)) return 0;
    }
    int failed = ApplyRejoinFailureRule(channel);
    if (!FireNumericRawEvent(m)) return 1;
    char text[kValueBuffer];
    FormatTextById(text, failed ? MSG_CANNOT_REJOIN : MSG_CANNOT_JOIN, channel);
    int reason = 0;
    switch (m->numeric) {
    case 405: reason = MSG_JOIN_UNAVAILABLE; break;
    case 471: reason = MSG_KNOCK_CHANNEL_FULL; break;
    case 473: reason = MSG_KNOCK_INVITE_ONLY; break;
    case 474: reason = MSG_KNOCK_BANNED; break;
    case 475: reason = MSG_KNOCK_NEEDS_KEY; break;
    case 477: reason = MSG_JOIN_NEEDS_REGISTERED_NICK; break;
    case 556: reason = MSG_KNOCK_REGISTERED_ONLY; break;
    default: break;
    }
    AppendText(text, " ");
    if (reason) {
        char part[kValueBuffer];
        FormatTextById(part, reason);
        AppendText(text, part);
    }
    PrintOptions.wrapWidth = 0;
    PrintLine(StatusWindow, text, NormalColour);
    return 1;
}

} // namespace

int ApplyRejoinFailureRule(const char *channel)
{
    if (!channel) return 0;
    TakePendingJoin(channel);
    WindowRecord *r = FindChannelWindow(channel);
    if (!r || (ChannelRejoinState(r) == 0 && !ChannelKeepFlag(r))) return 0;
    ChannelRejoinState(r) = 0;
    if (OptionSetting(OPT_KEEP_CHANNELS_ON_CONNECT)) {
        ChannelKeepFlag(r) = 1;
    } else {
        ChannelCloseWithoutPart(r) = 1;
        SendMessageA(r->window, WM_CLOSE, 0, 0);
    }
    return 1;
}

int HandleChannelReply(ServerMessage *m)
{
    if (!m) return 0;
    switch (m->numeric) {
    case 324: return HandleChannelModes(m);
    case 329: return HandleCreationTime(m);
    case 341: return HandleInviting(m);
    case 403: return HandleNoSuchChannel(m);
    case 404: case 410: return HandleCannotSend(m);
    case 405: case 471: case 473: case 474: case 475: case 477: case 553: case 556: return HandleJoinRefused(m);
    case 331: return HandleNoTopic(m);
    case 332: return HandleTopicReply(m);
    case 333: return HandleTopicSetter(m);
    case 353: return HandleNames(m);
    case 366: return HandleEndOfNames(m);
    default: return 0;
    }
}

void ResetChannelReplyState()
{
    TopicBlock = 0;
    NamesChannel[0] = 0;
}
