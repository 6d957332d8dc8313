// PRIVMSG, query windows and the single-message window (see
// message_handlers.h).
#include "irc/message_handlers.h"

#include <cstring>
#include <initializer_list>

#include "dialogs/dialogs_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/event_sounds.h"
#include "foundation/local_time.h"
#include "foundation/option_vectors.h"
#include "foundation/string_ids.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "frame/colours.h"
#include "frame/frame_standins.h"
#include "frame/line_printer.h"
#include "frame/member_list.h"
#include "frame/window_create.h"
#include "frame/window_list.h"
#include "irc/address_list.h"
#include "irc/handler_support.h"
#include "irc/irc_standins.h"
#include "irc/prefix_tables.h"
#include "irc/flood_control.h"
#include "irc/send_queue.h"
#include "irc/server_connection.h"
#include "irc/server_dispatch.h"
#include "media/media_standins.h"
#include "script/event_ids.h"
#include "script/script_standins.h"

// Routes each incoming PRIVMSG to a channel, an open query, the shared message window, the active
// channel, a new query or the status window. HandlePrivmsg cleans the text, resolves the target
// and applies the ignore checks, then prints channel and server-mask text itself and passes the
// rest to HandlePrivateMessage or HandleCtcpRequest. Display is bracketed by script events: phase
// 1 may suppress the default print, phase 0 follows it. Scripts can close windows, so records are
// rechecked after events. ReplyTarget and ReplyOutputText carry the destination and the opening of
// the line to the printer. MessageHistory limits repeated WHOIS requests from the message window.
StringListNode *MessageHistory = nullptr;

namespace {

constexpr int kSpeakChannel = 1, kSpeakPrivate = 3, kSpeakServerMask = 6;
// The access lock's flag for private conversations.
constexpr int kLockPrivate = 0x20;
// Seconds a WHOIS history entry lives.
constexpr int kHistorySeconds = 301;

const char *Sender(ServerMessage *m) { return m->words[0]; }

// Starts a message line in ReplyOutputText with a nick form.
void StartMessageLine(const char *form, const char *nick)
{
    FormatText(ReplyOutputText, sizeof ReplyOutputText, form, nick);
}

// Prints words 3 on after the nick form into window, as a message.
void PrintMessageWords(ServerMessage *m, HWND window, int colour)
{
    // The caller must already have put the line's opening into ReplyOutputText with
    // StartMessageLine, because only the message words are added from here.
    ReplyTarget.window = window;
    ReplyTarget.colour = colour;
    MessageContextFlag = 1;
    CopyText(HighlightSenderNick, Sender(m));
    PrintReplyWords(m, 3);
    // Both globals are reset after the print, so a later line that isn't a message doesn't inherit
    // the message context or the highlighted nick.
    MessageContextFlag = 0;
    HighlightSenderNick[0] = 0;
}

// The private-message print: the coloured nick and the text.
void PrintPrivateLine(ServerMessage *m, HWND window, const char *form, int colour)
{
    SetLinePrintOptions(2, 1, 1, 1, 1);
    StartMessageLine(form, FormatColouredNick(nullptr, 1, Sender(m)));
    PrintMessageWords(m, window, colour);
}

// The blank after ACTION is part of the match, so a bare ACTION between the two CTCP marks is not
// taken as an action and goes through the ordinary CTCP checks.
int IsActionText(const char *text) { return text[0] == 1 && std::strncmp(text + 1, "ACTION ", 7) == 0; }

void SendWhois(const char *nick)
{
    // The nick is placed in a raw protocol line, where a blank or line break would change the
    // command, so one that fails the test sends nothing.
    if (!IsProtocolWord(nick)) return;
    char line[kLineBuffer];
    FormatText(line, sizeof line, "WHOIS %s\n", nick);
    SendServerLine(line, 1);
}

int WhoisAllowed(ServerMessage *m)
{
    // The rate check is reached only when WHOIS on query and its limit are both on; with the limit
    // off, each request is allowed.
    return OptionSetting(OPT_WHOIS_ON_QUERY) &&
           (!OptionSetting(OPT_LIMIT_WHOIS_REQUESTS) || AllowAutoReply(m->userHost, 5));
}

// The extended dialect wraps some messages as "(#G...M...) text".
void UnwrapExtendedText(char *text)
{
    if (std::strncmp(text, "(#G", 3) != 0) return;
    char *close = std::strchr(text, ')');
    if (!close || close - text <= 10) return;
    // Seven characters are skipped after "(#G", so the M must stand at index 10, or at 11 when an
    // R precedes it. "(#G1234567M1) hello" becomes "hello"; a text that doesn't fit this shape, or
    // has nothing after the bracket, stays as it is.
    int at = text[10] == 'R' ? 11 : 10;
    if (text + at >= close || text[at] != 'M' || !close[1]) return;
    std::memmove(text, close + 2, std::strlen(close + 2) + 1);
}

} // namespace

