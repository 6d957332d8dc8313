// HandleServerLine and the state the server-line handlers share (see
// server_dispatch.h). The outermost line is parsed into one static record
// without allocating; a nested line counts its words first and gets a heap
// record sized for them.
#include "irc/server_dispatch.h"

#include <cstdlib>
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/file_helpers.h"
#include "foundation/option_vectors.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/string_list.h"
#include "frame/colours.h"
#include "frame/line_printer.h"
#include "frame/member_list.h"
#include "frame/window_list.h"
#include "irc/irc_standins.h"
#include "irc/join_part_handlers.h"
#include "irc/message_handlers.h"
#include "irc/mode_topic_handlers.h"
#include "irc/notice_handlers.h"
#include "irc/numeric_replies.h"
#include "irc/prefix_tables.h"
#include "script/event_ids.h"
#include "script/script_standins.h"

// Reply state shared by the handlers, one set for the process. Each line that splits resets the
// target, colour and both text buffers before dispatch. A nested line resets the same set, so a
// handler must not expect its own values to survive a call that can bring in another line.
ReplyTargetData ReplyTarget = {};
char ReplyOutputText[kValueBuffer];
char ReplyScratchText[kValueBuffer];
StringListNode *RememberedReplyWindows = nullptr;

namespace {

// The server commands and their handlers; extended marks the commands of
// the extended chat dialect.
struct ServerCommand {
    const char *word;
    ServerCommandHandler handler;
    bool extended;
};
// The search returns the first row whose word matches. Rows marked true are skipped unless the
// server type has kServerExtendedChat set, and their words then take the path of unknown commands.
const ServerCommand kServerCommands[] = {
    {"INVITE", HandleInvite, false},   {"JOIN", HandleJoin, false},        {"KICK", HandleKick, false},
    {"KILL", HandleKill, false},       {"MODE", HandleMode, false},        {"NOTICE", HandleNotice, false},
    {"NICK", HandleNick, false},       {"PRIVMSG", HandlePrivmsg, false},  {"PART", HandlePart, false},
    {"PONG", HandlePong, false},       {"QUIT", HandleQuit, false},        {"TOPIC", HandleTopic, false},
    // Servers that put their name before PING are answered as well.
    {"PING", HandlePing, false},
    {"WALLOPS", HandleWallops, false}, {"EVENT", HandleServerEvent, true}, {"KNOCK", HandleKnock, true},
    {"PROP", HandleProperty, true},    {"WHISPER", HandleWhisper, true},
};

// Changes only A to Z, so 'K' (75) becomes 'k' (107). Callers cast to unsigned char first, which
// keeps bytes above 127 positive and unchanged.
int LowerAscii(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

ServerMessage StaticMessage;
char *StaticWords[kServerWordSlots];
// 1 while the outermost line is being handled. A line that arrives meanwhile must not touch
// StaticMessage or StaticWords, because a handler further up the stack still reads them.
int StaticMessageInUse = 0;

// The per-line state every line starts from.
void ResetLineState()
{
    PrintOptions.wrapWidth = 85;
    PrintOptions.indent = 0;
    PrintOptions.beepMode = 0;
    PrintOptions.highlight = 0;
    PrintOptions.timeStamp = 0;
    PrintOptions.alert = 0;
    ScriptHaltFlag = 0;
    // Replies go to the status window in the normal colour unless a handler or ChooseReplyWindow
    // picks another target.
    ReplyTarget.window = StatusWindow;
    ReplyTarget.colour = NormalColour;
    ReplyTarget.separatorBefore = ReplyTarget.separatorAfter = 0;
    MessageContextFlag = 0;
    HighlightSenderNick[0] = 0;
    ReplyOutputText[0] = ReplyScratchText[0] = 0;
}

// Steps after the split: repair, numeric replies, the command table, and the
// raw event and plain print of everything else.
void DispatchMessage(ServerMessage *m)
{
    // The steps below expect the sender in words[0] and the command in words[1]. A line without a
    // prefix is either handled here as ERROR or PING, or continues after the repair like a
    // prefixed one.
    if (!m->hasPrefix) {
        ServerLineContext context = {ServerName, CurrentNick, IdentUserId, ServerTypeFlags};
        switch (RepairPrefixlessLine(m, &context)) {
        case PREFIXLESS_ERROR: HandleError(m); return;
        case PREFIXLESS_PING: HandlePing(m); return;
        default: break;
        }
    }
    if (!m->words[1]) return;
    CutSenderAddress(m);
    m->numeric = ServerNumericValue(m->words[1]);
    // Numerics never reach the command table. A value below 1 means the word is looked up as a
    // command name.
    if (m->numeric >= 1) {
        HandleNumericReply(m);
        return;
    }
    if (ServerCommandHandler handler = FindServerCommandHandler(m->words[1], ServerTypeFlags)) {
        handler(m);
        return;
    }
    if (OptionSetting(OPT_RAW_EVENTS_ON)) {
        CopyText(ReplyOutputText, m->words[1]);
        // The event text is the command word. A zero result from the script event suppresses the
        // plain print.
        if (!FireScriptEvent(m, ReplyOutputText, EVENT_RAW_LINE, 0)) return;
    }
    if ((ServerTypeFlags & kServerExtendedChat) && CompareListText(m->words[1], kUnprintedWord) == 0) return;
    // PrintReplyWords appends to this buffer, so the command word copied for the event has to go
    // first. Printing from word 0 includes the sender and the command.
    ReplyOutputText[0] = 0;
    PrintReplyWords(m, 0);
}

// The window of a remembered entry's text ("name" CR "nick"), or 0.
HWND RememberedWindow(const char *text, const char **nick)
{
    *nick = nullptr;
    const char *cr = std::strchr(text, '\r');
    if (!cr) return nullptr;
    *nick = cr + 1;
    char name[kLineBuffer];
    size_t length = (size_t)(cr - text);
    // The size counts the terminator: for "#chat" CR "bob" the length is 5 and the size 6, which
    // copies just "#chat". The nick returned points into the entry's text and is valid only while
    // that entry exists.
    CopyText(name, length + 1 < sizeof name ? length + 1 : sizeof name, text);
    WindowRecord *record = FindWindowRecordByName(name);
    return record ? record->window : nullptr;
}

} // namespace

ServerCommandHandler FindServerCommandHandler(const char *word, uint32_t serverType)
{
    if (!word || !*word) return nullptr;
    int first = LowerAscii((unsigned char)word[0]);
    for (const ServerCommand &c : kServerCommands) {
        // A cheap first-letter test that ignores case, ahead of the full comparison. "PROP" gets
        // past it on PRIVMSG, PART, PONG, PING and PROP only.
        if (LowerAscii((unsigned char)c.word[0]) != first) continue;
        if (c.extended && !(serverType & kServerExtendedChat)) continue;
        if (CompareListText(word, c.word) == 0) return c.handler;
    }
    return nullptr;
}

void HandleServerLine(char *line)
{
    if (!line || !*line) return;
    if (RawTrafficLogSwitch) {
        char path[kPathBuffer];
        FormatText(path, sizeof path, "%s%s", ProgramFolder, kRawTrafficLogFile);
        AppendLineToFile(path, line);
    }
    // Decoding changes the line in place, so the traffic log above holds it as it was received.
    if (JisEncodingOn) DecodeJisText(line);

    ServerMessage *m;
    char **heapWords = nullptr;
    if (!StaticMessageInUse) {
        m = &StaticMessage;
        ClearServerMessage(m, StaticWords, kServerWordSlots);
        StaticMessageInUse = 1;
    } else {
        // With a null record the split only counts the words, which gives the size of the heap
        // array. A line without words is dropped before anything is allocated.
        int count = SplitServerLine(nullptr, line);
        if (!count) return;
        m = static_cast<ServerMessage *>(std::calloc(1, sizeof *m));
        heapWords = static_cast<char **>(std::calloc((size_t)count + 10, sizeof(char *)));
        if (!m || !heapWords) {
            std::free(m);
            std::free(heapWords);
            return;
        }
        ClearServerMessage(m, heapWords, count + 10);
    }

    if (SplitServerLine(m, line)) {
        ResetLineState();
        DispatchMessage(m);
    }

    // Handlers may leave scratch text and mode changes on the record. They are freed here for both
    // kinds of record, and cleared so that the static one keeps no dangling pointers.
    std::free(m->scratch);
    m->scratch = nullptr;
    ListFree(m->modeChanges);
    m->modeChanges = nullptr;
    if (heapWords) {
        std::free(heapWords);
        std::free(m);
    } else {
        StaticMessageInUse = 0;
    }
}

// Appends the words from first onward to whatever ReplyOutputText already holds, then prints the
// result. Words ":srv", "FOO", "a" with first 1 add "FOO a". No blank is put before the first
// word, so lead text must end with its own. A null message prints the buffer alone.
void PrintReplyWords(ServerMessage *message, int first)
{
    if (message && message->words && first >= 0) {
        for (int i = first; i < message->wordSlots && message->words[i] && message->words[i][0]; i++) {
            if (i > first) AppendText(ReplyOutputText, " ");
            AppendText(ReplyOutputText, message->words[i]);
        }
    }
    if (!ReplyOutputText[0]) return;
    HWND window = ReplyTarget.window;
    // The chosen window may have closed since, so an unknown one is replaced by the status window.
    // Separator lines are drawn only there.
    if (!FindWindowRecord(window)) window = StatusWindow;
    bool status = window && window == StatusWindow;
    if (status && ReplyTarget.separatorBefore) PrintSeparatorLine(window, InfoColour);
    AddWindowLine(window, ReplyOutputText, ReplyTarget.colour);
    if (status && message && message->words && message->words[0] && message->words[1] &&
        CompareListText(message->words[1], kSeparatorAfterWord) == 0)
        ReplyTarget.separatorAfter = 1;
    if (status && ReplyTarget.separatorAfter) PrintSeparatorLine(window, InfoColour);
}

void FreeRememberedReplyWindows()
{
    ListFree(RememberedReplyWindows);
    RememberedReplyWindows = nullptr;
}

void RememberReplyWindow(HWND window, const char *nick, char *buffer)
{
    if (!OptionSetting(OPT_REMEMBER_LAST_QUERY)) {
        FreeRememberedReplyWindows();
        return;
    }
    // Commas, dots and asterisks mark nick lists, host names and masks, none of which is a single
    // nick that a reply could be matched to.
    if (!nick || !*nick || std::strpbrk(nick, ",.*")) return;
    WindowRecord *record = FindWindowRecord(window);
    if (!record) return;
    bool suitable = record->type == WT_STATUS || record->type == WT_CHANNEL || record->type == WT_PRIVATE ||
                    (record->type == WT_CUSTOM && !record->pictureFlag && record->subtype != WS_CUSTOM_LIST);
    if (!suitable) return;
    char entry[kLineBuffer];
    FormatText(entry, sizeof entry, "%s\r%s", record->name, nick);
    RememberedReplyWindows = ListAdd(RememberedReplyWindows, (const char *)entry, 0, ReplyColour);
}

// With a nick, the target becomes the status window in ReplyColour, then the window and stored
// colour of the first matching entry, if there is one. Without a nick the target stays as it is
// and the walk only drops entries whose window or nick is gone.
void ChooseReplyWindow(const char *nick, int removeFlag)
{
    if (nick && *nick) {
        ReplyTarget.window = StatusWindow;
        ReplyTarget.colour = ReplyColour;
    }
    if (!OptionSetting(OPT_REMEMBER_LAST_QUERY)) {
        FreeRememberedReplyWindows();
        return;
    }
    StringListNode *next;
    for (StringListNode *entry = RememberedReplyWindows; entry; entry = next) {
        // Taken before the entry can be removed, since the loop still needs it afterwards.
        next = entry->next;
        const char *entryNick;
        HWND window = RememberedWindow(entry->text, &entryNick);
        if (!window || !entryNick || !*entryNick) {
            RememberedReplyWindows = ListRemoveNode(RememberedReplyWindows, entry);
            continue;
        }
        if (!nick || CompareListText(entryNick, nick) != 0) continue;
        ReplyTarget.window = window;
        ReplyTarget.colour = entry->value;
        if (removeFlag) RememberedReplyWindows = ListRemoveNode(RememberedReplyWindows, entry);
        return;
    }
}

// Builds the lower-case mask in ReplyOutputText: "Bob" with "Bo@Host" gives "bob!bo@host". On a
// match the mask stays in the buffer; otherwise the buffer is emptied for the caller's own text. A
// sender without a user host is never ignored.
int IsSenderIgnored(ServerMessage *message, const char *type)
{
    if (!message || !message->userHost || !message->words || !message->words[0]) return 0;
    FormatText(ReplyOutputText, sizeof ReplyOutputText, "%s!%s", message->words[0], message->userHost);
    for (char *p = ReplyOutputText; *p; p++) *p = (char)LowerAscii((unsigned char)*p);
    if (IgnoreListMatch(ReplyOutputText, type)) return 1;
    ReplyOutputText[0] = 0;
    return 0;
}

int IsOnCommonChannel(const char *nick)
{
    if (!nick || !*nick) return 0;
    // The window tests come first, so the member lookup runs only for channels with channelState
    // and rejoinFlag both 0. The first hit ends the search.
    for (WindowRecord *r = WindowList; r; r = r->next)
        if (r->type == WT_CHANNEL && r->channelState == 0 && r->rejoinFlag == 0 &&
            UpdateChannelMember(nick, r, 2, 0))
            return 1;
    return 0;
}
