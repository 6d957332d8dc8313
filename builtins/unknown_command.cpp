// Unknown command words and plain text (see unknown_command.h). Both roads
// build their protocol line in the result buffer from values of the script
// (typed words, evaluated text, peer text echoed back); a CR or LF inside
// them ends the line there, so no value can add a line of its own.
#include "builtins/unknown_command.h"

#include <cstring>

#include "builtins/builtins_standins.h"
#include "dcc/dcc_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/file_paths.h"
#include "foundation/option_vectors.h"
#include "foundation/resource_strings.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "frame/colours.h"
#include "frame/frame_standins.h"
#include "frame/input_line.h"
#include "frame/line_printer.h"
#include "frame/member_list.h"
#include "frame/window_list.h"
#include "irc/irc_standins.h"
#include "irc/prefix_tables.h"
#include "irc/send_queue.h"
#include "irc/server_connection.h"
#include "irc/server_dispatch.h"
#include "script/script_errors.h"
#include "script/script_execution.h"
#include "script/script_text.h"

// Sends command words that have no built-in row to the server as raw lines, and plain text to the
// target of its window with a local echo. CmdSendUnknownToServer tries a help file, then needs a
// connection, then applies the effect that FindTrailingParameterRow finds for the word, and last
// joins the words into a line. SendTextToWindowTarget chooses its road by the type of the window's
// record, and CmdSay hands it the joined words of a script. The caller's result and work buffers
// are rewritten from step to step, so text needed later is kept elsewhere. The two globals here
// record requests whose replies are still to come.
int PendingUserhostCount;
StringListNode *WhoFilterList;