void HandlePrivmsg(ServerMessage *m)
{
    char **w = m->words;
    if (!w[1] || !w[2] || !w[3]) return;
    // Cleared before the target is taken, so a leftover flag can't make an ordinary channel
    // message print in the targeted form.
    m->targetFlags = 0;
    const char *sender = Sender(m);
    NotifyUpdate(sender, nullptr, 0, 1, 0);
    if (FloodProbeEcho(m)) return;

    char text[kLineBuffer];
    CopyText(text, w[3]);
    if (ServerTypeFlags & kServerExtendedChat) UnwrapExtendedText(text);
    CleanIncomingText(m, text);
    // A message left empty by the cleaning is dropped before any text event, and the tests of
    // text[0] below can rely on a real character.
    if (!text[0]) return;
    // From here on the events, the printer and the CTCP handler see the cleaned text through word
    // 3. It points into this function's buffer, so it is valid only until the function returns.
    w[3] = text;

    const char *target = TakeMessageTarget(m);
    if (!target) return;

    char work[kLineBuffer];
    int isPrivate = !IsChannelName(target);
    WindowRecord *window = nullptr;
    int recent = 0;
    if (isPrivate) {
        if (m->userHost && IsOnCommonChannel(sender)) StoreNickAddress(sender, m->userHost, work, 0);
        window = FindQueryWindow(sender);
        // Private plain text and private actions count as recent conversation; other CTCP
        // requests, such as VERSION, don't. Channel messages leave the value at 0.
        recent = text[0] != 1 || IsActionText(text);
    } else {
        window = FindChannelWindow(target);
        if (window) {
            if (m->userHost && UpdateChannelMember(sender, window, 2, 0))
                StoreNickAddress(sender, m->userHost, work, 0);
            // The channel ignore check comes before plain text and CTCP part ways, so it covers
            // both. The private, dcc and ctcp checks come later, in their own branches.
            if (OptionSetting(OPT_IGNORE_ON) && IsSenderIgnored(m, "channel")) return;
            if (OptionSetting(OPT_ANSWER_SOUND_FILE_REQUESTS)) HandleSoundRequest(window->window, sender, text);
            // Handling the sound request may have closed the window. With the pointer cleared, the
            // message is treated like one for a channel that has no window.
            if (!IsWindowRecordAlive(window)) window = nullptr;
        }
    }
    if (window && window->type == WT_PRIVATE) UpdateQueryTitle(m, window, m->userHost, work, 0);
    ReplyTarget.window = window ? window->window : StatusWindow;

    if (text[0] != 1) {
        if (recent) RememberRecentNick(sender);
        // A target starting with $ is not a channel name but addresses a server mask, so it must
        // skip the private path and reach the status window branch.
        if (isPrivate && target[0] != '$') {
            // An open query window exempts its sender from the private ignore check; only messages
            // that would need a new place to appear are tested.
            if (OptionSetting(OPT_IGNORE_ON) && !window && IsSenderIgnored(m, "private")) return;
            // A handled sound request ends here only when no query is open. With an open query the
            // message is still shown there.
            if (OptionSetting(OPT_ANSWER_SOUND_FILE_REQUESTS) &&
                HandleSoundRequest(window ? window->window : nullptr, sender, text) && !window)
                return;
            // The lock drops the message before any text event fires, even when a query window is
            // already open.
            if (AccessLockFlags & kLockPrivate) return;
            HandlePrivateMessage(m, IsWindowRecordAlive(window) ? window : nullptr);
            return;
        }
        if (!isPrivate && window) {
            AgentAnnounceEvent(m, kSpeakChannel);
            // Phase 1 lets scripts suppress the default line by returning 0. They may also close
            // the window, hence the second test before anything is drawn.
            if (FireServerEvent(m, w[1], EVENT_TEXT, 1, window->window) && IsWindowRecordAlive(window)) {
                SetLinePrintOptions(2, 1, 1, 1, 1);
                int colour = NormalColour;
                const char *nick = FormatColouredNick(window, 1, sender);
                // The flags add the prefixes the message was aimed at: 2 gives "@", 4 gives "+",
                // and 6 gives "@+", followed by the channel in the closing part.
                if (m->targetFlags) {
                    StartMessageLine(kTargetedNickOpening, nick);
                    if (m->targetFlags & 2) AppendText(ReplyOutputText, "@");
                    if (m->targetFlags & 4) AppendText(ReplyOutputText, "+");
                    char closing[kLineBuffer];
                    FormatText(closing, sizeof closing, kTargetedNickClosing, target);
                    AppendText(ReplyOutputText, closing);
                    colour = NoticeColour;
                } else {
                    StartMessageLine(kMessageNickForm, nick);
                }
                PrintMessageWords(m, window->window, colour);
            }
            // Phase 0 fires whether or not the line was printed, and falls back to the status
            // window if the channel window has gone.
            FireServerEvent(m, w[1], EVENT_TEXT, 0, IsWindowRecordAlive(window) ? window->window : StatusWindow);
            return;
        }
        // Reached by $ targets and by channel targets without a window. "#chat" stops here, while
        // "#*.org" contains a dot and goes on as a server mask.
        if (!isPrivate && !std::strchr(target, '.')) return;
        // A message to a server mask ($mask, or #mask with a '.').
        AgentAnnounceEvent(m, kSpeakServerMask);
        if (FireServerEvent(m, w[1], EVENT_TEXT, 1, StatusWindow)) {
            SetLinePrintOptions(2, 1, 0, 1, 0);
            ReplyTarget.window = StatusWindow;
            ReplyTarget.colour = GetSchemeColourIndex(kSchemePrivate);
            ReplyTarget.separatorBefore = ReplyTarget.separatorAfter = 1;
            StartMessageLine(kServerMaskForm, sender);
            PrintReplyWords(m, 3);
        }
        FireServerEvent(m, w[1], EVENT_TEXT, 0, StatusWindow);
        return;
    }

    // A CTCP request.
    int ignoring = OptionSetting(OPT_IGNORE_ON);
    if (IsActionText(text)) {
        // As with plain text, a private action is checked against the ignore list only when no
        // query window is open.
        if (!window && ignoring && isPrivate && IsSenderIgnored(m, "private")) return;
        // An action for a channel without a window has nowhere to be shown and is dropped.
        if (!window && !isPrivate) return;
    } else if (std::strncmp(text + 1, "DCC ", 4) == 0) {
        if (ignoring && IsSenderIgnored(m, "dcc")) return;
    } else if (ignoring && IsSenderIgnored(m, "ctcp")) {
        return;
    }
    // Only private actions can still have the value set here, and they are remembered only after
    // passing the ignore check.
    if (recent) RememberRecentNick(sender);
    HandleCtcpRequest(m, window);
}

