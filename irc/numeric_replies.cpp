// HandleNumericReply and the common display of numeric replies (see
// numeric_replies.h). Replies that only choose their framing are rows of one
// table; registration, the message of the day and nick refusals are in
// registration_replies.cpp; the reply families of the user, channel, notify,
// channel-list and links modules are handed to their modules, and a reply
// such a module does not take is shown by the default path, so no reply is
// ever dropped unseen.
#include "irc/numeric_replies.h"

#include <cstring>

#include "extensions/extensions_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/option_vectors.h"
#include "foundation/string_list.h"
#include "foundation/window_helpers.h"
#include "frame/colours.h"
#include "frame/frame_standins.h"
#include "irc/irc_standins.h"
#include "irc/registration_replies.h"
#include "irc/server_announcements.h"
#include "irc/server_connection.h"
#include "irc/server_dispatch.h"
#include "script/event_ids.h"
#include "script/script_standins.h"

char OwnUserModes[kOwnUserModesText] = "[+]";
int StatisticsBlockOpen = 0;
int InformationBlockOpen = 0;
int OwnAddressRequest = 0;
int HideMotdOption = 0;
int OpenNotifyWindowAtConnect = 0;
char ConnectUserMode[kConnectUserModeText] = "+i";

namespace {

// Framing of the replies that need nothing but the common display.
enum ReplyRuleFlag : unsigned {
    RULE_WRAP = 1,        // wrap at the window width
    RULE_SEP_BEFORE = 2,  // separator before (status window)
    RULE_SEP_AFTER = 4,   // separator after
    RULE_SEP_BOTH = 6,
    RULE_STATS_OPEN = 8,  // first reply of a STATS block: separator before, once
    RULE_STATS_CLOSE = 16,
    RULE_INFO_OPEN = 32,  // first reply of an INFO block: separator before, once
    RULE_INFO_CLOSE = 64,
};
// First word shown: a word index, or one of these.
enum ReplyRuleFrom : int {
    FROM_PARSER = -1,       // the parser's first-print index (the trailing parameter)
    FROM_3_WHEN_FOUR = -2,  // word 3 when words 0-3 exist, else the parser's index
};
struct ReplyRule {
    int low, high;  // the numbers the row covers
    unsigned flags; // ReplyRuleFlag
    int from;       // word index or ReplyRuleFrom
};
const ReplyRule kReplyRules[] = {
    {200, 206, RULE_WRAP, 3},                         // trace
    {208, 208, RULE_WRAP, 3},
    {211, 216, RULE_STATS_OPEN | RULE_WRAP, 3},       // statistics
    {218, 218, RULE_STATS_OPEN | RULE_WRAP, 3},
    {219, 219, RULE_STATS_CLOSE | RULE_SEP_AFTER, 4}, // end of statistics
    {241, 244, RULE_STATS_OPEN | RULE_WRAP, 3},
    {247, 247, RULE_STATS_OPEN | RULE_WRAP, 3},
    {249, 249, RULE_STATS_OPEN | RULE_WRAP, 3},
    {250, 250, RULE_WRAP | RULE_SEP_BOTH, FROM_PARSER},
    {251, 251, RULE_WRAP | RULE_SEP_BEFORE, FROM_PARSER}, // user counts
    {252, 254, RULE_WRAP, FROM_3_WHEN_FOUR},
    {255, 255, RULE_WRAP | RULE_SEP_AFTER, FROM_PARSER},
    {256, 256, RULE_SEP_BEFORE, FROM_PARSER},         // administrative texts
    {257, 258, 0, FROM_PARSER},
    {259, 259, RULE_SEP_AFTER, FROM_PARSER},
    {261, 261, RULE_WRAP, 3},
    {265, 265, RULE_WRAP | RULE_SEP_BEFORE, FROM_PARSER},
    {266, 266, RULE_WRAP | RULE_SEP_AFTER, FROM_PARSER},
    {343, 343, RULE_WRAP | RULE_SEP_BOTH, FROM_3_WHEN_FOUR},
    {351, 351, RULE_WRAP | RULE_SEP_BOTH, 3},         // version
    {371, 371, RULE_INFO_OPEN, FROM_PARSER},          // information
    {374, 374, RULE_INFO_CLOSE | RULE_SEP_AFTER, FROM_PARSER},
    {381, 381, RULE_SEP_BOTH, FROM_PARSER},
    {391, 391, RULE_SEP_BOTH, FROM_PARSER},
    {392, 392, RULE_SEP_BEFORE, FROM_PARSER},
    {394, 394, RULE_SEP_AFTER, FROM_PARSER},
    {402, 402, RULE_SEP_BOTH, FROM_PARSER},
    {412, 412, 0, FROM_PARSER},
    {421, 421, RULE_SEP_BOTH, 3},
    {431, 431, 0, FROM_PARSER},
    {440, 440, RULE_WRAP, FROM_PARSER},
    {443, 443, RULE_SEP_BOTH, 3},
    {464, 464, RULE_SEP_BOTH, FROM_PARSER},
    {523, 523, RULE_WRAP | RULE_SEP_BOTH, FROM_PARSER},
    {554, 555, RULE_SEP_BOTH, FROM_PARSER},
};

const ReplyRule *FindReplyRule(int number)
{
    for (const ReplyRule &rule : kReplyRules)
        if (number >= rule.low && number <= rule.high) return &rule;
    return nullptr;
}

int HasWordsUpTo3(const ServerMessage *m) { return m->lastIndex >= 3 && m->words[0] && m->words[1] && m->words[2] && m->words[3]; }

void ApplyReplyRule(ServerMessage *m, const ReplyRule &rule)
{
    if (rule.flags & RULE_STATS_OPEN) {
        if (!StatisticsBlockOpen) {
            StatisticsBlockOpen = 1;
            ReplyTarget.separatorBefore = 1;
        }
    }
    if (rule.flags & RULE_STATS_CLOSE) StatisticsBlockOpen = 0;
    if (rule.flags & RULE_INFO_OPEN) {
        if (!InformationBlockOpen) {
            InformationBlockOpen = 1;
            ReplyTarget.separatorBefore = 1;
        }
    }
    if (rule.flags & RULE_INFO_CLOSE) InformationBlockOpen = 0;
    if (rule.flags & RULE_WRAP) PrintOptions.wrapWidth = 0;
    if (rule.flags & RULE_SEP_BEFORE) ReplyTarget.separatorBefore = 1;
    if (rule.flags & RULE_SEP_AFTER) ReplyTarget.separatorAfter = 1;
    if (rule.from >= 0) m->firstPrintIndex = rule.from;
    else if (rule.from == FROM_3_WHEN_FOUR && HasWordsUpTo3(m)) m->firstPrintIndex = 3;
    ShowNumericReply(m);
}

// The modules that own a family of replies. Each takes a reply (1) or leaves
// it to the default path (0).
enum ReplyFamily { FAMILY_NONE, FAMILY_USER, FAMILY_CHANNEL, FAMILY_NOTIFY, FAMILY_CHANNEL_LIST, FAMILY_LINKS };

ReplyFamily FamilyOf(int n)
{
    switch (n) {
    case 301: case 302: case 352: case 369: case 401: case 406:
        return FAMILY_USER;
    case 303: case 512: case 901:
        return FAMILY_NOTIFY;
    case 263: case 334: case 811: case 812: case 816: case 817:
        return FAMILY_CHANNEL_LIST;
    case 324: case 328: case 329: case 341: case 353: case 380: case 410: case 477: case 482: case 485:
    case 553: case 556:
        return FAMILY_CHANNEL;
    case 364: case 365:
        return FAMILY_LINKS;
    default: break;
    }
    if ((n >= 305 && n <= 315) || (n >= 317 && n <= 320)) return FAMILY_USER;
    if (n >= 600 && n <= 608) return FAMILY_NOTIFY;
    if (n >= 321 && n <= 323) return FAMILY_CHANNEL_LIST;
    if ((n >= 331 && n <= 333) || (n >= 346 && n <= 349) || (n >= 366 && n <= 368) || (n >= 403 && n <= 405) ||
        (n >= 471 && n <= 475))
        return FAMILY_CHANNEL;
    return FAMILY_NONE;
}

int HandleFamilyReply(ReplyFamily family, ServerMessage *m)
{
    switch (family) {
    case FAMILY_USER: return HandleUserInfoReply(m);
    case FAMILY_CHANNEL: return HandleChannelReply(m);
    case FAMILY_NOTIFY: return HandleNotifyReply(m);
    case FAMILY_CHANNEL_LIST: return HandleChannelListReply(m);
    case FAMILY_LINKS: return HandleLinksReply(m);
    default: return 0;
    }
}

// 221: the own user modes, when the reply is about the own nick.
void HandleUserModeReply(ServerMessage *m)
{
    const char *nick = ReplyWord(m, 2);
    const char *modes = ReplyWord(m, 3);
    if (nick && modes && CompareListText(nick, CurrentNick) == 0) {
        FormatText(OwnUserModes, sizeof OwnUserModes, kOwnUserModesFormat, modes);
        UpdateStatusCaption(1);
    }
    ReplyTarget.separatorBefore = ReplyTarget.separatorAfter = 1;
    m->firstPrintIndex = 2;
    ShowNumericReply(m);
}

// 004, 005 and 800: the server-type and table module reads the reply and
// names the first word to show (-1: nothing shown).
void ShowFromWord(ServerMessage *m, int first)
{
    if (first < 0) return;
    m->firstPrintIndex = first;
    ShowNumericReply(m);
}

// 436: the raw event comes first, then the reply in the CTCP colour.
void HandleNickCollision(ServerMessage *m)
{
    if (!FireNumericRawEvent(m)) return;
    ReplyTarget.colour = CtcpColour;
    PrintOptions.wrapWidth = 0;
    ReplyTarget.separatorBefore = ReplyTarget.separatorAfter = 1;
    ReplyOutputText[0] = 0;
    PrintReplyWords(m, m->firstPrintIndex);
}

} // namespace

