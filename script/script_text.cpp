// The script engine's text helpers (see script_text.h). Every copy is
// bounded by the sizes the engine's buffers have: lines and values of 949
// characters, argument texts below 950.
#include "script/script_text.h"

#include <cstdlib>
#include <cstring>

#include "foundation/bounded_text.h"
#include "irc/prefix_tables.h"
#include "script/script_errors.h"
#include "script/script_nodes.h"

namespace {

// Folds ASCII letters alone, whatever the locale; bytes above 127 stay as they are and compare
// exactly.
inline unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? (unsigned char)(c + 32) : c; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether appending piece (with its blank) keeps an argument text below
// the 950 characters an argument may never reach.
bool ArgumentFits(const char *argument, size_t length)
{
    // Counts the joining blank too: with 900 characters used, a piece of 48 fits (949) and one of
    // 49 (950) does not.
    size_t used = strlen(argument);
    return used + (used ? 1 : 0) + length < (size_t)kLineBuffer;
}

// Appends piece to out (size bytes) with one blank before it when out is
// not empty, as the argument and quote collectors join their pieces.
void AppendPiece(char *out, size_t size, const char *piece, size_t length, bool blank)
{
    // out must already hold a terminated string. What does not fit is cut without notice, so
    // callers that must not lose text check the length before they call.
    size_t used = strlen(out);
    if (blank && used && used + 1 < size) {
        out[used++] = ' ';
        out[used] = 0;
    }
    // One byte is kept back for the terminator; room is 0 when out is already full.
    size_t room = used + 1 < size ? size - used - 1 : 0;
    if (length > room) length = room;
    memcpy(out + used, piece, length);
    out[used + length] = 0;
}

void TrimBlanks(char *text)
{
    char *start = text;
    while (*start == ' ') start++;
    size_t n = strlen(start);
    while (n && start[n - 1] == ' ') n--;
    // Source and target overlap when leading blanks are dropped, hence memmove.
    memmove(text, start, n);
    text[n] = 0;
}

} // namespace

int EqualNoCase(const char *a, const char *b)
{
    // A null text compares as an empty one, so two nulls are equal.
    if (!a) a = "";
    if (!b) b = "";
    while (*a && Fold((unsigned char)*a) == Fold((unsigned char)*b)) a++, b++;
    // The loop stops at the first difference or at the end of a. The texts are equal only if both
    // stand at their terminator here.
    return Fold((unsigned char)*a) == Fold((unsigned char)*b);
}

int StartsWithNoCase(const char *text, const char *prefix)
{
    if (!text || !prefix) return 0;
    // If text is the shorter one, its terminator differs from the prefix character and ends the
    // loop, so nothing past it is read. An empty prefix matches any text.
    for (; *prefix; prefix++, text++)
        if (Fold((unsigned char)*text) != Fold((unsigned char)*prefix)) return 0;
    return 1;
}

char *LowerCaseText(char *text)
{
    if (text)
        for (char *p = text; *p; p++) *p = (char)Fold((unsigned char)*p);
    return text;
}

int IsCommentText(const char *text)
{
    if (!text) return 0;
    while (*text == ' ') text++;
    if (*text == ';') return 1;
    // The seven matched characters make text[7] readable. It must end the word, so "commentary" is
    // not a comment.
    return StartsWithNoCase(text, "comment") && (text[7] == ' ' || text[7] == 0);
}

// Appends to what out already holds. The first word is joined without a blank: out "a" with words
// "b" and "c" becomes "ab c". Text beyond kLineBuffer is cut.
char *JoinWords(int first, char *out, char *const *words)
{
    if (!out) return out;
    if (!words || first < 0) return out;
    bool firstWord = true;
    // The vector ends at a null entry or after index 511, whichever comes first.
    for (int i = first; i <= 511 && words[i]; i++) {
        AppendPiece(out, kLineBuffer, words[i], strlen(words[i]), !firstWord);
        firstWord = false;
    }
    return out;
}