namespace {

// The server command words the fallback knows: where the free-text
// parameter stands, and the effects of sending them.
const TrailingParameterRow TrailingParameters[] = {
    {"away", 0, WORD_AWAY},
    {"wallops", 0, WORD_NO_EFFECT},
    {"locops", 0, WORD_NO_EFFECT},
    {"globops", 0, WORD_NO_EFFECT},
    {"operwall", 0, WORD_NO_EFFECT},
    {"chatops", 0, WORD_NO_EFFECT},
    {"topic", 1, WORD_NO_EFFECT},
    {"kill", 1, WORD_NO_EFFECT},
    {"squit", 1, WORD_NO_EFFECT},
    {"squery", 1, WORD_NO_EFFECT},
    {"knock", 1, WORD_NO_EFFECT},
    {"cycle", 1, WORD_NO_EFFECT},
    {"kick", 2, WORD_NO_EFFECT},
    {"cnotice", 2, WORD_NO_EFFECT},
    {"cprivmsg", 2, WORD_NO_EFFECT},
    {"whisper", 2, WORD_NO_EFFECT},
    {"gline", 2, WORD_NO_EFFECT},
    {"user", 3, WORD_NO_EFFECT},
    {"encap", 8, WORD_NO_EFFECT},
    {"userhost", kNoTrailingParameter, WORD_USERHOST},
    {"who", kNoTrailingParameter, WORD_WHO},
    {"whois", kNoTrailingParameter, WORD_REPLY_WINDOW},
    {"whowas", kNoTrailingParameter, WORD_REPLY_WINDOW},
};

// Ends text at its first CR or LF.
void CutAtLineBreak(char *text)
{
    // Without a line break strcspn gives the full length, and the write merely replaces the
    // terminator with itself.
    text[strcspn(text, "\r\n")] = 0;
}

// The file-name part of a command word: after the last '\' , '/' or ':',
// without its extension.
void CommandFileName(const char *word, char *out, size_t size)
{
    const char *name = word;
    for (const char *p = word; *p; p++)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    CopyText(out, size, name);
    // Searches the copied name only, so a dot in a folder name is not taken for an extension. The
    // last dot counts: "c:\docs\a.b.txt" gives "a.b". A name such as ".txt" becomes empty, which
    // the caller has to test.
    char *dot = strrchr(out, '.');
    if (dot) *dot = 0;
}

// Prints the echo of the user's own text into target, with the one-shot
// options of own messages; nickChannel is the channel whose member prefix
// the nick may show (none for chats and queries).
void EchoOwnText(HWND target, WindowRecord *nickChannel, const char *text, char *work)
{
    // The text must not lie in work, because the formatted echo is written there.
    if (OptionSetting(OPT_FORMAT_OWN_NICK))
        FormatText(work, kScriptBufferSize, kOwnEchoFormat, FormatColouredNick(nickChannel, 1, CurrentNick), text);
    else
        FormatText(work, kScriptBufferSize, kPlainEchoFormat, text);
    PrintOptions.wrapWidth = 0;
    PrintOptions.indent = 2;
    PrintOptions.timeStamp = 1;
    // Raised for this one line only and lowered right after it, so lines printed later do not
    // carry the mark.
    OwnMessageMark = 1;
    AddWindowLine(target, work, OwnColour);
    OwnMessageMark = 0;
}

bool IsChannelRequestExtension(const char *extension)
{
    for (const char *e : kChannelRequestExtensions)
        if (EqualNoCase(extension, e)) return true;
    return false;
}

// "!nick name.ext" typed in a channel: the request line to the nick and its
// confirmation. False when the text is no such request.
bool SendChannelFileRequest(HWND window, WindowRecord *channel, const char *text, char *result, char *work, int origin)
{
    char nick[kLineBuffer], file[kLineBuffer];
    const char *p = text + 1;
    size_t n = strcspn(p, " ");
    // Refuses "! file.mp3", where the nick is empty, and "!bob", where nothing follows it.
    if (!n || !p[n]) return false;
    CopyText(nick, sizeof nick, "");
    memcpy(nick, p, n < sizeof nick - 1 ? n : sizeof nick - 1);
    nick[n < sizeof nick - 1 ? n : sizeof nick - 1] = 0;
    p += n;
    while (*p == ' ') p++;
    if (!*p) return false;
    CopyText(file, p);
    // The last dot splits the name: "song.v2.mp3" gives the file "song.v2" and the extension
    // "mp3".
    char *dot = strrchr(file, '.');
    if (!dot || !IsChannelRequestExtension(dot + 1)) return false;
    // The last of the tests, all of which come before anything is sent or printed. On false the
    // caller can therefore still send the text as an ordinary message.
    if (!UpdateChannelMember(nick, channel, MEMBER_TEST, 0)) return false;
    *dot = 0;
    // For "!bob song.mp3" the line is "PRIVMSG bob :!bob song.mp3": it goes to the nick, not to
    // the channel.
    FormatText(result, kScriptBufferSize, kChannelRequestFormat, nick, nick, file, dot + 1);
    SendServerLine(result, origin);
    FormatText(work, kScriptBufferSize, kChannelRequestEcho, FormatColouredNick(channel, 1, CurrentNick), nick, file,
               dot + 1);
    PrintOptions.wrapWidth = 0;
    PrintOptions.indent = 2;
    PrintOptions.timeStamp = 1;
    AddWindowLine(window, work, OwnColour);
    return true;
}

// Reports a ready-made message of the string table as the run's error.
int ReportMessage(int messageId)
{
    char text[kValueBuffer];
    LoadResString(messageId, text);
    return ReportCommandError(nullptr, text, nullptr, CMD_ERROR_READY_TEXT);
}

} // namespace

const TrailingParameterRow *FindTrailingParameterRow(const char *word)
{
    for (const TrailingParameterRow &row : TrailingParameters)
        if (EqualNoCase(word, row.word)) return &row;
    return nullptr;
}