const char *ReplyWord(const ServerMessage *message, int index)
{
    if (!message || !message->words || index < 0 || index > message->lastIndex) return nullptr;
    return message->words[index];
}

int FireNumericRawEvent(ServerMessage *message)
{
    if (!OptionSetting(OPT_RAW_EVENTS_ON)) return 1;
    int wrapWidth = PrintOptions.wrapWidth, indent = PrintOptions.indent;
    ReplyTargetData target = ReplyTarget;
    char number[16];
    FormatText(number, sizeof number, "%03d", message ? (int)message->numeric : 0);
    if (!FireScriptEvent(message, number, EVENT_RAW_LINE, 0)) return 0;
    PrintOptions.wrapWidth = wrapWidth;
    PrintOptions.indent = indent;
    ReplyTarget = target;
    return 1;
}

int ShowNumericReply(ServerMessage *message)
{
    if (!FireNumericRawEvent(message)) return 0;
    ReplyOutputText[0] = 0;
    int first = message->firstPrintIndex;
    // An index past the reply's words shows nothing (and reads nothing).
    PrintReplyWords(message, first >= 0 && first <= message->lastIndex ? first : -1);
    return 1;
}

int ShowUnlistedReply(ServerMessage *message)
{
    if (HasWordsUpTo3(message)) message->firstPrintIndex = 3;
    return ShowNumericReply(message);
}