int CountWords(const char *text, char separator)
{
    if (!text || !*text) return 0;
    // A leading separator counts as one word of its own, while runs inside the text count once:
    // with ',' the text ",a,b" gives 3 and "a,,b" gives 2.
    int count = text[0] == separator ? 1 : 0;
    for (const char *p = text; *p; p++)
        if (*p != separator && (p == text || p[-1] == separator)) count++;
    return count;
}

int IsTokenInList(const char *list, const char *token, char separator)
{
    if (!list || !token || !*token) return 0;
    size_t length = strlen(token);
    const char *p = list;
    while (*p) {
        while (*p == separator) p++;
        const char *start = p;
        while (*p && *p != separator) p++;
        // Lengths are compared first, so "ab" does not match "abc". Empty tokens cannot match, and
        // neither can a token that contains the separator.
        if ((size_t)(p - start) == length) {
            size_t i = 0;
            while (i < length && Fold((unsigned char)start[i]) == Fold((unsigned char)token[i])) i++;
            if (i == length) return 1;
        }
    }
    return 0;
}

int HasVariableToken(const char *text, char separator)
{
    if (!text) return 0;
    // The sign must start a word: "a %b" counts with a blank as separator, "a%b" does not.
    for (const char *p = text; *p; p++)
        if ((*p == '$' || *p == '%') && (p == text || p[-1] == separator)) return 1;
    return 0;
}

namespace {

// The " { " at p (p points at the blank before the brace) opens a block
// whose first statement is a condition, a loop or a label.
bool BraceStartsStatement(const char *p)
{
    // Steps over the blank, the brace and the blank after it; the caller has checked that all
    // three are there.
    const char *next = p + 3;
    while (*next == ' ') next++;
    if (StartsWithNoCase(next, "if") && next[2] == ' ') return true;
    if (StartsWithNoCase(next, "while") && (next[5] == ' ' || next[5] == 0 || next[5] == '(')) return true;
    return next[0] == ':' && next[1] && next[1] != ' ';
}

// A statement that is a lone brace followed by blanks loses the blanks.
void CutBraceStatement(char *statement)
{
    if ((statement[0] == '{' || statement[0] == '}')) {
        const char *rest = statement + 1;
        while (*rest == ' ') rest++;
        if (!*rest) statement[1] = 0;
    }
}

} // namespace

// Cuts a line into statements at " | ", before a '}' and after some opening braces. "if (%a) {
// echo 1 | echo 2 }" gives "if (%a) { echo 1", "echo 2" and "}", with depths 1, 1 and 0 when depth
// starts at 0. A null result means a comment or a failure, told apart by status; an empty line
// still gives one empty statement.
StringListNode *SplitStatements(const char *line, char *work, int *status, int depth)
{
    int localStatus;
    if (!status) status = &localStatus;
    *status = SPLIT_DONE;
    if (!line) line = "";
    while (*line == ' ') line++;
    if (IsCommentText(line)) {
        *status = SPLIT_COMMENT;
        return nullptr;
    }
    // Separators are overwritten with terminators below, so the cutting is done in work and the
    // caller's line stays intact.
    CopyText(work, kValueBuffer, line);

    StringListNode *list = nullptr;
    char *p = work;
    while (true) {
        while (*p == ' ') p++;
        char *start = p;
        char *next = nullptr; // where the following statement begins, null at the end
        for (char *s = start; *s; s++) {
            if (s[0] != ' ') continue;
            // The bar needs a blank on both sides; "a|b" stays in one statement.
            if (s[1] == '|' && s[2] == ' ') {
                *s = 0;
                next = s + 3;
                break;
            }
            if (s[1] == '{' && s[2] == ' ') {
                // The statement ends right after its brace, so the condition, loop or label inside
                // the block becomes a statement of its own: "if (%a) { if (%b) ..." splits into
                // "if (%a) {" and "if (%b) ...".
                if (BraceStartsStatement(s)) {
                    s[2] = 0;
                    next = s + 3;
                    break;
                }
                const char *after = s + 2;
                while (*after == ' ') after++;
                if (!*after) { // only blanks after the brace
                    s[2] = 0;
                    break;
                }
                // An ordinary command after the brace stays in the same statement as the brace.
                continue;
            }
            if (s[1] == '}' && (s[2] == ' ' || s[2] == 0)) {
                *s = 0;
                // The next statement starts at the brace itself, not after it. The scan looks for
                // a blank first, so that leading brace is not split off again.
                next = s + 1;
                break;
            }
        }
        CutBraceStatement(start);
        bool failed = false;
        StringListNode *node = ListAddNode(list, start, 0, 0);
        if (!node) failed = true;
        if (failed) {
            ListFree(list);
            ReportCommandError(nullptr, nullptr, nullptr, 2);
            *status = SPLIT_FAILED;
            return nullptr;
        }
        // The depth runs on from statement to statement, and from the caller's starting value;
        // each node keeps the depth reached after it.
        depth = CountBraceDepth(node->text, depth, 0);
        StatementDepth(node) = depth;
        if (!next) break;
        p = next;
    }
    return list;
}

