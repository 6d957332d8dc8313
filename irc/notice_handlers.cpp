// NOTICE, CTCP replies, WALLOPS, PING, PONG, ERROR, EVENT and WHISPER (see
// notice_handlers.h).
#include "irc/notice_handlers.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "dialogs/dialogs_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/event_sounds.h"
#include "foundation/option_vectors.h"
#include "foundation/string_ids.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "foundation/text_search.h"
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
#include "irc/reply_time_format.h"
#include "irc/flood_control.h"
#include "irc/send_queue.h"
#include "irc/server_connection.h"
#include "irc/server_dispatch.h"
#include "media/media_standins.h"
#include "script/event_ids.h"
#include "script/script_standins.h"

namespace {

// These codes go to AgentAnnounceEvent and depend on whether a channel, a user or a server is
// involved.
constexpr int kSpeakChannelNotice = 5, kSpeakUserNotice = 6, kSpeakServerNotice = 7;

int LowerAscii(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// 1 when text begins with start, without regard to ASCII case.
int StartsNoCase(const char *text, const char *start)
{
    // A missing word counts as no match. A text shorter than start fails at its terminator, so
    // nothing beyond it is read.
    if (!text) return 0;
    for (; *start; start++, text++)
        if (LowerAscii((unsigned char)*text) != LowerAscii((unsigned char)*start)) return 0;
    return 1;
}

// The words from first on joined by blanks, appended to out.
void AppendWords(ServerMessage *m, int first, char *out, size_t size)
{
    // Stops at the first null word or at the end of the array. No blank is put before the first
    // word, so the caller's opening must bring its own.
    for (int i = first; i < m->wordSlots && m->words[i]; i++) {
        if (i > first) AppendText(out, size, " ");
        AppendText(out, size, m->words[i]);
    }
}

// Prints a notice line (message print options, in the message context).
void PrintNoticeLine(HWND window, const char *text, const char *sender, int beep)
{
    // Callers may pass a window that does not exist; the line is then dropped.
    if (!window) return;
    // Prints from a copy, so the caller can send the same line to several windows unchanged.
    char copy[kValueBuffer];
    CopyText(copy, text);
    SetLinePrintOptions(2, beep, 0, 1, 1);
    // The flag and the sender's nick are shared state for the printer. They are set only around
    // this one call and cleared afterwards, so that later lines are not treated as messages of
    // this sender.
    MessageContextFlag = 1;
    CopyText(HighlightSenderNick, sender);
    PrintLine(window, copy, NoticeColour);
    MessageContextFlag = 0;
    HighlightSenderNick[0] = 0;
}

int IsTextWindow(const WindowRecord *r, bool withStatus)
{
    return r && (r->type == WT_CHANNEL || r->type == WT_PRIVATE || (withStatus && r->type == WT_STATUS));
}

// The beep mode of a notice line: the notice sound plays by its mode, other
// modes give the line's beep mode.
int NoticeSound()
{
    // Zero means the sound has been played and the line must not beep as well. HandleNotice calls
    // this once and passes the result to each window, so a notice shown in several places plays
    // its sound once.
    int mode = OptionSetting(OPT_SOUND_NOTICE);
    return PlayEventSound(mode, SOUND_NOTICE) ? 0 : mode;
}

} // namespace

// Cleans the text, then takes one of two paths. Notices to the user go to the active window, the
// channels shared with the sender or the status window; channel notices go to the channel's
// window. CTCP replies leave for HandleCtcpReply after the ignore check. Each path that fires the
// first event pass also fires the second, even when a script hides the line.
void HandleNotice(ServerMessage *m)
{
    char **w = m->words;
    if (!w[1] || !w[2]) return;
    // Reset so that the bits tested for '@' and '+' further down belong to this message alone.
    m->targetFlags = 0;
    const char *sender = w[0];
    NotifyUpdate(sender, nullptr, 0, 1, 0);
    char work[kLineBuffer];
    if (m->userHost && IsOnCommonChannel(sender)) StoreNickAddress(sender, m->userHost, work, 0);
    // A notice without a target has its text in word 2. The text moves to word 3 and the user's
    // nick takes its place, so the code below sees the usual layout.
    if (!w[3]) {
        w[3] = w[2];
        w[2] = CurrentNick;
        if (m->wordSlots > 5) w[4] = w[5] = nullptr;
    }
    if (!w[2] || !w[3] || FloodProbeEcho(m)) return;
    char text[kLineBuffer];
    CopyText(text, w[3]);
    CleanIncomingText(m, text);
    if (!text[0]) return;
    // From here on scripts, HandleCtcpReply and AppendWords read the cleaned text. It lives in
    // this function's buffer, so the word is valid only until the function returns.
    w[3] = text;
    const char *target = TakeMessageTarget(m);
    if (!target) return;
    int ignoring = OptionSetting(OPT_IGNORE_ON);
    char line[kValueBuffer];
    WindowRecord *active = FindWindowRecord(ActiveChild);

    if (!IsChannelName(target)) {
        if (ignoring && IsSenderIgnored(m, "notice")) return;
        // Character 1 at the start marks a CTCP reply. The ignore list has been asked already, so
        // ignored senders get no reply shown either.
        if (text[0] == 1) {
            HandleCtcpReply(m);
            return;
        }
        FormatText(line, sizeof line, kNoticeNickForm, sender);
        AppendWords(m, 3, line, sizeof line);
        // Announcements of DCC offers go only to the status window, with the sound of the offer's
        // kind: file, chat or plain notice.
        if (m->userHost && StartsNoCase(text, "DCC ")) {
            if (FireServerEvent(m, w[1], EVENT_USER_NOTICE, 1, StatusWindow)) {
                if (StartsNoCase(text, "DCC SEND "))
                    PlayEventSound(OptionSetting(OPT_SOUND_FILE_OFFER), SOUND_FILE_OFFER);
                else if (StartsNoCase(text, "DCC CHAT "))
                    PlayEventSound(OptionSetting(OPT_SOUND_PRIVATE), SOUND_PRIVATE);
                else
                    PlayEventSound(OptionSetting(OPT_SOUND_NOTICE), SOUND_NOTICE);
                PrintNoticeLine(StatusWindow, line, sender, 1);
            }
            FireServerEvent(m, w[1], EVENT_USER_NOTICE, 0, StatusWindow);
            return;
        }
        // Without a user and host the sender is a server, which decides the announcement, the
        // event and the window.
        int fromServer = !m->userHost;
        AgentAnnounceEvent(m, fromServer ? kSpeakServerNotice : kSpeakUserNotice);
        int event = fromServer ? EVENT_SERVER_NOTICE : EVENT_USER_NOTICE;
        if (!FireServerEvent(m, w[1], event, 1, StatusWindow)) {
            FireServerEvent(m, w[1], event, 0, StatusWindow);
            return;
        }
        int beep = NoticeSound();
        HWND printed = nullptr;
        // Looked up again because the script may have closed or switched the active window since
        // the first lookup.
        active = FindWindowRecord(ActiveChild);
        if (OptionSetting(OPT_NOTICE_IN_ACTIVE) && IsTextWindow(active, true)) {
            PrintNoticeLine(active->window, line, sender, beep);
            // Remembers where the line has been shown, so the steps below do not print it there
            // twice.
            printed = active->window;
        }
        if (fromServer) {
            if (printed != StatusWindow) PrintNoticeLine(StatusWindow, line, sender, beep);
            FireServerEvent(m, w[1], event, 0, StatusWindow);
            return;
        }
        active = FindWindowRecord(ActiveChild);
        // If the sender is in the active channel, the notice appears there and in no other
        // channel.
        if (active && active->type == WT_CHANNEL && UpdateChannelMember(sender, active, 2, 0)) {
            if (printed != active->window) {
                char copy[kValueBuffer];
                CopyText(copy, line);
                SetLinePrintOptions(2, beep, 0, 1, 1);
                MessageContextFlag = 1;
                CopyText(HighlightSenderNick, sender);
                // Same print options and message context as in PrintNoticeLine, but the line is
                // added with AddWindowLine.
                AddWindowLine(active->window, copy, NoticeColour);
                MessageContextFlag = 0;
                HighlightSenderNick[0] = 0;
            }
        } else {
            // Set for any common channel, even one where the line is already shown, so the status
            // window is used only when there is none. With a query active, the active-window
            // option on and the sender in #a and #b, the line appears in the query, #a and #b.
            int shared = 0;
            for (WindowRecord *r = WindowList; r; r = r->next) {
                if (r->type != WT_CHANNEL || !UpdateChannelMember(sender, r, 2, 0)) continue;
                shared = 1;
                if (r->window != printed) PrintNoticeLine(r->window, line, sender, beep);
            }
            if (!shared && printed != StatusWindow) PrintNoticeLine(StatusWindow, line, sender, beep);
        }
        FireServerEvent(m, w[1], event, 0, StatusWindow);
        return;
    }

    WindowRecord *channel = FindChannelWindow(target);
    // Without a channel window only a target containing a dot is accepted, and it is shown in the
    // status window.
    if (!channel && !std::strchr(target, '.')) return;
    HWND window = channel ? channel->window : StatusWindow;
    if (ignoring && IsSenderIgnored(m, "notice")) return;
    if (text[0] == 1) {
        HandleCtcpReply(m);
        return;
    }
    AgentAnnounceEvent(m, kSpeakChannelNotice);
    if (FireServerEvent(m, w[1], EVENT_USER_NOTICE, 1, window)) {
        int beep = NoticeSound();
        FormatText(line, sizeof line, kChannelNoticeOpening, sender);
        // Both bits may be set, which gives "@+" before the target.
        if (m->targetFlags & 2) AppendText(line, "@");
        if (m->targetFlags & 4) AppendText(line, "+");
        char closing[kLineBuffer];
        FormatText(closing, sizeof closing, kChannelNoticeClosing, target);
        AppendText(line, closing);
        AppendWords(m, 3, line, sizeof line);
        HWND printed = nullptr;
        active = FindWindowRecord(ActiveChild);
        // The status window does not count as an active text window here, unlike for notices to
        // the user.
        if (OptionSetting(OPT_NOTICE_IN_ACTIVE) && IsTextWindow(active, false)) {
            PrintNoticeLine(active->window, line, sender, beep);
            printed = active->window;
        }
        // The window handle was taken before the event, so the record must still be alive before
        // the handle is used. Without a channel the status window only has to exist.
        if (channel ? IsWindowRecordAlive(channel) : StatusWindow != nullptr)
            if (window != printed) PrintNoticeLine(window, line, sender, 1);
    }
    FireServerEvent(m, w[1], EVENT_USER_NOTICE, 0, IsWindowRecordAlive(channel) ? channel->window : StatusWindow);
}

// Returns 1 when the reply comes from the nick the address book window is waiting for. With a null
// text it only answers that question; with a text it also shows the answer in the window.
int AddressBookReplyHook(ServerMessage *m, const char *text)
{
    if (!AddressBookWindow || !IsWindow(AddressBookWindow) || !m || !m->words || !m->words[0]) return 0;
    if (!AddressBookWaitNick[0] || !SameNick(AddressBookWaitNick, m->words[0])) return 0;
    if (text) {
        // The part behind the marker, less one blank, goes into the progress field. A text without
        // the marker changes nothing there but still counts as taken.
        const char *marker = std::strstr(text, kAddressBookMarker);
        if (marker) {
            const char *answer = marker + std::strlen(kAddressBookMarker);
            if (*answer == ' ') answer++;
            SetDlgItemTextA(AddressBookWindow, kAddressBookProgressControl, answer);
        }
    }
    return 1;
}

// Formats a CTCP reply and gives it to the address book if that waits for it, otherwise to a
// window. Reached from HandleNotice, with the text still in its markers.
void HandleCtcpReply(ServerMessage *m)
{
    char **w = m->words;
    const char *sender = w[0];
    char reply[kLineBuffer];
    CopyText(reply, w[3] && w[3][0] == 1 ? w[3] + 1 : w[3]);
    // Cuts at the last marker, so anything after it is lost. Without a closing marker the text
    // stays whole.
    if (char *end = std::strrchr(reply, 1)) *end = 0;
    w[3] = reply;
    // A script can stop the reply, except when the address book is waiting for this sender; its
    // lookup must go on regardless.
    if (EventScriptsSwitch && !FireServerEvent(m, kCtcpReplyEventText, EVENT_CTCP_REPLY, 0, StatusWindow) &&
        !AddressBookReplyHook(m, nullptr))
        return;

    char text[kValueBuffer];
    if (StartsNoCase(reply, "PING ")) {
        const char *rest = reply + 5;
        // The reply echoes the time in seconds sent with the ping. With 1000 echoed and the clock
        // at 1003, a duration of 3 seconds is shown. Text that is not a positive number yields 0
        // or less and is shown as it came.
        long sent = std::strtol(rest, nullptr, 10);
        FormatTextById(text, MSG_CTCP_PING_REPLY, sender);
        AppendText(text, " ");
        if (sent > 0)
            AppendText(text, FormatDurationHms(nullptr, (long)std::time(nullptr) - sent, DURATION_WORDS));
        else
            AppendText(text, rest);
    } else {
        const char *p = reply;
        while (*p == ' ') p++;
        if (!*p) {
            // An empty reply prints nothing, one made only of blanks is shown in its raw form.
            if (!reply[0]) return;
            FormatText(text, sizeof text, "[%s] %s", sender, reply);
        } else {
            char word[kLineBuffer];
            CopyText(word, p);
            char *blank = std::strchr(word, ' ');
            const char *rest = nullptr;
            if (blank) {
                *blank = 0;
                // Only the copy was cut at the blank, so the remainder is taken from the original
                // at the same offset. In "VERSION abc 1" the blank is at 7, and the rest is "abc
                // 1".
                rest = p + (blank - word);
                while (*rest == ' ') rest++;
            }
            FormatTextById(text, MSG_CTCP_REPLY, sender, word);
            if (rest && *rest) {
                AppendText(text, " ");
                AppendText(text, rest);
            }
        }
    }
    // Called after formatting, as the hook searches the finished text for its marker. A reply it
    // takes is not printed.
    if (AddressBookReplyHook(m, text)) return;
    HWND window = StatusWindow;
    WindowRecord *active = FindWindowRecord(ActiveChild);
    if (OptionSetting(OPT_NOTICE_HANDLER_OPTION) && IsTextWindow(active, false)) window = active->window;
    SetLinePrintOptions(0, 0, 0, 1, 0);
    PrintLine(window, text, CtcpColour);
}

// The text starts at word 2, since the line has no target. The second event pass fires whether or
// not the line was printed.
void HandleWallops(ServerMessage *m)
{
    char **w = m->words;
    if (!w[2]) return;
    NotifyUpdate(w[0], nullptr, 0, 1, 0);
    char text[kLineBuffer];
    CopyText(text, w[2]);
    CleanIncomingText(m, text);
    if (!text[0]) return;
    w[2] = text;
    if (FireServerEvent(m, w[1], EVENT_WALLOPS, 1, StatusWindow)) {
        char line[kValueBuffer];
        FormatText(line, sizeof line, kWallopsForm, w[0]);
        for (int i = 2; i < m->wordSlots && w[i]; i++) {
            AppendText(line, " ");
            AppendText(line, w[i]);
        }
        SetLinePrintOptions(0, 0, 0, 1, 0);
        PrintLine(StatusWindow, line, GetSchemeColourIndex(kSchemeWallops));
    }
    FireServerEvent(m, w[1], EVENT_WALLOPS, 0, StatusWindow);
}

void HandlePing(ServerMessage *m)
{
    char **w = m->words;
    // Without a prefix word 1 is the token; ":server PING :token" has it in word 2.
    const char *token = m->hasPrefix ? (w[1] ? w[2] : nullptr) : w[1];
    char line[kLineBuffer];
    if (token && token[0])
        FormatText(line, sizeof line, "PONG :%s\n", token);
    else
        CopyText(line, "PONG\n");
    // Answered before the event fires, so a script can hide the notice but not hold back the reply
    // that keeps the connection open.
    SendServerLine(line, 0);
    // The event is tested first, so it fires even when the option suppresses the notice.
    if (FireServerEvent(m, w[0], EVENT_PING, 1, StatusWindow) && !OptionSetting(OPT_QUIET_PING_REPLY)) {
        SetLinePrintOptions(0, 0, 0, 1, 0);
        PrintLine(StatusWindow, kPingNotice, Info2Colour);
    }
    FireServerEvent(m, w[0], EVENT_PING, 0, StatusWindow);
}

void HandlePong(ServerMessage *m)
{
    char **w = m->words;
    // Only answers from servers are handled; a line with a user address is dropped before any
    // event.
    if (m->userHost) return;
    if (FireServerEvent(m, w[1], EVENT_PONG, 1, StatusWindow)) {
        char text[kValueBuffer];
        FormatTextById(text, MSG_PONG_FROM, w[0]);
        if (w[2] && w[3]) {
            AppendText(text, " ");
            AppendText(text, w[3]);
        }
        SetLinePrintOptions(0, 0, 0, 1, 0);
        PrintLine(StatusWindow, text, InfoColour);
    }
    FireServerEvent(m, w[1], EVENT_PONG, 0, StatusWindow);
}

void HandleError(ServerMessage *m)
{
    char **w = m->words;
    int shown = FireServerEvent(m, w[0], EVENT_ERROR, 1, StatusWindow);
    // The search for the throttle word does not depend on the event's result, so the flag is set
    // even when a script hides the line. The words are joined first so that the whole text is
    // searched.
    if (w[1]) {
        char joined[kLineBuffer];
        joined[0] = 0;
        AppendWords(m, 1, joined, sizeof joined);
        if (FindTextNoCase(joined, kThrottleWord)) ServerThrottled = 1;
    }
    if (shown) {
        // A closing-link text speaks for itself and is printed without word 0; other errors keep
        // it.
        int first = w[1] && StartsNoCase(w[1], kClosingLinkText) ? 1 : 0;
        SetLinePrintOptions(0, 0, 0, 0, 0);
        ReplyTarget.window = StatusWindow;
        ReplyTarget.colour = Info2Colour;
        ReplyTarget.separatorBefore = ReplyTarget.separatorAfter = 1;
        ReplyOutputText[0] = 0;
        PrintReplyWords(m, first);
    }
    FireServerEvent(m, w[0], EVENT_ERROR, 0, StatusWindow);
}

// Prints the text from word 3 on in the status window, with the time of word 2 in brackets at the
// end. When that time cannot be formatted the brackets are left out.
void HandleServerEvent(ServerMessage *m)
{
    char **w = m->words;
    if (!w[1] || !w[2] || !w[3]) return;
    if (!FireRawEvent(m)) return;
    char text[kValueBuffer];
    FormatText(text, sizeof text, "* %s: ", w[0]);
    AppendWords(m, 3, text, sizeof text);
    const char *when = FormatServerTime(w[2], 0);
    if (when[0]) {
        AppendText(text, " (");
        AppendText(text, when);
        AppendText(text, ")");
    }
    SetLinePrintOptions(0, 0, 0, 1, 0);
    PrintLine(StatusWindow, text, NoticeColour);
}

// Shows the whisper in the channel's window, with the text from word 4 on. Word 3 must be present
// but is not printed.
void HandleWhisper(ServerMessage *m)
{
    char **w = m->words;
    if (!w[1] || !w[2] || !w[3] || !w[4]) return;
    if (!FireRawEvent(m)) return;
    // Looked up after the event, so a window closed by the script is simply not found and needs no
    // further check.
    WindowRecord *channel = FindChannelWindow(w[2]);
    if (!channel) return;
    char text[kValueBuffer];
    FormatText(text, sizeof text, kWhisperForm, FormatColouredNick(channel, 1, w[0]));
    AppendWords(m, 4, text, sizeof text);
    SetLinePrintOptions(2, 1, 1, 1, 1);
    PrintLine(channel->window, text, ActionColour);
}