// Tries the destinations in a fixed order: the given query, the single message window, the active
// channel, then a new query window. The first that applies takes the message and returns. Pass
// null for query when the sender has no live query window.
void HandlePrivateMessage(ServerMessage *m, WindowRecord *query)
{
    const char *sender = Sender(m);
    const char *command = m->words[1];
    char work[kLineBuffer];

    if (query) {
        if (AgentSpeaksForWindow(query, 2)) AgentAnnounceEvent(m, kSpeakPrivate);
        if (FireServerEvent(m, command, EVENT_TEXT, 1, query->window) && IsWindowRecordAlive(query))
            PrintPrivateLine(m, query->window, kMessageNickForm, NormalColour);
        FireServerEvent(m, command, EVENT_TEXT, 0, IsWindowRecordAlive(query) ? query->window : StatusWindow);
        return;
    }

    if (OptionSetting(OPT_SINGLE_MESSAGE_WINDOW)) {
        NotifyEntry *entry = OptionSetting(OPT_SINGLE_MESSAGE_SKIP_NOTIFY) ? FindNotifyByNick(sender, m->userHost) : nullptr;
        // With the skip option on, a sender whose notify entry is online bypasses the shared
        // window and falls through to the active channel or a query of their own.
        if (!(entry && entry->online)) {
            // The event fires before the window is opened, so a script that suppresses the message
            // also keeps the window from appearing. Until the window exists, the status window
            // stands in for it.
            if (FireServerEvent(m, command, EVENT_TEXT, 1, MessageWindow ? MessageWindow : StatusWindow)) {
                OpenMessageWindow(m);
                // OpenMessageWindow reports its choice through ReplyTarget.window, which is the
                // status window if creation failed, so this is used instead of MessageWindow.
                HWND into = ReplyTarget.window;
                PrintPrivateLine(m, into, kMessageNickForm, NormalColour);
                if (AgentSpeaksForWindow(FindWindowRecord(into), 2)) AgentAnnounceEvent(m, kSpeakPrivate);
            }
            FireServerEvent(m, command, EVENT_TEXT, 0, MessageWindow ? MessageWindow : StatusWindow);
            return;
        }
    }

    WindowRecord *active = FindWindowRecord(ActiveChild);
    if (OptionSetting(OPT_CTCP_IN_ACTIVE_CHANNEL) && active && active->type == WT_CHANNEL) {
        if (AgentSpeaksForWindow(active, 1)) AgentAnnounceEvent(m, kSpeakPrivate);
        if (FireServerEvent(m, command, EVENT_TEXT, 1, active->window) && IsWindowRecordAlive(active))
            PrintPrivateLine(m, active->window, kPrivateInChannelForm, NoticeColour);
        FireServerEvent(m, command, EVENT_TEXT, 0, IsWindowRecordAlive(active) ? active->window : StatusWindow);
        return;
    }

    // A new query window.
    if (!FireServerEvent(m, command, EVENT_QUERY_OPEN, 1, nullptr)) return;
    // Looked up again because a script handling the open event may have created the query itself.
    WindowRecord *q = FindQueryWindow(sender);
    if (!q) q = FindWindowRecord(CreateTypedWindow(sender, WT_PRIVATE, WS_QUERY, 0));
    if (!q) return;
    ReplyTarget.window = q->window;
    UpdateQueryTitle(m, q, m->userHost, work, 1);
    char title[kValueBuffer];
    GetWindowTextA(q->window, title, sizeof title);
    // An @ in the title shows that the address is known; without one, or without a log file, no
    // header is written.
    if (std::strchr(title, '@') && q->logPath[0]) {
        char line[kValueBuffer];
        FormatTextById(line, MSG_QUERY_LOG_HEADER);
        AppendText(line, " ");
        AppendText(line, title);
        WriteWindowLog(q, line, 0);
    }
    if (WhoisAllowed(m)) {
        // The window is registered before the WHOIS goes out, so the link is in place when the
        // reply arrives.
        RememberReplyWindow(q->window, sender, work);
        SendWhois(sender);
    }
    PlayEventSound(OptionSetting(OPT_SOUND_PRIVATE), SOUND_PRIVATE);
    // Must run before the new message is printed, so the sender's earlier lines from the message
    // window come above it.
    MoveCollectedMessages(q);
    AgentAnnounceEvent(m, kSpeakPrivate);
    FireServerEvent(m, command, EVENT_QUERY_OPEN, 0, nullptr);
    if (!IsWindowRecordAlive(q)) return;
    if (FireServerEvent(m, command, EVENT_TEXT, 1, q->window) && IsWindowRecordAlive(q))
        PrintPrivateLine(m, q->window, kMessageNickForm, NormalColour);
    FireServerEvent(m, command, EVENT_TEXT, 0, IsWindowRecordAlive(q) ? q->window : StatusWindow);
}

