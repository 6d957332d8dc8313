// The send queue (see send_queue.h). At most one line leaves per call;
// queued lines go out in order, one per continue message or write event. A
// node handed to the socket is marked -1 and removed only at the next call,
// after send has returned, so re-entered calls never lose or reorder lines.
#include "irc/send_queue.h"

#include <windows.h>

#include <cstring>

#include "chrome/chrome_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/file_helpers.h"
#include "foundation/option_vectors.h"
#include "foundation/program_paths.h"
#include "foundation/resource_strings.h"
#include "foundation/settings_schema.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "frame/colours.h"
#include "frame/frame_messages.h"
#include "frame/window_list.h"
#include "irc/connection_print.h"
#include "irc/flood_control.h"
#include "irc/irc_standins.h"
#include "irc/server_connection.h"

StringListNode *SendQueue;

int SendOnServerSocket(const char *bytes, int length, int *error)
{
    // The length goes in explicitly and the result may be smaller than it: SendServerLine queues
    // whatever the socket did not take. The error is read right after the failed send, before
    // another socket call can replace it.
    int n = send(ServerSocket, bytes, length, 0);
    *error = n == SOCKET_ERROR ? WSAGetLastError() : 0;
    return n;
}
ServerSendFunction ServerSend = SendOnServerSocket;
ServerLineDivert DivertServerLines;

int ProtocolLineLength(const char *line, int *alreadyExact)
{
    // "NICK a\n" gives 6 and exact; "NICK a\r\n" also gives 6 but is not exact, because the
    // character at 6 is the CR. A text that starts with a line end gives 0 and is never exact.
    size_t n = std::strcspn(line, "\r\n");
    *alreadyExact = n > 0 && line[n] == '\n' && line[n + 1] == 0;
    return (int)n;
}

void FreeSendQueues()
{
    ListFree(SendQueue);
    SendQueue = nullptr;
    ListFree(FloodQueue);
    FloodQueue = nullptr;
}

void PostContinueSending()
{
    // Posted rather than sent, so the next line leaves from the message loop after the current
    // send has returned, not from inside it.
    if (MainWindow) PostMessageA(MainWindow, FrameMessage(FM_CONTINUE_SENDING), 0, 0);
}

// Replaces the rest of out after position `from` by asterisks, keeping the
// line end.
static void MaskFrom(char *out, size_t from)
{
    // The caller must pass a position not beyond the text's terminator. With nothing between it
    // and the line end the text stays as it is.
    size_t end = std::strcspn(out + from, "\r\n") + from;
    if (end <= from) return;
    char lineEnd[3];
    CopyText(lineEnd, out + end);
    out[from] = 0;
    AppendText(out, kLineBuffer, "****");
    AppendText(out, kLineBuffer, lineEnd);
}

static int StartsWithWord(const char *text, const char *word)
{
    // The blank after the word is required, so "PASSAGE x" is not taken for PASS.
    size_t n = std::strlen(word);
    return !_strnicmp(text, word, n) && text[n] == ' ';
}

char *MaskSecretsForLog(const char *line, char *out, int size)
{
    CopyText(out, (size_t)size, line);
    const char *p = out;
    while (*p == ' ') p++;
    if (StartsWithWord(p, "PASS")) {
        MaskFrom(out, (size_t)(p - out) + 5);
    } else if (StartsWithWord(p, "OPER")) {
        const char *name = p + 5;
        const char *blank = std::strchr(name, ' ');
        if (blank) MaskFrom(out, (size_t)(blank + 1 - out));
    } else {
        // "PRIVMSG x :IDENTIFY pw\n" becomes "PRIVMSG x :IDENTIFY ****\n". The word counts only at
        // the start or after a blank or colon, and the first hit ends the search because all text
        // behind it is masked.
        for (const char *q = out; *q; q++)
            if ((q == out || q[-1] == ' ' || q[-1] == ':') && StartsWithWord(q, "IDENTIFY")) {
                MaskFrom(out, (size_t)(q - out) + 9);
                break;
            }
    }
    return out;
}

static void LogSentLine(const char *text)
{
    if (!RawTrafficLogSwitch) return;
    char path[kPathBuffer], masked[kValueBuffer];
    FormatText(path, sizeof path, "%s%s", ProgramFolder, kRawTrafficLogFile);
    AppendLineToFile(path, MaskSecretsForLog(text, masked, sizeof masked));
}