int CmdSendUnknownToServer(HWND window, char **words, char *resultBuffer, char *workBuffer, int origin, int show)
{
    const char *word = words[0];
    // An empty command counts as done and sends nothing.
    if (!word || !word[0]) return RESULT_DONE;

    CopyText(resultBuffer, kScriptBufferSize, word);
    CommandFileName(resultBuffer, workBuffer, kScriptBufferSize);
    // Comes before the connection test, so a help file can open while offline. When one opens,
    // nothing goes to the server.
    if (workBuffer[0] && !IsDeviceName(workBuffer) && OpenCommandHelp(workBuffer, words[1], resultBuffer))
        return RESULT_DONE;

    // Also ahead of the connection test, which leaves that question to CmdOpsMessage. The
    // comparison is exact, so the word has to arrive in lower case.
    if (!strcmp(word, "noticeops")) {
        CommandCall call = {};
        call.window = window;
        call.words = words;
        call.resultBuffer = resultBuffer;
        call.workBuffer = workBuffer;
        call.origin = origin;
        call.show = show;
        return CmdOpsMessage(call);
    }

    // Stands before the effects below, so a line refused here changes neither the away flag nor
    // the pending requests.
    if (!RequireServerConnection(2)) return ReportCommandError(nullptr, word, nullptr, CMD_ERROR_NOT_CONNECTED);

    const TrailingParameterRow *row = FindTrailingParameterRow(word);
    int before = row ? row->before : kNoTrailingParameter;
    switch (row ? row->effect : WORD_NO_EFFECT) {
    case WORD_AWAY:
        OwnAwayFlag = words[1] ? 1 : 0;
        break;
    case WORD_USERHOST:
        PendingUserhostCount++;
        break;
    case WORD_WHO:
        if (words[1] && IsChannelName(words[1])) {
            // A second word that is itself a channel name leaves the count alone: "who #a" and
            // "who #a o" raise it for #a, "who #a #b" does not. The channel must also have a
            // window here.
            if (!words[2] || !IsChannelName(words[2])) {
                WindowRecord *channel = FindWindowRecordByName(words[1]);
                if (channel && channel->type == WT_CHANNEL) RaisePendingWhoCount(channel);
            }
            if (words[2]) {
                char entry[kLineBuffer];
                FormatText(entry, sizeof entry, "%s %s", words[1], words[2]);
                CutAtLineBreak(entry);
                WhoFilterList = ListAdd(WhoFilterList, (const char *)entry, 0, 0);
            }
        }
        break;
    case WORD_REPLY_WINDOW:
        if (words[1]) RememberReplyWindow(window, words[1], workBuffer);
        break;
    }

    // word 0, then each further word after a blank; the free-text one after
    // a blank and ':'.
    CopyText(resultBuffer, kScriptBufferSize, word);
    // The array ends at its first null pointer. For "kick #a bob bye now" the row gives before =
    // 2, so word 3 gets the colon and the line is "kick #a bob :bye now". For "away gone home"
    // before is 0 and the colon goes in front of word 1.
    for (int i = 1; words[i]; i++) {
        AppendText(resultBuffer, kScriptBufferSize, i == before + 1 ? " :" : " ");
        AppendText(resultBuffer, kScriptBufferSize, words[i]);
    }
    // Must run before the line end is appended, or it would cut that off too.
    CutAtLineBreak(resultBuffer);
    // Leaves at most size minus 3 characters, so CR, LF and the terminator just fit. On a shorter
    // line the zero lands behind the end and changes nothing.
    resultBuffer[kScriptBufferSize - 3] = 0; // room for the line end
    AppendText(resultBuffer, kScriptBufferSize, "\r\n");
    SendServerLine(resultBuffer, origin);
    return RESULT_DONE;
}