// Sets ReplyTarget.window in every case: the existing window, a new one, or the status window if
// creation fails. Returns 1 when the message window has a record and 0 otherwise. A null m is
// accepted and skips the WHOIS step.
int OpenMessageWindow(ServerMessage *m)
{
    char work[kLineBuffer];
    if (!MessageWindow) {
        // A new window starts with an empty history, so senders already looked up for an earlier
        // window are asked about again.
        ListFree(MessageHistory);
        MessageHistory = nullptr;
        HWND window = CreateTypedWindow(kMessageWindowName, WT_PRIVATE, WS_MESSAGE_WINDOW, 0);
        if (!window) {
            ReplyTarget.window = StatusWindow;
            ReplyTarget.separatorBefore = ReplyTarget.separatorAfter = 1;
        } else {
            ReplyTarget.window = window;
            PlayEventSound(OptionSetting(OPT_SOUND_PRIVATE), SOUND_PRIVATE);
        }
    } else {
        ReplyTarget.window = MessageWindow;
    }

    if (m && m->words && m->words[0] && m->userHost && WhoisAllowed(m)) {
        const char *sender = Sender(m);
        int hit = 0;
        StringListNode *next;
        for (StringListNode *e = MessageHistory; e; e = next) {
            // The successor is read first because the current entry may be removed below.
            next = e->next;
            const char *bang = std::strchr(e->text, '!');
            if (!bang || !bang[1]) {
                MessageHistory = ListRemoveNode(MessageHistory, e);
                continue;
            }
            char nick[kLineBuffer];
            size_t nickLength = (size_t)(bang - e->text);
            // Copies just the part before the "!". For "bob!joe@host" the mark is at offset 3, so
            // a size of 4 leaves room for "bob" and its terminator.
            CopyText(nick, nickLength + 1 < sizeof nick ? nickLength + 1 : sizeof nick, e->text);
            if (!SameNick(nick, sender)) continue;
            if (CompareListText(bang + 1, m->userHost) == 0) {
                hit = 1;
                // A match restarts the entry's age, so a sender who keeps writing is not looked up
                // again. An entry with the same nick but another address is removed, and the new
                // address gets its own WHOIS.
                e->value = 0;
            } else {
                MessageHistory = ListRemoveNode(MessageHistory, e);
            }
        }
        if (!hit) {
            FormatText(work, sizeof work, "%s!%s", sender, m->userHost);
            MessageHistory = ListAdd(MessageHistory, (const char *)work, 0, 0);
            RememberReplyWindow(ReplyTarget.window, sender, work);
            SendWhois(sender);
        }
    }

    WindowRecord *r = FindWindowRecord(MessageWindow);
    if (!r) return 0;
    UpdateQueryTitle(m, r, nullptr, work, 0);
    return 1;
}