// Returns depth changed by the braces that stand as separate words in text. Comments and empty
// texts leave it unchanged. A strict count reports a '}' too many as -1.
int CountBraceDepth(const char *text, int depth, int strict)
{
    if (!text || !*text || IsCommentText(text)) return depth;
    for (const char *p = text; *p; p++) {
        if (*p != '{' && *p != '}') continue;
        // A '{' also counts directly after a ':', so the brace in "text:{" opens a block; "a{" and
        // "{a" do not count.
        bool before = p == text || p[-1] == ' ' || (*p == '{' && p[-1] == ':');
        bool after = p[1] == ' ' || p[1] == 0;
        if (!before || !after) continue;
        depth += *p == '{' ? 1 : -1;
        // A brace that ends the text returns before the checks below, so a closing "}" at depth 0
        // gives -1 in both modes.
        if (p[1] == 0) return depth;
        if (*p == '}') {
            if (strict && depth < 0) return -1;
            if (!strict && depth <= 0) return 0;
        }
    }
    return depth;
}

// Returns the 1-based number of the line to blame, or 0 when the braces balance or the list is
// empty. The forward pass finds a '}' without an opener; if blocks are left open, a second pass
// from the end looks for the '{' without a closer.
int FindUnbalancedBraceLineInList(StringListNode *lines)
{
    int depth = 0, number = 0;
    for (StringListNode *n = lines; n; n = n->next) {
        number++;
        depth = CountBraceDepth(n->text, depth, 1);
        if (depth == -1) return number;
    }
    if (depth == 0 || !lines) return 0;
    depth = 0;
    int fromEnd = 0;
    // The first node's prev is the last node, so the walk begins there and has to stop at lines
    // itself.
    for (StringListNode *n = lines->prev;; n = n->prev) {
        fromEnd++;
        depth = CountBraceDepth(n->text, depth, 1);
        if (depth > 0) return number - fromEnd + 1;
        if (n == lines) break;
    }
    return 0;
}

// Unlike braces, parentheses count wherever they stand, and the result may go below 0.
int CountParenthesisDepth(const char *text, int depth)
{
    if (!text || IsCommentText(text)) return depth;
    for (const char *p = text; *p; p++) {
        if (*p == '(') depth++;
        else if (*p == ')') depth--;
    }
    return depth;
}