int SendTextToWindowTarget(HWND window, char *resultBuffer, char *workBuffer, const char *text, int origin)
{
    if (!text || !text[0]) return 0;
    char line[kLineBuffer];
    // A copy of its own, since both buffers are overwritten below while the text is still needed.
    CopyText(line, text);
    CutAtLineBreak(line);
    // Text that starts with a line break is empty after the cut and is not sent.
    if (!line[0]) return 0;
    WindowRecord *record = FindWindowRecord(window);

    if (record && record->type == WT_PRIVATE && (record->subtype == WS_CHAT || record->subtype == WS_FILE_SERVER)) {
        DccChatSession *chat = FindDccChatByWindow(window);
        // Without a session in state 3 the text is dropped without a message or an echo.
        if (!chat || chat->state != 3) return 0;
        EchoOwnText(chat->window ? chat->window : window, nullptr, line, workBuffer);
        FormatText(resultBuffer, kScriptBufferSize, "%s%s", line, kChatLineEnd);
        SendDccChatLine(chat, resultBuffer);
        // The line has already gone to the peer as typed; this looks at it once more on the local
        // side. "get a.txt" asks for "a.txt", and a bare "get" asks for nothing.
        if (record->subtype == WS_FILE_SERVER && DccChatAllowsFileRequests(chat)) {
            const char *p = line;
            while (*p == ' ') p++;
            if (StartsWithNoCase(p, kFileRequestWord)) {
                p += strlen(kFileRequestWord);
                while (*p == ' ') p++;
                if (*p) RequestFileFromFileServer(chat, p);
            }
        }
        return 1;
    }

    if (record && (record->type == WT_CHANNEL || record->type == WT_PRIVATE)) {
        // Tested only after the direct chats, which do not send through the server.
        if (!RequireServerConnection(1)) return 0;
        if (record->type == WT_PRIVATE && record->subtype == WS_MESSAGE_WINDOW) return ReportMessage(MSG_MESSAGE_WINDOW_SEND);
        // When the request helper returns false, the line continues below as a normal PRIVMSG to
        // the channel.
        if (record->type == WT_CHANNEL && line[0] == '!' && !InputControlFlag &&
            OptionSetting(OPT_CHANNEL_BANG_REQUESTS) &&
            SendChannelFileRequest(window, record, line, resultBuffer, workBuffer, origin))
            return 1;
        FormatText(resultBuffer, kScriptBufferSize, "PRIVMSG %s :%s\r\n", record->name, line);
        SendServerLine(resultBuffer, origin);
        EchoOwnText(window, record->type == WT_CHANNEL ? record : nullptr, line, workBuffer);
        // AWAY without a text ends the away state on an IRC server. Clearing the flag keeps the
        // next message from sending it again. Direct chats and file requests have returned earlier
        // and do not get here.
        if (OptionSetting(OPT_AUTO_CANCEL_AWAY) && OwnAwayFlag) {
            SendServerLine("AWAY\r\n", ORIGIN_TYPED);
            OwnAwayFlag = 0;
        }
        return 1;
    }

    if (record && record->type == WT_CUSTOM) return 1;
    // Reached for a window without a record or of another type. A missing connection is dealt with
    // first, and only then is the missing target reported.
    if (!RequireServerConnection(1)) return 0;
    return ReportMessage(MSG_NO_SEND_TARGET);
}

int CmdSay(CommandCall &call)
{
    if (!call.words[1]) return ReportCommandError(nullptr, call.words[0], nullptr, CMD_ERROR_MISSING_ARGUMENTS);
    call.workBuffer[0] = 0;
    JoinWords(1, call.workBuffer, call.words);
    // Moves the text out of the work buffer, which the echo will overwrite.
    CopyText(call.lineBuffer, kLineBuffer, call.workBuffer);
    return SendTextToWindowTarget(call.window, call.resultBuffer, call.workBuffer, call.lineBuffer, call.origin);
}

int CmdReturn(CommandCall &call)
{
    // Emptied first, so that a return without a value yields an empty text and not what an earlier
    // step left in the buffer.
    call.workBuffer[0] = 0;
    if (call.words[1]) JoinWords(1, call.workBuffer, call.words);
    CopyText(call.lineBuffer, kLineBuffer, call.workBuffer);
    return RESULT_VALUE;
}