// Only private windows of the query and message-window subtypes are changed. The message window
// shows the latest sender, or its plain title if none is given. A query shows the given address,
// else a looked-up one, else just its name. A non-null buffer must hold kLineBuffer characters, as
// it receives the lookup result.
void UpdateQueryTitle(ServerMessage *m, WindowRecord *window, const char *address, char *buffer, int force)
{
    if (!IsWindowRecordAlive(window) || window->type != WT_PRIVATE || !window->window) return;
    char title[kValueBuffer];
    if (window->subtype == WS_MESSAGE_WINDOW) {
        if (m && m->words && m->words[0] && m->userHost)
            FormatText(title, sizeof title, kMessageWindowSenderTitle, m->words[0], m->userHost);
        else
            CopyText(title, kMessageWindowTitle);
        SetWindowTextA(window->window, title);
        return;
    }
    if (window->subtype != WS_QUERY) return;
    if (address && address[0]) {
        if (force && CompareListText(address, window->queryAddress) == 0) return;
        CopyText(window->queryAddress, address);
        FormatText(title, sizeof title, kQueryAddressTitle, window->name, window->queryAddress);
        SetWindowTextA(window->window, title);
        return;
    }
    char local[kLineBuffer];
    char *work = buffer ? buffer : local;
    const char *bang = LookupNickAddress(window->name, work) ? std::strchr(work, '!') : nullptr;
    // An empty user part is rejected: "bob!joe@host" stores "joe@host", while "bob!@host" counts
    // as no address and clears the stored one.
    if (bang && bang[1] && bang[1] != '@') {
        CopyText(window->queryAddress, bang + 1);
        FormatText(title, sizeof title, kQueryAddressTitle, window->name, window->queryAddress);
    } else {
        window->queryAddress[0] = 0;
        CopyText(title, window->name);
    }
    SetWindowTextA(window->window, title);
}