void HandleNumericReply(ServerMessage *message)
{
    if (!message || !message->words || message->numeric < 1) return;
    int n = message->numeric;
    switch (n) {
    case 1: HandleWelcomeReply(message); return;
    case 4: ShowFromWord(message, ApplyVersionReply(message)); return;
    case 5: {
        int first = ApplyAnnouncementReply(message);
        PrintOptions.wrapWidth = 0;
        ShowFromWord(message, first);
        return;
    }
    case 800: ShowFromWord(message, ApplyExtendedChatReply(message)); return;
    case 221: HandleUserModeReply(message); return;
    case 302:
        if (OwnAddressRequest) {
            HandleOwnAddressReply(message);
            return;
        }
        break;
    case 372: case 377: HandleMotdLine(message); return;
    case 375: HandleMotdStart(message); return;
    case 376: case 422: HandleMotdEnd(message); return;
    case 432: case 433: case 437: HandleNickRefused(message); return;
    case 436: HandleNickCollision(message); return;
    default: break;
    }
    if (const ReplyRule *rule = FindReplyRule(n)) {
        ApplyReplyRule(message, *rule);
        return;
    }
    ReplyFamily family = FamilyOf(n);
    if (family != FAMILY_NONE && HandleFamilyReply(family, message)) return;
    ShowUnlistedReply(message);
}

void StopPlaybackToTarget(const char *target)
{
    if (!target) return;
    char scratch[kValueBuffer];
    // Queued requests carry their target name as the node text.
    StringListNode *request = PlaybackQueue;
    while (request) {
        if (!request->text || CompareListText(request->text, target) != 0) {
            request = request->next;
            continue;
        }
        if (request == PlaybackQueue) {
            EndPlaybackRequest(0, scratch);
            if (PlaybackQueue != request) {
                request = PlaybackQueue; // the next request plays now: test it too
                continue;
            }
        }
        request->text[0] = 0; // stays queued, sends nothing
        request = request->next;
    }
}

void ResetNumericReplyState()
{
    StatisticsBlockOpen = 0;
    InformationBlockOpen = 0;
    OwnAddressRequest = 0;
    CopyText(OwnUserModes, kDefaultOwnUserModes);
}
