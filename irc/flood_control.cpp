// Flood control (see flood_control.h). The flood queue reads as a sequence
// of turns in which each requester occurs once: a new line of a requester
// goes into the first turn after that requester's last queued line, at the
// end of that turn.
#include "irc/flood_control.h"

#include <cstring>
#include <strings.h>

#include "foundation/bounded_text.h"
#include "foundation/option_vectors.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "frame/window_list.h"
#include "irc/irc_standins.h"
#include "irc/send_queue.h"
#include "irc/server_connection.h"
#include "irc/server_parser.h"

StringListNode *FloodQueue;
int FloodPauseBytes;
int FloodAverage;
int FloodPaused;
int FloodPauseSeconds;
ServerMessage *CurrentServerMessage;

// The running number of queued lines (process-wide, never reset).
static int FloodSequence;

// The host part of user@host is compared over at most this many characters.
constexpr int kHostCompareLength = 90;

void ResetFloodState()
{
    FloodPauseBytes = FloodAverage = FloodPaused = FloodPauseSeconds = 0;
    CurrentServerMessage = nullptr;
}

static int StartsNoCase(const char *text, const char *prefix, size_t n)
{
    return strncasecmp(text, prefix, n) == 0;
}

int IsFloodMessageLine(const char *line)
{
    while (*line == ' ') line++;
    return StartsNoCase(line, "PRIVMSG ", 8) || StartsNoCase(line, "NOTICE ", 7);
}

// The sender of the current server message, when one can be attributed:
// its nick and the '@' part of its user@host.
static int AttributableSender(const char **nick, const char **atPart)
{
    ServerMessage *m = CurrentServerMessage;
    if (!m || !m->userHost) return 0;
    const char *at = std::strchr(m->userHost, '@');
    if (!at) return 0;
    const char *sender = m->hasPrefix && m->words && m->words[0] ? m->words[0] : "";
    if (sender[0] && !strcasecmp(sender, CurrentNick)) return 0;
    *nick = sender;
    *atPart = at;
    return 1;
}

char *FloodRequesterKey(char *out, int size)
{
    const char *nick, *at;
    if (!AttributableSender(&nick, &at)) return CopyText(out, (size_t)size, kPlaceholderKey);
    CopyText(out, (size_t)size, nick);
    return AppendText(out, (size_t)size, at);
}

// The queued line's text after its requester key (attributed lines) and
// blanks.
static const char *LineOfNode(const StringListNode *node)
{
    const char *text = node->text;
    if (node->value == 1) {
        const char *blank = std::strchr(text, ' ');
        text = blank ? blank + 1 : text + std::strlen(text);
    }
    return text;
}

// The length of the requester key at the start of text, its blank included
// (the whole text when it has none).
static size_t KeyLength(const char *text)
{
    const char *blank = std::strchr(text, ' ');
    return blank ? (size_t)(blank - text) + 1 : std::strlen(text);
}

static int HasKey(const StringListNode *node, const char *key, size_t keyLength)
{
    return node->text && StartsNoCase(node->text, key, keyLength);
}

StringListNode *FloodQueueAdd(StringListNode *queue, char *text, int tag)
{
    StringListNode *node = ListAdd(nullptr, (const char *)text, 0, tag);
    if (!node) return queue; // out of memory: the line is lost, the queue stays as it was
    node->words1[FLOOD_MESSAGE_LINE] = IsFloodMessageLine(LineOfNode(node));
    node->words1[FLOOD_SEQUENCE] = ++FloodSequence;
    if (!queue || tag != 1) return ListSplice(queue, nullptr, node);

    // The key of the new line, and the scan start: the node after this
    // requester's last queued line (the head not counted), else the head.
    CopyText(text, kLineBuffer, node->text);
    size_t keyLength = KeyLength(text);
    text[keyLength] = 0;
    StringListNode *last = nullptr;
    for (StringListNode *n = queue->prev; n && n != queue; n = n->prev)
        if (HasKey(n, text, keyLength)) {
            last = n;
            break;
        }
    StringListNode *start = last ? last->next : queue;

    // Walk the turns from there: each visited line's requester marks the
    // first later line of the same requester, which begins the next turn.
    StringListNode *remembered = nullptr;
    for (StringListNode *v = start; v; v = v->next) {
        if (v == remembered) break;
        size_t vKeyLength = KeyLength(v->text);
        for (StringListNode *w = v->next; w && w != remembered; w = w->next)
            if (HasKey(w, v->text, vKeyLength)) {
                remembered = w;
                break;
            }
    }
    return ListSplice(queue, remembered, node);
}

// The '@' part of a queued attributed line's text, or null.
static const char *AtPartOfNode(const StringListNode *node)
{
    const char *blank = std::strchr(node->text, ' ');
    const char *at = std::strchr(node->text, '@');
    return at && (!blank || at < blank) ? at : nullptr;
}

// Held message lines attributed to the host part (its '@' part).
static int CountHeldForHost(const char *atPart)
{
    char host[kHostCompareLength + 2];
    CopyText(host, sizeof host - 1, atPart);
    if (char *blank = std::strchr(host, ' ')) *blank = 0;
    size_t n = std::strlen(host);
    host[n] = ' ';
    host[n + 1] = 0;
    int count = 0;
    for (StringListNode *node = FloodQueue; node; node = node->next) {
        if (node->value != 1 || !node->words1[FLOOD_MESSAGE_LINE]) continue;
        const char *at = AtPartOfNode(node);
        if (at && StartsNoCase(at, host, n + 1)) count++;
    }
    return count;
}