void AgeMessageHistory()
{
    StringListNode *next;
    for (StringListNode *e = MessageHistory; e; e = next) {
        next = e->next;
        // Each call adds one to the age before comparing, so an entry added or refreshed at 0 is
        // removed on the 301st call without a match.
        if (++e->value >= kHistorySeconds) MessageHistory = ListRemoveNode(MessageHistory, e);
    }
}

// ---- moving collected lines ----

namespace {

// The kinds of collected lines of one correspondent.
enum CollectedKind { COLLECTED_SENT = 0, COLLECTED_FROM = 1, COLLECTED_ACTION = 2 };

// Where one of the correspondent's forms starts in the line: at 0, or after
// a blank further on (the text before it is the line's time stamp).
// Returns the kind (-1 none); *formAt and *formLength tell where.
int FindCollectedForm(const char *line, const char *nick, size_t *formAt, size_t *formLength)
{
    // The order must match CollectedKind. Each form takes two slots, plain then coloured, so the
    // slot divided by two is the kind: slots 4 and 5 both give COLLECTED_ACTION.
    static const char *const kForms[3] = {kSentToNickForm, kMessageNickForm, kActionNickForm};
    char forms[6][kLineBuffer];
    for (int kind = 0; kind < 3; kind++) {
        FormatText(forms[kind * 2], sizeof forms[0], kForms[kind], nick);
        FormatText(forms[kind * 2 + 1], sizeof forms[0], kForms[kind], FormatColouredNick(nullptr, kind == 2 ? 2 : 0, nick));
    }
    for (int i = 0; i < 6; i++)
        if (std::strncmp(line, forms[i], std::strlen(forms[i])) == 0) {
            *formAt = 0;
            *formLength = std::strlen(forms[i]);
            return i / 2;
        }
    // Each blank is tried from the left, so the earliest place where any form matches wins, and
    // everything before it is taken as the stamp.
    for (const char *p = std::strchr(line, ' '); p; p = std::strchr(p + 1, ' '))
        for (int i = 0; i < 6; i++)
            if (std::strncmp(p + 1, forms[i], std::strlen(forms[i])) == 0) {
                *formAt = (size_t)(p + 1 - line);
                *formLength = std::strlen(forms[i]);
                return i / 2;
            }
    return -1;
}

// Forgets a removed line wherever the window still points at it.
void ForgetRemovedLine(WindowRecord *r, StringListNode *line)
{
    // The node is about to be freed, so a marker still pointing at it would be left dangling. This
    // must run before the removal.
    if (r->markerLine == line) r->markerLine = nullptr;
    if (r->markerJumpBack == line) r->markerJumpBack = nullptr;
}

} // namespace