// Collects the text between the identifier's '(' and its matching ')', which may spread over
// several tokens, and puts one node per argument after the identifier. Used-up tokens are removed
// as it goes, so after an error the list may already be shorter. Those tokens all follow the
// identifier, so the caller's head stays valid.
int ParseIdentifierArguments(StringListNode *head, StringListNode *identifier, char *work, char *argument,
                             int expected)
{
    argument[0] = 0;
    TokenHasProperty(identifier) = 0;
    char *open = strchr(identifier->text, '(');
    if (!open) return ReportIdentifierError(identifier, work, 0);

    StringListNode *arguments = nullptr;
    // depth starts at 1 for the '(' already passed. kind is the error number reported if the loop
    // ends early; 0 stays when no matching ')' is found.
    int count = 0, depth = 1, kind = 0;
    StringListNode *token = identifier;
    char *scan = open + 1;
    char *pieceStart = scan;
    bool done = false;
    while (!done) {
        char c = *scan;
        if (c == 0) {
            // The token is used up: its piece joins the argument text.
            if (!ArgumentFits(argument, (size_t)(scan - pieceStart))) {
                kind = 3;
                break;
            }
            AppendPiece(argument, kLineBuffer, pieceStart, (size_t)(scan - pieceStart), true);
            // The next token is fetched before this one is removed. The identifier's own token is
            // kept, since it carries the result.
            StringListNode *following = token->next;
            if (token != identifier) head = ListRemoveNode(head, token);
            token = following;
            if (!token) break; // no ')' before the end of the tokens
            scan = pieceStart = token->text;
            continue;
        }
        bool endsArgument = false, closing = false;
        // Commas inside nested parentheses do not separate: "$f(a,$g(b,c))" gives the two
        // arguments "a" and "$g(b,c)".
        if (c == '(') depth++;
        else if (c == ')') {
            if (--depth == 0) endsArgument = closing = true;
        } else if (c == ',' && depth == 1)
            endsArgument = true;
        if (!endsArgument) {
            scan++;
            continue;
        }
        if (!ArgumentFits(argument, (size_t)(scan - pieceStart))) {
            kind = 3;
            break;
        }
        AppendPiece(argument, kLineBuffer, pieceStart, (size_t)(scan - pieceStart), true);
        TrimBlanks(argument);
        // Empty arguments get a node too, so "$f()" counts as one argument.
        StringListNode *made = ListAddNode(arguments, argument, 0, 0);
        if (!made) {
            kind = 8;
            break;
        }
        // An argument that ends in a token marked as having no value passes the mark on and counts
        // as evaluated, so CheckIdentifierArguments can see it at once.
        if (TokenNullValue(token)) {
            TokenNullValue(made) = 1;
            TokenState(made) = TOKEN_EVALUATED;
            TokenBlankBefore(made) = 1;
        }
        count++;
        argument[0] = 0;
        scan++;
        pieceStart = scan;
        done = closing;
    }
    if (!done) {
        ListFree(arguments);
        return ReportIdentifierError(identifier, work, kind);
    }
    // An expected count of 99 accepts any number of arguments.
    if (expected != 99 && count != expected) {
        ListFree(arguments);
        return ReportIdentifierError(identifier, work, count < expected ? 4 : 5);
    }

    // scan points just past the closing ')' inside token.
    char suffix[kLineBuffer] = "";
    // Copied before the next two lines, because scan points into text that they free or cut.
    if (*scan == '.') CopyText(suffix, scan - 1); // ").property"
    if (token != identifier) head = ListRemoveNode(head, token);
    open[1] = 0; // the identifier's text ends after its '('
    if (suffix[0]) {
        // The arguments are now separate nodes, so the name is rebuilt without them:
        // "$f(abc).prop" becomes "$f().prop".
        char text[kLineBuffer];
        CopyText(text, identifier->text);
        AppendText(text, suffix);
        if (!SetTokenValue(nullptr, identifier, text, TokenBlankBefore(identifier))) {
            ListFree(arguments);
            return ReportIdentifierError(identifier, work, 8);
        }
        // SetTokenValue marks its token as evaluated, but this one is still a call waiting for its
        // arguments, so the mark is taken back.
        TokenState(identifier) = TOKEN_NOT_EVALUATED;
        TokenNullValue(identifier) = 0;
        TokenHasProperty(identifier) = 1;
    }
    // The closing ')' has added a node by now, so arguments is not null, and its prev is the last
    // argument.
    TokenLastArgument(arguments->prev) = 1;
    TokenArgumentCount(identifier) = count;
    ListSplice(head, identifier->next, arguments);
    return 1;
}

