// MODE, TOPIC, KNOCK and PROP (see mode_topic_handlers.h).
#include "irc/mode_topic_handlers.h"

#include <cstdlib>
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/option_vectors.h"
#include "foundation/string_ids.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "foundation/text_utils.h"
#include "foundation/window_helpers.h"
#include "frame/colours.h"
#include "frame/frame_standins.h"
#include "frame/line_printer.h"
#include "frame/member_list.h"
#include "frame/window_create.h"
#include "frame/window_list.h"
#include "irc/address_list.h"
#include "irc/channel_fields.h"
#include "irc/handler_support.h"
#include "irc/irc_standins.h"
#include "irc/join_part_handlers.h"
#include "irc/numeric_replies.h"
#include "irc/server_connection.h"
#include "irc/prefix_tables.h"
#include "irc/server_announcements.h"
#include "irc/server_dispatch.h"
#include "media/media_standins.h"
#include "script/event_ids.h"
#include "script/script_standins.h"

namespace {

// These codes go to AgentAnnounceEvent. The two mode codes are announced separately, so one MODE
// line can lead to both.
constexpr int kSpeakChannelModes = 34, kSpeakMemberModes = 36, kSpeakTopic = 40;
// The longest topic history kept.
constexpr int kTopicHistoryLimit = 100;
// The work text of a MODE line's channel letters.
constexpr int kModeWorkText = 384;

int IsAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
int LowerAscii(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Splits a trailing word that carries several mode words ("+ov a b") into
// words from index on, as far as the word array has room (three null
// entries always follow the last word).
void SplitModeWords(ServerMessage *m, int index)
{
    // With "+ov a b" in word 3 the result is "+ov" in word 3, "a" in 4, "b" in 5 and null in 6 to
    // 8. The text is cut in place, so the words keep pointing into the original buffer.
    char *p = m->words[index];
    int last = index;
    while (*p) {
        char *blank = std::strchr(p, ' ');
        if (!blank) break;
        *blank = 0;
        p = blank + 1;
        while (*p == ' ') p++;
        // Blanks at the end of the text must not produce an empty word, which would later count as
        // an argument.
        if (!*p) break;
        // The new word goes to last + 1 and its three null entries reach last + 4, so that index
        // must still lie inside the array. Otherwise splitting stops and the rest of the text is
        // dropped.
        if (last + 4 >= m->wordSlots) break;
        m->words[++last] = p;
    }
    // The index is only ever raised, as words after the split one may already have been counted.
    if (last > m->lastIndex) m->lastIndex = last;
    for (int i = last + 1; i <= last + 3 && i < m->wordSlots; i++) m->words[i] = nullptr;
}

// Adds a change for the scripts: argument, value the letter (negative for '-').
void AddModeChange(ServerMessage *m, const char *argument, int letter, int sign)
{
    // With the switch off the list stays empty, and HandleMode then also skips the member-mode
    // announcement, which depends on it.
    if (!EventScriptsSwitch) return;
    // The sign is folded into the value: "+o" is stored as 111 and "-o" as -111, both with the
    // nick as text.
    m->modeChanges = ListAdd(m->modeChanges, argument, 0, sign == '-' ? -letter : letter);
}

// Sends a line built from two words, and sends nothing at all unless both pass IsProtocolWord,
// because they come from received text and go into a command.
void SendTwoWordLine(const char *format, const char *a, const char *b)
{
    if (!IsProtocolWord(a) || !IsProtocolWord(b)) return;
    char line[kLineBuffer];
    FormatText(line, sizeof line, format, a, b);
    SendServerLine(line, 0);
}

// The walk over a channel MODE line's letters.
void ApplyChannelModes(ServerMessage *m, WindowRecord *r, char *work)
{
    // Letters and arguments are walked in parallel: word 3 holds the letters, and argument,
    // starting at word 4, moves on only for letters that take one. For "+ov-b a b mask" 'o' gets
    // "a", 'v' gets "b" and 'b' gets "mask". Any new kind of letter must advance it correctly, or
    // each later letter gets the wrong argument.
    char **w = m->words;
    const char *channel = r->name;
    const char *setter = w[0];
    int argument = 4;
    int sign = '+';
    int ownOperatorQueried = 0;
    for (const char *c = w[3]; *c; c++) {
        if (*c == '+' || *c == '-') {
            sign = *c;
            continue;
        }
        char letter[2] = {*c, 0};
        // A nonzero bit marks a member prefix letter, which needs a nick with either sign. When
        // the nick is missing the walk ends, since the letters after it could not be matched to
        // arguments.
        if (ModeLetterToModeBit(letter)) {
            const char *arg = w[argument];
            if (!arg) break;
            int32_t bit = ModeLetterToModeBit(letter);
            // Operation 2 only asks whether the nick is in the channel's member list; operation 1
            // then changes the prefix, with a negative bit taking it away. Nicks that are not
            // listed are left out of the script list too.
            if (UpdateChannelMember(arg, r, 2, 0)) {
                MemberRenameFlags |= kMemberRenaming;
                UpdateChannelMember(arg, r, 1, sign == '+' ? bit : -bit);
                MemberRenameFlags = 0;
                RecolourNickEverywhere(arg);
                AddModeChange(m, arg, (unsigned char)*c, sign);
            }
            // Asks for the channel's modes once the user gains operator status, but only when
            // something is unknown: a text of up to 3 characters is the bare "[+]", and a 'k'
            // without a stored key means the key was not visible. The flag limits this to one
            // query for each MODE line.
            if (sign == '+' && *c == 'o' && IsOwnNick(arg) && !ownOperatorQueried &&
                (std::strlen(r->channelModes) <= 3 || (!r->channelKey[0] && std::strchr(r->channelModes, 'k')))) {
                ownOperatorQueried = 1;
                // Counted before the query is sent, so the count is already in place when the
                // reply arrives.
                ChannelSilentModeQueries(r)++;
                char line[kLineBuffer];
                FormatText(line, sizeof line, "MODE %s\n", channel);
                SendServerLine(line, 0);
            }
            // The counter-measure needs all of these: somebody else took the status, not from
            // themselves, the user still ranks as operator here, and the nick that lost it matches
            // the protect list for this channel.
            if (sign == '-' && *c == 'o' && OptionSetting(OPT_PROTECT_ON) && !IsOwnNick(setter) &&
                !SameNick(setter, arg) && MemberHasPrefixRank(CurrentNick, r, RANK_OPERATOR) &&
                ProtectListMatch(arg, channel))
                SendTwoWordLine("MODE %s -o %s\n", channel, setter);
            // Advances even when the nick was not in the member list, because the letter has used
            // up its argument all the same.
            argument++;
        } else if (ChannelModeInGroup((unsigned char)*c, 0)) {
            // Letters of group 0 take an argument with either sign and are not part of the
            // channel's mode text. Only 'b' touches the ban cache, and removing a ban also drops a
            // pending timed unban for the same mask.
            const char *arg = w[argument];
            if (!arg) break;
            if (*c == 'b') {
                UpdateBanCache(r, setter, m->userHost ? m->userHost : "", arg, sign == '+');
                if (sign == '-') RemoveTimedUnban(channel, arg);
            }
            AddModeChange(m, arg, (unsigned char)*c, sign);
            argument++;
        } else {
            // Tells HandleMode to rebuild the mode text and the title; prefix and list changes
            // alone do not need that.
            m->channelModesChanged = 1;
            if (sign == '+') {
                // Repeated letters may be appended here, since BuildChannelModeText keeps only the
                // first of each.
                AppendText(work, kModeWorkText, letter);
                if (ChannelModeInGroup((unsigned char)*c, 1)) {
                    if (const char *arg = w[argument]) {
                        if (*c == 'k') {
                            // The placeholder empties the stored key while the 'k' stays in the
                            // letters, so the channel still shows as keyed.
                            if (std::strcmp(arg, kKeyPlaceholder) == 0)
                                r->channelKey[0] = 0;
                            else
                                CopyText(r->channelKey, kChannelKeyKept + 1, arg);
                        }
                        argument++;
                    }
                } else if (ChannelModeInGroup((unsigned char)*c, 2)) {
                    const char *arg = w[argument];
                    // A missing or non-numeric limit gives 0, and BuildChannelModeText then leaves
                    // out the 'l' as well.
                    if (*c == 'l') r->channelLimit = arg ? std::atoi(arg) : 0;
                    if (arg) argument++;
                }
            } else {
                // Removed letters are overwritten, not cut out: "[+nt]" with "-t" becomes "[+n*]",
                // and BuildChannelModeText skips the star along with the brackets.
                for (char *p = work; *p; p++)
                    if (*p == *c) *p = '*';
                // The key argument is used up only when there is one, so a bare "-k" works too.
                if (*c == 'k' && ChannelModeInGroup('k', 1)) {
                    r->channelKey[0] = 0;
                    if (w[argument]) argument++;
                }
            }
        }
    }
}

} // namespace

const char *BuildChannelModeText(WindowRecord *channel, const char *letters)
{
    if (!channel) return "";
    // Without duplicates, 'l' and 'k' at most 50 different letters can arrive, so the array cannot
    // fill up; the count check guards its end regardless.
    char sorted[64];
    int count = 0, hasLimit = 0, hasKey = 0;
    for (const char *p = letters ? letters : ""; *p && *p != ' '; p++) {
        int c = (unsigned char)*p;
        if (!IsAsciiLetter(c)) continue;
        if (c == 'l') {
            hasLimit = 1;
            continue;
        }
        if (c == 'k') {
            hasKey = 1;
            continue;
        }
        if (std::memchr(sorted, c, (size_t)count) || count >= (int)sizeof sorted - 1) continue;
        // Insertion in case-insensitive order, upper case first among equals.
        int at = count;
        // The letters "tSns" end up as "nSst": 'S' moves in front of 't', 'n' in front of both,
        // and 's' stops behind 'S'.
        while (at > 0 && (LowerAscii((unsigned char)sorted[at - 1]) > LowerAscii(c) ||
                          (LowerAscii((unsigned char)sorted[at - 1]) == LowerAscii(c) && sorted[at - 1] > c))) {
            sorted[at] = sorted[at - 1];
            at--;
        }
        sorted[at] = (char)c;
        count++;
    }
    sorted[count] = 0;
    if (!hasLimit || channel->channelLimit <= 0) {
        hasLimit = 0;
        channel->channelLimit = 0;
    }
    if (!hasKey) channel->channelKey[0] = 0;

    // Letters "tnkl" with limit 20 and key "abc" give "[+ntlk 20 abc]". The text is built locally
    // first, because letters may come from the record's own old text.
    char text[sizeof channel->channelModes];
    CopyText(text, kModeTextOpening);
    AppendText(text, sorted);
    if (hasLimit) AppendText(text, "l");
    if (hasKey) AppendText(text, "k");
    if (hasLimit) {
        char number[16];
        FormatText(number, sizeof number, " %d", channel->channelLimit);
        AppendText(text, number);
    }
    // Only the key itself is withheld; the 'k' remains. An unknown key therefore leaves a 'k' with
    // an empty field, the state ApplyChannelModes looks for before it queries the modes.
    if (hasKey && channel->channelKey[0] && !OptionSetting(OPT_HIDE_CHANNEL_KEYS)) {
        AppendText(text, " ");
        AppendText(text, channel->channelKey);
    }
    // The cut comes before the closing bracket is added, so the finished text has at most 96
    // characters.
    if (std::strlen(text) > 95) text[95] = 0;
    AppendText(text, kModeTextClosing);
    CopyText(channel->channelModes, text);
    return channel->channelModes;
}

int HaveOperatorUserMode()
{
    if (std::strchr(OwnUserModes, 'o')) return 1;
    // The letters can be searched for directly in the stored text, because its brackets and plus
    // sign are not letters.
    return (ServerTypeFlags & kServerOperatorMode) && (std::strchr(OwnUserModes, 'a') || std::strchr(OwnUserModes, 'A'));
}

// Updates the stored modes first, then fires the event, prints the line if the event allows it,
// and fires the event a second time. A script can therefore hide the line but not prevent the
// update. HandleProperty also calls this with a line it has rewritten as MODE.
void HandleMode(ServerMessage *m)
{
    char **w = m->words;
    if (!w[1] || !w[2]) return;
    const char *setter = w[0];
    const char *target = w[2];
    NotifyUpdate(setter, nullptr, 0, 1, 0);
    ReplyTarget.window = StatusWindow;
    // The change list belongs to a single line: it is emptied here and again at the end, after the
    // scripts have had both passes.
    ListFree(m->modeChanges);
    m->modeChanges = nullptr;
    m->channelModesChanged = 0;
    enum { KIND_NONE, KIND_CHANNEL, KIND_OWN } kind = KIND_NONE;
    WindowRecord *r = nullptr;
    char work[kLineBuffer];

    if (IsChannelName(target)) {
        r = FindChannelWindow(target);
        if (!r) return;
        // Needed when letters and arguments arrive together as one trailing word; with a word 4
        // present they are already separate.
        if (w[3] && !w[4]) SplitModeWords(m, 3);
        if (m->userHost && UpdateChannelMember(setter, r, 2, 0)) StoreNickAddress(setter, m->userHost, work, 0);
        char letters[kModeWorkText];
        letters[0] = 0;
        // A text of 3 characters or fewer is an empty "[+]". Otherwise everything from the first
        // blank is cut, as limit and key are held in their own fields and their characters would
        // be taken for mode letters.
        if (std::strlen(r->channelModes) > 3) {
            CopyText(letters, r->channelModes);
            if (char *blank = std::strchr(letters, ' ')) *blank = 0;
        }
        ReplyTarget.window = r->window;
        if (w[3]) ApplyChannelModes(m, r, letters);
        // Hiding mode events silences the announcements, while the member prefixes and the mode
        // text are still kept up to date.
        int hidden = ChannelEventPlace(r, CHANNEL_EVENT_MODE) == SHOW_HIDDEN;
        if (m->channelModesChanged) {
            // The title is refreshed after the text is built, so that it can show the new modes.
            BuildChannelModeText(r, letters);
            UpdateChannelTitle(r);
            if (!hidden) AgentAnnounceEvent(m, kSpeakChannelModes);
        }
        if (m->modeChanges && !hidden) AgentAnnounceEvent(m, kSpeakMemberModes);
        kind = KIND_CHANNEL;
    } else if (IsOwnNick(target) && w[3]) {
        const char *modes = w[3];
        if (*modes == ':') modes++;
        char copy[kLineBuffer];
        // Works on a copy: with "[+iw]" stored, "+o-w" turns it into "[+i*]o", and the rebuild
        // below makes "[+io]" of it.
        CopyText(copy, OwnUserModes);
        int sign = '+';
        for (const char *c = modes; *c; c++) {
            if (*c == '+' || *c == '-') {
                sign = *c;
            } else if (IsAsciiLetter((unsigned char)*c)) {
                if (sign == '+') {
                    char letter[2] = {*c, 0};
                    AppendText(copy, letter);
                } else {
                    for (char *p = copy; *p; p++)
                        if (*p == *c) *p = '*';
                }
            }
        }
        // Limits the letters to 90 characters; for a shorter text this writes beyond its end and
        // changes nothing.
        copy[90] = 0;
        char modesText[sizeof OwnUserModes];
        CopyText(modesText, kModeTextOpening);
        size_t opening = std::strlen(modesText);
        for (const char *p = copy; *p; p++) {
            // Drops brackets, stars and repeated letters. Unlike channel modes the letters stay in
            // order of first appearance.
            if (!IsAsciiLetter((unsigned char)*p) || std::strchr(modesText + opening, *p)) continue;
            char letter[2] = {*p, 0};
            // One place less than the buffer has, so the closing bracket still fits.
            AppendText(modesText, sizeof modesText - 1, letter);
        }
        AppendText(modesText, kModeTextClosing);
        CopyText(OwnUserModes, modesText);
        UpdateStatusCaption(1);
        kind = KIND_OWN;
    }

    int event = kind == KIND_OWN ? EVENT_OWN_USER_MODE : m->userHost ? EVENT_USER_MODE : EVENT_SERVER_MODE;
    HWND eventWindow = r ? r->window : StatusWindow;
    // A target that is neither a channel nor the user, or an own-nick line without letters, fires
    // no event and is simply printed in the status window.
    int shown = kind == KIND_NONE || FireServerEvent(m, w[1], event, 1, eventWindow);
    HWND targetWindow = StatusWindow;
    // The script run by the event may have closed the channel window, so the record is checked
    // before it is used. A null window skips the printing.
    if (kind == KIND_CHANNEL) targetWindow = IsWindowRecordAlive(r) ? ChannelEventWindow(r, CHANNEL_EVENT_MODE) : nullptr;
    if (shown && targetWindow) {
        // In the status window the channel has to be named, as the window itself does not tell
        // which one is meant.
        if (kind == KIND_CHANNEL && targetWindow == StatusWindow)
            FormatTextById(ReplyOutputText, MSG_MODE_CHANGE_ON_CHANNEL, setter, target);
        else
            FormatTextById(ReplyOutputText, MSG_MODE_CHANGE, setter);
        SetLinePrintOptions(0, 0, 0, 1, 0);
        ReplyTarget.window = targetWindow;
        ReplyTarget.colour = GetSchemeColourIndex(kSchemeMode);
        ReplyTarget.separatorBefore = ReplyTarget.separatorAfter = 1;
        AppendText(ReplyOutputText, " ");
        // The letters and arguments from word 3 on follow the text already placed in
        // ReplyOutputText.
        PrintReplyWords(m, 3);
    }
    if (kind != KIND_NONE) FireServerEvent(m, w[1], event, 0, IsWindowRecordAlive(r) ? r->window : StatusWindow);
    ListFree(m->modeChanges);
    m->modeChanges = nullptr;
}

// Stores the topic, title and history before the event fires, so a script can hide the printed
// line but not the change. A channel without a window is ignored.
void HandleTopic(ServerMessage *m)
{
    char **w = m->words;
    if (!w[1] || !w[2]) return;
    WindowRecord *r = FindChannelWindow(w[2]);
    if (!r) return;
    const char *setter = w[0];
    char work[kLineBuffer];
    if (m->userHost) StoreNickAddress(setter, m->userHost, work, 0);
    // Cleared first, so an empty topic counts as removed without a case of its own.
    r->topic[0] = 0;
    char topic[kLineBuffer];
    CopyText(topic, w[3]);
    if (OptionSetting(OPT_MESSAGE_HANDLER_OPTION) && topic[0]) ConvertAnsiColours(topic);
    if (topic[0]) {
        // Applied after the colour conversion, which can change the length, so the limit of 390
        // holds for what is really stored.
        topic[kChannelTopicKept] = 0;
        CopyText(r->topic, topic);
    }
    UpdateChannelTitle(r);
    if (r->topic[0]) {
        // New topics go to the front, so trimming at the tail drops the oldest ones. Removing a
        // topic adds no entry.
        ChannelTopicHistory(r) = ListPushFront(ChannelTopicHistory(r), (const char *)r->topic, 1, 0);
        while (ListCount(ChannelTopicHistory(r)) > kTopicHistoryLimit)
            ChannelTopicHistory(r) = ListRemoveTail(ChannelTopicHistory(r));
    }
    AgentAnnounceEvent(m, kSpeakTopic);
    int shown = FireServerEvent(m, w[1], EVENT_TOPIC, 1, r->window);
    HWND target = IsWindowRecordAlive(r) ? ChannelEventWindow(r, CHANNEL_EVENT_TOPIC) : nullptr;
    if (shown && target) {
        char text[kValueBuffer];
        if (r->topic[0])
            FormatTextById(text, MSG_TOPIC_CHANGED, setter, r->topic);
        else
            FormatTextById(text, MSG_TOPIC_REMOVED, setter);
        // Formatting codes survive only in topics set by the user; those of others are shown
        // plain.
        if (!IsOwnNick(setter)) StripControlCodes(text, -1);
        SetLinePrintOptions(0, 0, 0, 1, 0);
        PrintLine(target, text, GetSchemeColourIndex(kSchemeTopic));
    }
    FireServerEvent(m, w[1], EVENT_TOPIC, 0, IsWindowRecordAlive(r) ? r->window : StatusWindow);
}

// Prints the request in the channel's window. Without a window for the channel, or when the raw
// event stops the line, nothing is shown.
void HandleKnock(ServerMessage *m)
{
    char **w = m->words;
    if (!w[1] || !w[2]) return;
    WindowRecord *r = FindChannelWindow(w[2]);
    if (!r) return;
    int colour = GetSchemeColourIndex(kSchemeNotice);
    // The record is checked only after the event, since a script may have closed the window
    // meanwhile.
    if (!FireRawEvent(m) || !IsWindowRecordAlive(r)) return;
    char text[kValueBuffer];
    if (m->userHost)
        FormatText(text, sizeof text, kKnockAddressForm, w[0], m->userHost);
    else
        FormatText(text, sizeof text, kKnockForm, w[0]);
    static const struct {
        const char *number;
        int id;
    } kReasons[] = {{"471", MSG_KNOCK_CHANNEL_FULL},
                    {"473", MSG_KNOCK_INVITE_ONLY},
                    {"474", MSG_KNOCK_BANNED},
                    {"475", MSG_KNOCK_NEEDS_KEY},
                    {"556", MSG_KNOCK_REGISTERED_ONLY}};
    // The number tells why the user could not join: with "473" the invite-only text is appended.
    // An unlisted or missing number leaves the line without a reason.
    if (w[3])
        for (const auto &reason : kReasons)
            if (std::strcmp(w[3], reason.number) == 0) {
                char part[kValueBuffer];
                FormatTextById(part, reason.id);
                AppendText(text, " ");
                AppendText(text, part);
            }
    SetLinePrintOptions(0, 0, 0, 1, 0);
    PrintLine(r->window, text, colour);
}

// Turns two properties into ordinary lines by editing the words in place, so that HandleMode and
// HandleTopic do the work. A MEMBERKEY of "abc" becomes "MODE #chan +k abc", an empty one "-k".
void HandleProperty(ServerMessage *m)
{
    char **w = m->words;
    if (!w[1] || !w[2]) return;
    if (w[3] && CompareListText(w[3], "MEMBERKEY") == 0) {
        // The word array holds writable pointers, hence static arrays instead of literals.
        // HandleMode writes into word 3 only to split it at a blank, and these have none, so they
        // stay intact.
        static char modeWord[] = "MODE";
        static char setKey[] = "+k", clearKey[] = "-k";
        char *value = w[4];
        if (value) {
            if (*value == ':') value++;
            while (*value == ' ') value++;
        }
        w[1] = modeWord;
        w[3] = value && *value ? setKey : clearKey;
        w[4] = value;
        // Ends the word list behind the key, so that leftover words are not printed as mode
        // arguments.
        if (m->wordSlots > 6) w[5] = w[6] = nullptr;
        m->lastIndex = value ? 4 : 3;
        if (!value) w[4] = nullptr;
        HandleMode(m);
        return;
    }
    if (w[3] && CompareListText(w[3], "TOPIC") == 0) {
        static char topicWord[] = "TOPIC";
        w[1] = topicWord;
        // Removes the property name by moving the later words, with the closing null, one place
        // down; the topic text lands in word 3, where HandleTopic reads it. The loop stops one
        // short of the array's end because it reads i + 1.
        for (int i = 3; i < m->wordSlots - 1 && w[i]; i++) w[i] = w[i + 1];
        if (m->lastIndex > 3) m->lastIndex--;
        HandleTopic(m);
        return;
    }
    if (!OptionSetting(OPT_RAW_EVENTS_ON)) return;
    if (!FireRawEvent(m)) return;
    // Emptied because PrintReplyWords continues whatever text is already there.
    ReplyOutputText[0] = 0;
    PrintReplyWords(m, 0);
}