// Takes the correspondent's lines out of the message window and rebuilds them in query, in their
// original order. Does nothing unless the option is on, the message window exists and query is a
// live query window.
void MoveCollectedMessages(WindowRecord *query)
{
    if (!OptionSetting(OPT_SINGLE_MESSAGE_OPTION) || !MessageWindow) return;
    if (!IsWindowRecordAlive(query) || query->type != WT_PRIVATE || query->subtype != WS_QUERY) return;
    WindowRecord *source = FindWindowRecord(MessageWindow);
    if (!source || source == query) return;
    int moved = 0;
    StringListNode *line = source->lineList;
    while (line) {
        // One logical line: the pieces that share a serial.
        StringListNode *first = line;
        int serial = first->words1[LINE_SERIAL];
        char text[kLineBuffer];
        CopyText(text, first->text);
        StringListNode *after = first->next;
        // A marker ends the logical line even when it carries the same serial, so it is neither
        // joined to the text nor removed with it.
        while (after && after->words1[LINE_SERIAL] == serial && WindowLineFlagOf(after) != LINE_MARKER) {
            int indent = after->words1[LINE_INDENT];
            const char *piece = after->text;
            // Removes at most the recorded indent of a continuation piece. With an indent of 2,
            // four leading blanks leave two, which belong to the message itself.
            for (int i = 0; i < indent && *piece == ' '; i++) piece++;
            AppendText(text, piece);
            after = after->next;
        }
        size_t formAt = 0, formLength = 0;
        int kind = WindowLineFlagOf(first) == LINE_MARKER ? -1 : FindCollectedForm(text, query->name, &formAt, &formLength);
        if (kind < 0) {
            line = after;
            continue;
        }
        char stamp[kLineBuffer];
        CopyText(stamp, formAt + 1 < sizeof stamp ? formAt + 1 : sizeof stamp, text);
        // Drops the blank between stamp and form. For "[12:30] " with the form at 8, index 7 is
        // cleared and "[12:30]" remains; the blank is added back when the line is rebuilt.
        if (formAt && stamp[formAt - 1] == ' ') stamp[formAt - 1] = 0;
        char rebuilt[kLineBuffer];
        rebuilt[0] = 0;
        int stamped = stamp[0] != 0;
        if (stamp[0]) {
            AppendText(rebuilt, stamp);
            AppendText(rebuilt, " ");
        } else {
            // A line collected without a stamp gets one if the query's own mode asks for it. The
            // time used is that of the move, not of the message's arrival.
            int mode = query->timeStampMode;
            if (mode == 1 || (mode == 2 && OptionSetting(OPT_TIME_STAMP_MODE2))) {
                char now[kLineBuffer];
                FormatTimeStamp(now);
                if (now[0]) {
                    AppendText(rebuilt, now);
                    AppendText(rebuilt, kTimeStampSeparator);
                    stamped = 1;
                }
            }
        }
        char form[kLineBuffer];
        // Lines the user sent were shown with the recipient's nick; in the query they are
        // rewritten with the user's own nick, so they read as one side of the conversation.
        if (kind == COLLECTED_SENT)
            FormatText(form, sizeof form, kMessageNickForm,
                       OptionSetting(OPT_FORMAT_OWN_NICK) ? FormatColouredNick(nullptr, 1, CurrentNick) : CurrentNick);
        else
            FormatText(form, sizeof form, kind == COLLECTED_ACTION ? kActionNickForm : kMessageNickForm,
                       FormatColouredNick(nullptr, 1, query->name));
        AppendText(rebuilt, form);
        AppendText(rebuilt, text + formAt + formLength);

        StringListNode *node = ListAddNode(query->lineList, rebuilt, 0, first->value);
        if (node) {
            // The rebuilt line becomes a single node that takes over the first piece's words,
            // including its serial, and its value.
            for (int i = 0; i < 5; i++) node->words1[i] = first->words1[i];
            WindowLineFlagOf(node) = stamped ? LINE_TIME_STAMPED : LINE_PLAIN;
            query->lineCount++;
            if (query->logPath[0]) WriteWindowLog(query, rebuilt, stamped);
        }
        // Removes the pieces up to, but not including, after, so that pointer stays valid as the
        // start of the next round.
        for (StringListNode *piece = first; piece != after;) {
            StringListNode *next = piece->next;
            ForgetRemovedLine(source, piece);
            source->lineList = ListRemoveNode(source->lineList, piece);
            piece = next;
        }
        moved = 1;
        line = after;
    }
    if (!moved) return;
    for (WindowRecord *r : {source, query}) {
        // The loop removes source lines without lowering their count, so both counts are taken
        // afresh before the scroll bars are set from them.
        r->lineCount = ListCount(r->lineList);
        UpdateWindowScrollBar(r, 0);
        InvalidateRect(r->window, nullptr, TRUE);
        UpdateWindow(r->window);
    }
}