// Returns 0 when all arguments are evaluated, 1 when one still has to be, and 2 when the list ends
// too early or, with stopAtEmpty, when an argument has no value. The first argument that decides
// wins.
int CheckIdentifierArguments(StringListNode *identifier, int stopAtEmpty)
{
    int count = 0;
    for (StringListNode *t = identifier->next; t; t = t->next) {
        if (TokenState(t) != TOKEN_EVALUATED) return 1;
        if (stopAtEmpty && TokenNullValue(t)) return 2;
        if (++count >= TokenArgumentCount(identifier)) return 0;
    }
    return 2;
}

// Stores a value, cut to kMaxNodeText, and marks the token evaluated. Returns the token's text,
// which may have moved, so older pointers into it must not be used afterwards.
char *SetTokenValue(StringListNode *head, StringListNode *token, const char *value, int blank)
{
    if (!value) value = "";
    size_t length = strlen(value);
    if (length > (size_t)kMaxNodeText) length = kMaxNodeText;
    // The current text's length is the least its storage can hold, so a value no longer than that
    // is written in place. A value that points into the token's own text takes this path, and the
    // memmove below copes with the overlap.
    if (!token->text || strlen(token->text) < length) {
        char *storage = (char *)ListAllocator(length + 10, 1);
        if (!storage) {
            // Without memory the token is left empty and marked as having no value; its state is
            // not changed.
            if (token->text) token->text[0] = 0;
            TokenNullValue(token) = 1;
            return nullptr;
        }
        free(token->text);
        token->text = storage;
    }
    memmove(token->text, value, length);
    token->text[length] = 0;
    TokenNullValue(token) = length == 0;
    // The first token of a list has no blank before it, whatever the caller asks.
    TokenBlankBefore(token) = token == head ? 0 : blank;
    TokenState(token) = TOKEN_EVALUATED;
    return token->text;
}

// Returns the index of the word in which the argument ends, so the caller can go on after it, or
// -1 with an empty out. The words "two and words" with quotes around the first and last give the
// text without quotes and index + 2.
int GetQuotedArgument(char *const *words, int index, char *out, size_t limit, int nameValue)
{
    out[0] = 0;
    if (!words || index < 0 || !words[index]) return -1;
    const char *word = words[index];
    const char *quote = strchr(word, '"');
    if (!quote) {
        if (!nameValue) {
            CopyText(out, limit, word);
            return index;
        }
        const char *equals = strchr(word, '=');
        // In "name=value" form the value follows the '='; an empty value is refused.
        if (equals && equals[1]) {
            CopyText(out, limit, equals + 1);
            return index;
        }
        return -1;
    }
    const char *piece = quote + 1;
    for (int used = 0; used <= 50; used++) {
        size_t have = strlen(out);
        bool blank = used > 0 && piece[0] != ' ';
        // Checked before appending, so an argument that is too long fails instead of being cut.
        if (have + (blank ? 1 : 0) + strlen(piece) >= limit) {
            out[0] = 0;
            return -1;
        }
        AppendPiece(out, limit, piece, strlen(piece), blank);
        // Text after the closing quote in the same word is dropped.
        char *closing = strchr(out, '"');
        if (closing) {
            *closing = 0;
            return index;
        }
        if (!words[++index]) break;
        piece = words[index];
    }
    out[0] = 0;
    return -1;
}

// Returns the token after a possibly quoted argument, without changing the list, or null when the
// quote is not closed.
StringListNode *SkipQuotedTokens(StringListNode *token)
{
    if (!token) return nullptr;
    const char *quote = token->text ? strchr(token->text, '"') : nullptr;
    if (!quote) return token->next;
    if (strchr(quote + 1, '"')) return token->next;
    for (StringListNode *t = token->next; t; t = t->next) {
        // An empty token ends the search and is itself returned, not the one after it.
        if (!t->text || !t->text[0]) return t;
        if (strchr(t->text, '"')) return t->next;
    }
    return nullptr;
}

