// Splitting a server line into a ServerMessage and repairing prefix-less
// lines (see server_parser.h). Every write is bounded by the record's line
// copy, word array and added-text buffer.
#include "irc/server_parser.h"

#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/string_list.h"
#include "irc/prefix_tables.h"

namespace {

int LowerAscii(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

int IsWord(const char *word, const char *fixed) { return word && CompareListText(word, fixed) == 0; }

// Copies the line for splitting: leading blanks and one ':' with the blanks
// after it skipped, carriage returns dropped, ending at a line feed or when
// size - 1 characters are in. Returns whether the line had a prefix.
int CleanLineCopy(char *out, size_t size, const char *line)
{
    const char *p = line;
    while (*p == ' ') p++;
    int prefix = *p == ':';
    if (prefix) {
        p++;
        while (*p == ' ') p++;
    }
    size_t n = 0;
    for (; *p && *p != '\n' && n + 1 < size; p++)
        if (*p != '\r') out[n++] = *p;
    out[n] = 0;
    return prefix;
}

// Splits text in place (or only counts when words is null). At most
// maxIndex + 1 words are taken; the trailing index is set in *trailing.
int SplitWords(char *text, char **words, int maxIndex, int32_t *trailing)
{
    if (!*text) return 0;
    int index = 0;
    char *p = text;
    if (words) words[0] = text;
    while (*p && *p != ' ') p++;
    for (;;) {
        if (*p != ' ') break;
        if (words) *p = 0;
        p++;
        while (*p == ' ') p++;
        if (!*p) break;
        if (index >= maxIndex) break;
        index++;
        if (*p == ':') {
            if (words) words[index] = p + 1;
            if (trailing) *trailing = index;
            break;
        }
        if (words) words[index] = p;
        while (*p && *p != ' ') p++;
    }
    return index + 1;
}

// A writable copy of text in the message's added-text buffer (cut to fit);
// the empty text when the buffer is full.
char *AddText(ServerMessage *m, const char *text)
{
    int room = kServerAddedText - m->addedLength;
    if (room <= 1) return m->addedText + kServerAddedText - 1;
    char *at = m->addedText + m->addedLength;
    CopyText(at, (size_t)room, text);
    m->addedLength += (int)std::strlen(at) + 1;
    return at;
}

// Sets the new last index and nulls every entry after it that may hold a
// word (up to the old last index and the three nulls after it).
void SetLastIndex(ServerMessage *m, int last, int oldLast)
{
    m->lastIndex = last;
    for (int i = last + 1; i <= oldLast + 3 && i < m->wordSlots; i++) m->words[i] = nullptr;
}

} // namespace

void ClearServerMessage(ServerMessage *message, char **words, int slots)
{
    std::memset(message, 0, sizeof *message);
    message->words = words;
    message->wordSlots = slots;
    if (words) std::memset(words, 0, sizeof(char *) * (size_t)slots);
}

int SplitServerLine(ServerMessage *message, const char *line)
{
    if (!line) return 0;
    if (!message) {
        char copy[kServerLineCopy];
        CleanLineCopy(copy, sizeof copy, line);
        return SplitWords(copy, nullptr, kServerWordLimit, nullptr);
    }
    // Room is kept for the shift of a prefix-less line and three nulls.
    int maxIndex = message->wordSlots - 5;
    if (!message->words || maxIndex < 0) return 0;
    message->hasPrefix = CleanLineCopy(message->line, sizeof message->line, line);
    message->trailingIndex = 0;
    int count = SplitWords(message->line, message->words, maxIndex, &message->trailingIndex);
    if (count == 0) return 0;
    message->lastIndex = count - 1;
    for (int i = count; i < count + 3; i++) message->words[i] = nullptr;
    message->firstPrintIndex = message->trailingIndex;
    return count;
}

int ServerNumericValue(const char *word)
{
    if (!word || !*word) return 0;
    int value = 0, digits = 0;
    for (const char *p = word; *p; p++) {
        if (*p < '0' || *p > '9' || ++digits > 9) return 0;
        value = value * 10 + (*p - '0');
    }
    return value;
}

void CutSenderAddress(ServerMessage *message)
{
    message->userHost = nullptr;
    char *sender = message->words ? message->words[0] : nullptr;
    if (!sender) return;
    char *bang = std::strchr(sender, '!');
    if (!bang) return;
    *bang = 0;
    message->userHost = bang + 1;
}

namespace {
int Repair(ServerMessage *m, const ServerLineContext *context)
{
    char **w = m->words;
    if (!w || !w[0]) return PREFIXLESS_DISPATCH;
    const char *server = context && context->serverName ? context->serverName : "";
    const char *nick = context && context->ownNick ? context->ownNick : "";
    int oldLast = m->lastIndex;
    switch (LowerAscii((unsigned char)w[0][0])) {
    case 'c':
        if (context && (context->serverType & kServerExtendedChat) && IsWord(w[0], kCreateWord)) {
            char prefix[kServerAddedText];
            FormatText(prefix, sizeof prefix, "%s!%s@%s", nick, context->identUser ? context->identUser : "",
                       server);
            char *channel = oldLast >= 1 ? w[1] : nullptr;
            w[0] = AddText(m, prefix);
            w[1] = AddText(m, kCreateAsCommand);
            w[2] = channel;
            m->trailingIndex = m->trailingIndex == 1 ? 2 : 0;
            SetLastIndex(m, channel ? 2 : 1, oldLast);
        }
        return PREFIXLESS_DISPATCH;
    case 'e':
        if (IsWord(w[0], kErrorWord) || IsWord(w[0], kErrorColonWord)) return PREFIXLESS_ERROR;
        return PREFIXLESS_DISPATCH;
    case 'n':
        if (IsWord(w[0], "NOTICE")) {
            char *text = m->trailingIndex ? w[m->trailingIndex] : AddText(m, kMissingText);
            char *command = w[0];
            w[3] = text;
            w[2] = AddText(m, nick);
            w[1] = command;
            w[0] = AddText(m, server);
            m->trailingIndex = 3;
            SetLastIndex(m, 3, oldLast);
        }
        return PREFIXLESS_DISPATCH;
    case 'p':
        if (IsWord(w[0], "PING")) return PREFIXLESS_PING;
        if (IsWord(w[0], "PONG")) {
            char *text = m->trailingIndex ? w[m->trailingIndex] : AddText(m, kMissingText);
            char *command = w[0];
            char *source = oldLast >= 1 ? w[1] : AddText(m, "");
            w[3] = text;
            w[2] = source;
            w[1] = command;
            w[0] = AddText(m, server);
            m->trailingIndex = 3;
            SetLastIndex(m, 3, oldLast);
        }
        return PREFIXLESS_DISPATCH;
    default:
        if (server[0]) {
            std::memmove(w + 1, w, sizeof(char *) * (size_t)(oldLast + 1));
            w[0] = AddText(m, server);
            if (m->trailingIndex) m->trailingIndex++;
            SetLastIndex(m, oldLast + 1, oldLast + 1);
        }
        return PREFIXLESS_DISPATCH;
    }
}
} // namespace

int RepairPrefixlessLine(ServerMessage *message, const ServerLineContext *context)
{
    int result = Repair(message, context);
    message->firstPrintIndex = message->trailingIndex;
    return result;
}