static int CountHeldMessageLines()
{
    int count = 0;
    for (StringListNode *node = FloodQueue; node; node = node->next)
        if (node->value == 1 && node->words1[FLOOD_MESSAGE_LINE]) count++;
    return count;
}

int FloodHoldLine(const char *line, int tag)
{
    if (!OptionSetting(OPT_FLOOD_HOLD_ALL)) {
        const char *p = line;
        while (*p == ' ') p++;
        if (StartsNoCase(p, kNeverHeldA, 5) || StartsNoCase(p, kNeverHeldB, 5)) return 0;
    }
    char text[kLineBuffer];
    if (tag != 1) {
        CopyText(text, line);
        FloodQueue = FloodQueueAdd(FloodQueue, text, 0);
        return 1;
    }

    const char *nick = "", *at = nullptr;
    int attributed = AttributableSender(&nick, &at);
    FloodRequesterKey(text, sizeof text);
    AppendText(text, " ");
    AppendText(text, line);
    const char *keyAt = std::strchr(text, '@');
    if (CountHeldForHost(keyAt) >= OptionSetting(OPT_FLOOD_MAX_PER_ADDRESS)) {
        int seconds = OptionSetting(OPT_FLOOD_IGNORE_SECONDS);
        ServerMessage *m = CurrentServerMessage;
        if (seconds > 0 && attributed && !std::strchr(nick, '.') && m && m->userHost) {
            char mask[kLineBuffer];
            if (at) FormatText(mask, sizeof mask, kIgnoreHostFormat, at);
            else FormatText(mask, sizeof mask, kIgnoreAddressFormat, m->userHost);
            IgnoreListUpdate(StatusWindow, 1, mask, kIgnoreTypes, seconds, 1);
        }
        return 1; // dropped
    }
    FloodQueue = FloodQueueAdd(FloodQueue, text, 1);

    // Too many held message lines: the newest go (never the head).
    int most = OptionSetting(OPT_FLOOD_MAX_HELD);
    while (FloodQueue && CountHeldMessageLines() > most) {
        StringListNode *victim = nullptr;
        for (StringListNode *n = FloodQueue->prev; n && n != FloodQueue; n = n->prev)
            if (n->value == 1 && n->words1[FLOOD_MESSAGE_LINE]) {
                victim = n;
                break;
            }
        if (!victim) break;
        FloodQueue = ListRemoveNode(FloodQueue, victim);
    }
    return 1;
}

int FloodCheck(const char *line, int tag)
{
    if (tag == SEND_TYPED) return 0;
    if (FloodPaused) return FloodHoldLine(line, tag);
    int length = (int)std::strlen(line);
    int budget = OptionSetting(OPT_FLOOD_BYTES);
    if (FloodPauseBytes == 0 || FloodPauseBytes + length < budget) {
        if (FloodAverage == 0 || (length + FloodAverage) / 2 < budget) return 0;
        if (!FloodHoldLine(line, tag)) return 0;
        FloodAverage -= budget / 2;
        if (FloodAverage < 0) FloodAverage = 0;
        FloodPause();
        return 1;
    }
    if (!FloodHoldLine(line, tag)) return 0;
    FloodPause();
    return 1;
}

void FloodPause()
{
    FloodPaused = 1;
    FloodPauseSeconds = 0;
    char line[kLineBuffer];
    FormatText(line, sizeof line, kProbeFormat, CurrentNick, kProbeText);
    SendServerLine(line, SEND_TYPED);
}

int FloodProbeEcho(ServerMessage *message)
{
    if (!message || !message->hasPrefix || !message->words || message->lastIndex < 3) return 0;
    const char *sender = message->words[0], *text = message->words[3];
    if (!sender || !text || strcasecmp(sender, CurrentNick) || std::strcmp(text, kProbeText)) return 0;
    FloodPaused = FloodPauseSeconds = FloodPauseBytes = 0;
    FlushFloodQueue();
    return 1;
}

void FlushFloodQueue()
{
    if (FloodPaused) return;
    while (FloodQueue) {
        const char *text = LineOfNode(FloodQueue);
        if (!text[0]) {
            FloodQueue = ListRemoveHead(FloodQueue); // nothing after the key: discarded
            continue;
        }
        char line[kLineBuffer];
        CopyText(line, text);
        FloodQueue = ListRemoveHead(FloodQueue);
        SendServerLine(line, SEND_TYPED);
        break;
    }
    if (!FloodQueue) return;
    int budget = OptionSetting(OPT_FLOOD_BYTES);
    if ((FloodPauseBytes == 0 || FloodPauseBytes < budget) && (FloodAverage == 0 || FloodAverage < budget)) {
        PostContinueSending();
    } else if (FloodPauseBytes < budget) {
        FloodAverage -= budget / 2;
        if (FloodAverage < 0) FloodAverage = 0;
        FloodPause();
    } else {
        FloodPause();
    }
}