// Returns 1 when out holds the argument, 0 when there is no token or no closing quote, and 2 when
// the quote runs into a token not yet evaluated. With 0 or 2 the tokens are untouched, so the call
// can be repeated after evaluation.
int GetQuotedArgumentTokens(StringListNode **head, StringListNode *token, char *out, int nameValue)
{
    out[0] = 0;
    if (!token) return 0;
    char *quote = token->text ? strchr(token->text, '"') : nullptr;
    if (!quote) {
        if (!nameValue) {
            CopyText(out, kLineBuffer, token->text);
            return 1;
        }
        // The token is cut at the '=' and keeps the name. Without a '=' out stays empty, yet the
        // result is still 1.
        char *equals = token->text ? strchr(token->text, '=') : nullptr;
        if (equals) {
            *equals = 0;
            CopyText(out, kLineBuffer, equals + 1);
        }
        return 1;
    }
    AppendPiece(out, kLineBuffer, quote + 1, strlen(quote + 1), false);
    StringListNode *last = token;
    while (!strchr(out, '"')) {
        last = last->next;
        if (!last) {
            out[0] = 0;
            return 0;
        }
        if (TokenState(last) != TOKEN_EVALUATED) {
            out[0] = 0;
            return 2;
        }
        const char *piece = last->text ? last->text : "";
        AppendPiece(out, kLineBuffer, piece, strlen(piece), piece[0] != ' ');
    }
    *strchr(out, '"') = 0;
    *quote = 0;
    // The first token keeps what stood before the quote, and the tokens the argument used are
    // removed up to last. Nothing is removed when the quote closed in the first token.
    while (token->next && last != token) {
        StringListNode *gone = token->next;
        bool end = gone == last;
        *head = ListRemoveNode(*head, gone);
        if (end) break;
    }
    return 1;
}

// Formats "N", "N-" or "N-M" from the positional parameters, followed by any text behind the
// number. Returns 0 with an empty out when the range yields no text.
int FormatParameterRange(const char *range, char *out, char *const *parameters, int count, char prefix)
{
    out[0] = 0;
    if (!range || range[0] == '-') return 0; // a negative N
    // Both numbers stop growing once they reach 100000, so a long row of digits cannot overflow;
    // the digits left over are skipped.
    long n = 0;
    const char *rest = range;
    while (IsDigit(*rest) && n < 100000) n = n * 10 + (*rest++ - '0');
    while (IsDigit(*rest)) rest++;
    long m = 0; // 0 a single parameter, else the last of a range
    if (*rest == '-') {
        rest++;
        if (IsDigit(*rest)) {
            while (IsDigit(*rest) && m < 100000) m = m * 10 + (*rest++ - '0');
            if (m == 0) m = -1; // "N-0": an empty range
        } else
            m = 999;
    }
    // 0, or a text without a leading number, gives the number of parameters. Entry 0 is not a
    // parameter, so a count of 4 gives "3".
    if (n == 0) {
        FormatText(out, kLineBuffer, "%d", parameters && count > 0 ? count - 1 : 0);
        return 1;
    }
    if (!parameters) return 0;
    if (m == 0) {
        if (n < count && parameters[n]) {
            // The prefix goes before a single non-empty parameter that is not a channel name;
            // ranges do not get it.
            if (prefix && parameters[n][0] && !IsChannelName(parameters[n])) {
                char p[2] = {prefix, 0};
                CopyText(out, kLineBuffer, p);
            }
            AppendText(out, kLineBuffer, parameters[n]);
        }
    } else {
        // For "2-3" with the parameters a, b and c this gives "b c". A range that reaches past the
        // last parameter simply ends there.
        for (long i = n; i <= m && i < count; i++) {
            if (!parameters[i]) break;
            AppendPiece(out, kLineBuffer, parameters[i], strlen(parameters[i]), true);
        }
    }
    if (!out[0]) return 0;
    while (IsDigit(*rest)) rest++;
    AppendText(out, kLineBuffer, rest);
    return 1;
}