// 1 when a queued line other than the one being handed on waits.
static int QueueHasWaitingLines()
{
    for (StringListNode *n = SendQueue; n; n = n->next)
        if (n->value != -1) return 1;
    return 0;
}

int SendServerLine(const char *line, int origin)
{
    if (DivertServerLines) return DivertServerLines(line, origin);
    if (ServerSocket == INVALID_SOCKET) {
        DisconnectServer(LoadResString(MSG_SEND_NOT_CONNECTED));
        return 0;
    }

    // One protocol line: the text up to its first CR or LF and one line
    // feed. Only a line that is not already exactly that is copied.
    char single[kValueBuffer + 1];
    // From here text points at the caller's line, at one of the two local buffers or at the head
    // node's own text. The would-block branch compares it with the head's text to tell these cases
    // apart.
    const char *text = line;
    if (line) {
        int exact = 0;
        int n = ProtocolLineLength(line, &exact);
        if (!exact) {
            // The cut leaves room for the line feed and the terminator. With n equal to 0 the
            // buffer becomes an empty text, so a lone line end sends nothing.
            if (n > kValueBuffer - 1) n = kValueBuffer - 1;
            std::memcpy(single, line, (size_t)n);
            single[n] = n ? '\n' : 0;
            single[n ? n + 1 : 0] = 0;
            text = single;
        }
    }
    char encoded[kValueBuffer];
    // Encoding comes before queueing, so queued text is already in its final form and is not
    // encoded a second time when its turn comes.
    if (JisEncodingOn && text && text[0]) {
        CopyText(encoded, text);
        EncodeJisText(encoded);
        text = encoded;
    }

    // The whole list is searched, not just the head: after a partial send the unsent rest stands
    // in front of the marked node.
    for (StringListNode *n = SendQueue, *next; n; n = next) {
        next = n->next;
        if (n->value == -1) SendQueue = ListRemoveNode(SendQueue, n);
    }
    // With A and B waiting, a new line C goes to the end and A is sent. The origin becomes A's own
    // tag, which is also needed to undo the -1 mark when the socket refuses.
    if (SendQueue) {
        if (text && text[0]) SendQueue = ListAdd(SendQueue, text, 0, origin);
        origin = SendQueue->value;
        SendQueue->value = -1;
        text = SendQueue->text;
    }
    if (!text || !text[0]) return 1;

    if (OptionSetting(OPT_FLOOD_ON) && FloodCheck(text, origin)) {
        if (QueueHasWaitingLines()) PostContinueSending();
        return 1;
    }

    StartTrayBlink(1);
    int length = (int)std::strlen(text);
    int error = 0;
    int n = ServerSend(text, length, &error);
    if (n == SOCKET_ERROR) {
        // Nothing left the client. A queued head gets its tag back, or the next call would drop it
        // as sent; a new line is queued with tag 0.
        if (error == WSAEWOULDBLOCK) {
            if (SendQueue && text == SendQueue->text) SendQueue->value = origin;
            else SendQueue = ListAdd(SendQueue, text, 0, 0);
            return 0;
        }
        if (error) {
            char format[kValueBuffer], message[kLineBuffer];
            FormatText(message, sizeof message, LoadResString(MSG_SEND_FAILED, format), SocketErrorText(error));
            StatusPrint(message, Info2Colour, CONNECTION_PRINT_TIME_STAMP | CONNECTION_PRINT_WRAP);
        }
        // The retry decision reads the connection flags that the teardown clears, so it has to
        // come first.
        ScheduleServerRetry(0);
        DisconnectServer(LoadResString(MSG_DISCONNECTED));
        return 0;
    }
    if (n < 0) n = 0;
    char sent[kValueBuffer + 1];
    CopyText(sent, text);
    // If 25 of 40 bytes went out, the last 15 go to the front with tag 0, so no other line can get
    // between the halves and flood control does not hold the rest.
    if (n < length) {
        SendQueue = ListPushFront(SendQueue, text + n, 0, 0);
        if ((size_t)n < sizeof sent) sent[n] = 0;
    }

    // Each send counts half against everything before it: an average of 100 followed by 40 bytes
    // gives 70. The pause total grows by the same bytes but stops at the flood budget.
    FloodAverage = FloodAverage > 0 ? (FloodAverage + n) / 2 : n;
    FloodPauseBytes += n;
    int budget = OptionSetting(OPT_FLOOD_BYTES);
    if (FloodPauseBytes > budget) FloodPauseBytes = budget;

    LogSentLine(sent);
    if (QueueHasWaitingLines()) PostContinueSending();
    return 1;
}
