// The evaluator: passes over a token list until every token holds its value.
// The first pass scans for evaluation brackets and evaluates their contents
// first, innermost first; later passes evaluate the remaining tokens in
// order. Identifiers with arguments split them into tokens of their own and
// are called again when their last argument is ready. Everything happens in
// place on the list and the context's three buffers; a token's text is
// reallocated only when its value outgrows it.
#include "script/evaluator.h"

#include <cstdlib>
#include <cstring>

#include "builtins/builtins_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/error_sound.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "frame/colours.h"
#include "frame/line_printer.h"
#include "frame/window_list.h"
#include "script/identifier_dispatch.h"
#include "script/script_errors.h"
#include "script/script_execution.h"
#include "script/script_standins.h"
#include "script/script_text.h"
#include "script/script_window_text.h"

// Turns a list of script tokens into values, working on the list itself. EvaluateScriptText splits
// a free text into tokens, calls EvaluateTokens until the outcome is no longer EVALUATION_AGAIN
// and joins the values back into the caller's text. EvaluateTokens builds an Evaluator, whose Run
// chooses the next token and hands it to EvaluateToken. A text of several words, or an
// identifier's result that is itself a line, goes through EvaluateLineValue, which calls
// EvaluateTokens again one depth deeper. Nested evaluations share the context's result, work1 and
// work2, so their contents do not survive a nested call. When set, the two hooks replace the
// matching entry points.
int (*StandinEvaluateScriptText)(HWND, char *, const char *, const char *, int, ScriptFileRecord *) = nullptr;
int (*StandinEvaluateTokensHook)(EvaluationContext *) = nullptr;

namespace {

// Counts steps across evaluations: Ctrl+Break is read every kBreakPollSteps.
int BreakStepCounter = 0;

// Arguments from the 64th on share the last slot, so a value in one of them marks all of them as
// values.
constexpr int kMaxTrackedArguments = 64;

bool IsLone(const char *text, const char *word) { return text && !strcmp(text, word); }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// Joins the evaluated tokens that hold a value into out (size bytes), a
// blank before each token that asks for one (never at the start), stopping
// before the token that would bring the length to kEvaluatedTextLimit.
void JoinEvaluatedTokens(StringListNode *head, char *out, size_t size)
{
    out[0] = 0;
    size_t length = 0;
    for (StringListNode *t = head; t; t = t->next) {
        if (TokenState(t) != TOKEN_EVALUATED || TokenNullValue(t) || !t->text) continue;
        size_t piece = strlen(t->text);
        bool blank = length > 0 && TokenBlankBefore(t);
        // A token that does not fit is left out whole, never cut. The second test reserves room
        // for a blank and the terminator: with size 10 and 4 characters written, a piece of 4
        // passes (9 < 10) and a piece of 5 stops the loop.
        if (length + piece + (blank ? 1 : 0) >= (size_t)kEvaluatedTextLimit || length + piece + 1 >= size) break;
        if (blank) out[length++] = ' ';
        memcpy(out + length, t->text, piece);
        length += piece;
        out[length] = 0;
    }
}

// Prints at once instead of filling ScriptErrorText, so if that text is empty the callers treat
// the failure as a silent one.
void PrintTooLong()
{
    char text[kValueBuffer];
    LoadResString(MSG_EVALUATION_TOO_LONG, text);
    if (StatusWindow) PrintLine(StatusWindow, text, InfoColour);
}

struct Evaluator {
    EvaluationContext *c;
    StringListNode *head;
    // Counted per pass: Run sets it back to 0 at the start of each one.
    int steps = 0;
    // Set when the last argument of an identifier was visited but has no value yet; Run then goes
    // over the list again.
    bool anotherPass = false;
    // The bracket range being evaluated: from rangeStart up to rangeStop.
    StringListNode *rangeStart = nullptr, *rangeStop = nullptr;

    // The head is a working copy. Removing tokens can change it, so the context's own head is
    // stale until EvaluateTokens writes it back.
    explicit Evaluator(EvaluationContext *context) : c(context), head(*context->tokens) {}

    // Unlinks and frees a token, keeping the condition slot and the range
    // marks on live nodes.
    void Remove(StringListNode *t)
    {
        // The slot moves to the following token, or to the preceding one at the end of the list.
        // The head has no predecessor, so removing a lone head leaves the slot empty.
        if (c->conditionTokens && *c->conditionTokens == t)
            *c->conditionTokens = t->next ? t->next : (t != head ? t->prev : nullptr);
        if (rangeStart == t) rangeStart = t->next;
        if (rangeStop == t) rangeStop = t->next;
        head = ListRemoveNode(head, t);
    }

    // Replaces the token's text and records whether it came from an evaluation (isValue 1) or from
    // the script (0). That mark decides whether a text with blanks may later be evaluated as a
    // line. Callers that want the token visited again must reset its state after this call.
    bool Store(StringListNode *t, const char *value, int isValue)
    {
        if (!SetTokenValue(head, t, value, 1)) {
            ReportCommandError(nullptr, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
            return false;
        }
        TokenIsValue(t) = isValue;
        return true;
    }

    // A word that stays as it is written.
    void Keep(StringListNode *t)
    {
        TokenState(t) = TOKEN_EVALUATED;
        TokenBlankBefore(t) = t != head;
        TokenIsValue(t) = 0;
    }

    bool Step()
    {
        // Both failures here leave a message in ScriptErrorText, which makes EvaluateLineValue
        // fail as well, so the enclosing evaluations end too.
        if (++steps > kEvaluationStepLimit) {
            LoadResString(MSG_EVALUATION_TOO_LONG, ScriptErrorText);
            PlayErrorSound(0);
            return false;
        }
        if (++BreakStepCounter >= kBreakPollSteps) {
            BreakStepCounter = 0;
            // The key reader is a pointer that may be unset; then only the step limit ends a long
            // pass.
            if (BreakKeyHeld && BreakKeyHeld()) {
                LoadResString(MSG_EVALUATION_BREAK, ScriptErrorText);
                PlayErrorSound(0);
                return false;
            }
        }
        return true;
    }

    // After a token was visited: the last argument of an identifier sends
    // the walk back to the identifier once it is evaluated.
    void AfterVisit(StringListNode *t, StringListNode **next)
    {
        if (!TokenLastArgument(t)) return;
        if (TokenState(t) != TOKEN_EVALUATED) {
            anotherPass = true;
            return;
        }
        // The nearest token before t with a nonzero argument count owns it. The walk stops at the
        // head and does not follow its prev link.
        StringListNode *owner = nullptr;
        for (StringListNode *x = t; x != head;) {
            x = x->prev;
            if (TokenArgumentCount(x)) {
                owner = x;
                break;
            }
        }
        if (!owner) return;
        // An owner that already has its value only needs its argument marks cleared. Otherwise it
        // is visited next, so it is called again as soon as its last argument is ready.
        if (TokenState(owner) == TOKEN_EVALUATED) {
            TokenArgumentCount(owner) = 0;
            TokenLastArgument(t) = 0;
        } else
            *next = owner;
    }

    // The joiner outside brackets: joins the values of its neighbours once
    // both are evaluated. The joined text is a value.
    bool JoinOutside(StringListNode *t, StringListNode **next)
    {
        // A joiner with nothing on its left has nothing to join and disappears.
        if (t == head) {
            Remove(t);
            *next = head;
            return true;
        }
        StringListNode *left = t->prev;
        // Of two joiners in a row the earlier, waiting one is dropped, so "a $+ $+ b" joins like
        // "a $+ b".
        if (left != t && IsLone(left->text, "$+") && TokenState(left) == TOKEN_JOIN_WAITING) {
            Remove(left);
            if (t == head) {
                Remove(t);
                *next = head;
                return true;
            }
            left = t->prev;
        }
        StringListNode *right = t->next;
        if (!right) {
            Remove(t);
            *next = nullptr;
            return true;
        }
        // A waiting joiner is not evaluated, which keeps Run making passes. For "a $+ b $+ c" the
        // first plain pass gives the three words their values while both joiners wait; the next
        // pass makes "ab" and goes straight on to the second joiner, which makes "abc".
        if (TokenReevaluate(right) || TokenState(left) != TOKEN_EVALUATED || TokenState(right) != TOKEN_EVALUATED) {
            TokenState(t) = TOKEN_JOIN_WAITING;
            *next = right;
            return true;
        }
        const char *a = TokenNullValue(left) || !left->text ? "" : left->text;
        const char *b = TokenNullValue(right) || !right->text ? "" : right->text;
        size_t la = strlen(a), lb = strlen(b);
        if (la + lb > (size_t)kMaxNodeText) return ReportCommandError(nullptr, "$+", nullptr, CMD_ERROR_RESULT_TOO_LONG);
        memcpy(c->work1, a, la);
        memcpy(c->work1 + la, b, lb);
        c->work1[la + lb] = 0;
        // The nodes may go only after the copy into work1, since b points into the text of right.
        Remove(t);
        Remove(right);
        if (!Store(left, c->work1, 1)) return false;
        *next = left->next;
        return true;
    }

    // The joiner inside a bracket range: the left neighbour's text and the
    // right neighbour's text as written become the left neighbour, which is
    // evaluated once more (so "[ % $+ name ]" reads the variable %name). A
    // text made with a value stays a value: it is looked up as one word but
    // never split and evaluated as a line.
    bool JoinInRange(StringListNode *t, StringListNode **next)
    {
        while (t->next && IsLone(t->next->text, "$+")) Remove(t->next);
        StringListNode *right = t->next;
        // Without a left neighbour the joiner is dropped, and the token that becomes the head is
        // marked for evaluation again.
        if (t == head) {
            Remove(t);
            if (head) TokenState(head) = TOKEN_NOT_EVALUATED;
            *next = head;
            return true;
        }
        StringListNode *left = t->prev;
        if (!right) {
            Remove(t);
            *next = nullptr;
            return true;
        }
        // The right neighbour has usually not been visited yet, so its text is still the written
        // one: "name", not a value.
        const char *a = TokenNullValue(left) || !left->text ? "" : left->text;
        const char *b = TokenNullValue(right) || !right->text ? "" : right->text;
        size_t la = strlen(a), lb = strlen(b);
        if (la + lb > (size_t)kMaxNodeText) return ReportCommandError(nullptr, "$+", nullptr, CMD_ERROR_RESULT_TOO_LONG);
        memcpy(c->work1, a, la);
        memcpy(c->work1 + la, b, lb);
        c->work1[la + lb] = 0;
        int isValue = TokenIsValue(left) || TokenIsValue(right);
        Remove(t);
        Remove(right);
        if (!Store(left, c->work1, isValue)) return false;
        // Store left the token evaluated. Resetting the state makes Run find it pending at the end
        // of the range and go round once more, and that round reads the joined name.
        TokenState(left) = TOKEN_NOT_EVALUATED;
        TokenBlankBefore(left) = 0;
        *next = left->next;
        return true;
    }

    // Numbers become "1" for zero and "0" for anything else, so a value of 5 gives "0". An empty
    // value counts as false, and a text that is neither a number nor one of the two truth words
    // becomes empty.
    void Negate(StringListNode *t)
    {
        const char *v = TokenNullValue(t) || !t->text ? "" : t->text;
        const char *to;
        if (IsNumber(v)) to = strtod(v, nullptr) == 0 ? "1" : "0";
        else if (!v[0] || !strcmp(v, kFalseText)) to = kTrueText;
        else if (!strcmp(v, kTrueText)) to = kFalseText;
        else to = "";
        int blank = TokenBlankBefore(t);
        SetTokenValue(head, t, to, blank);
    }

    // Whether the tokens after an identifier, up to its closing ')', hold a
    // value; if so, which of its arguments (by the split the argument parser
    // makes) hold text of a value.
    bool ArgumentsHoldValues(StringListNode *identifier, bool *holds)
    {
        const char *open = strchr(identifier->text, '(');
        if (!open) return false;
        bool any = false;
        int depth = 1, index = 0;
        for (int i = 0; i < kMaxTrackedArguments; i++) holds[i] = false;
        StringListNode *t = identifier;
        const char *p = open + 1;
        for (;;) {
            // The identifier's own text is written in the script, so only the tokens after it can
            // count as values.
            bool value = t != identifier && TokenState(t) == TOKEN_EVALUATED && TokenIsValue(t);
            for (; *p; p++) {
                if (*p == '(') depth++;
                else if (*p == ')') {
                    // Only the ')' that matches the identifier's own '(' ends the search; inner
                    // pairs just change the depth.
                    if (--depth == 0) return any;
                } else if (*p == ',' && depth == 1) {
                    // Only commas outside inner parentheses separate arguments. With the tokens
                    // "$f(a,", a value "x y" and ")", the comma moves index to 1 and the 'x' then
                    // sets holds[1], while holds[0] stays false.
                    if (index < kMaxTrackedArguments - 1) index++;
                    continue;
                }
                if (value && *p != ' ') holds[index] = any = true;
            }
            t = t->next;
            // The closing ')' may be missing; what was found so far still counts.
            if (!t || !t->text) return any;
            p = t->text;
        }
    }

    // Calls the identifier of token t (name after the '$'s); the fallbacks
    // for names that the dispatch does not know.
    int CallIdentifier(StringListNode *t, const char *name, int hash)
    {
        IdentifierCall call = {};
        call.context = c;
        call.window = c->window;
        // Handlers splice in and remove tokens, so they need the address of the head and not a
        // copy.
        call.head = &head;
        call.token = t;
        call.result = c->result;
        call.work1 = c->work1;
        call.work2 = c->work2;
        call.name = name;
        call.rest = name + strlen(name);
        call.hashForm = hash;
        c->result[0] = 0;

        bool holds[kMaxTrackedArguments];
        // The value marks must be read before the call, because the split replaces the tokens that
        // carry them. A nonzero argument count means the split was done on an earlier visit.
        bool guard = !TokenArgumentCount(t) && ArgumentsHoldValues(t, holds);

        int r;
        if (name[0] == '(') r = IdentEvaluate(call);
        else {
            r = DispatchIdentifier(call);
            // An unknown name is tried first as an event identifier, if the text belongs to an
            // event, and then as a user-defined one.
            if (r == IDENT_UNKNOWN) {
                r = IDENT_UNKNOWN;
                if (c->eventIdentifiers) {
                    // The name is cut at '(' in a copy, because it points into the token, which
                    // must keep its arguments for the user-defined call below.
                    CopyText(c->work2, kLineBuffer, name);
                    char *cut = strchr(c->work2, '(');
                    if (cut) *cut = 0;
                    int e = EventIdentifier(c->work2, c->result, c->eventContext);
                    if (e == 1) r = IDENT_DONE;
                    else if (e == 0) {
                        c->result[0] = 0;
                        r = IDENT_DONE;
                    }
                }
                if (r == IDENT_UNKNOWN) r = IdentCallUserDefined(call);
            }
        }
        // Runs only after the call that made the split. Without it, a value that happens to read
        // "%x" or "$f" would be evaluated as if the script had written it.
        if (guard && r == IDENT_NOT_READY && TokenArgumentCount(t)) {
            // Arguments made of values are values: they are not evaluated again.
            StringListNode *a = t->next;
            for (int i = 0; a && i < TokenArgumentCount(t); i++, a = a->next) {
                if (!holds[i < kMaxTrackedArguments ? i : kMaxTrackedArguments - 1]) continue;
                TokenState(a) = TOKEN_EVALUATED;
                TokenIsValue(a) = 1;
                TokenNullValue(a) = !a->text || !a->text[0];
                TokenBlankBefore(a) = 1;
            }
        }
        return r;
    }

    // Evaluates one token; *next receives the token to visit next. false
    // ends the evaluation with 0.
    bool EvaluateToken(StringListNode *t, bool inRange, StringListNode **next)
    {
        *next = t->next;
        if (!t->text) {
            Keep(t);
            return true;
        }
        char *s = t->text;
        // Must come before the general '$' branch, which would send the joiner to JoinOutside and
        // wait for the values of both neighbours.
        if (inRange && IsLone(s, "$+")) return JoinInRange(t, next);

        // A text that holds an earlier value with words to evaluate.
        if (!TokenIsValue(t) && strchr(s, ' ') && HasVariableToken(s, ' ')) {
            // The value needs its own buffer, since the nested evaluation writes into the shared
            // ones.
            char value[kValueBuffer];
            if (!EvaluateLineValue(c, s, value)) return false;
            if (!Store(t, value, 1)) return false;
            AfterVisit(t, next);
            return true;
        }

        int hash = 0;
        const char *word = s;
        // "#$name" calls the identifier with the hash form set, a lone "#" becomes a channel name,
        // and any other word with '#' in front stays as written.
        if (s[0] == '#') {
            if (s[1] == '$') {
                hash = 1;
                word = s + 1;
            } else if (!s[1]) {
                c->result[0] = 0;
                if (!c->eventIdentifiers || EventIdentifier("eventchannel", c->result, c->eventContext) != 1) {
                    // The failed lookup may have left text behind, and the channel name is
                    // appended.
                    c->result[0] = 0;
                    AppendChannelName(c->window, c->result);
                }
                if (!Store(t, c->result, 1)) return false;
                AfterVisit(t, next);
                return true;
            } else {
                Keep(t);
                AfterVisit(t, next);
                return true;
            }
        }

        bool negated = false;
        if (!hash && c->conditionTokens && *c->conditionTokens && s[0] == '!' && (s[1] == '$' || s[1] == '%')) {
            // The '!' is taken off in place; the moved length includes the terminator (3 bytes for
            // "!%n"). Every way out that leaves the token unfinished must put it back, or the next
            // visit would not negate.
            memmove(s, s + 1, strlen(s));
            negated = true;
        }

        if (word[0] == '$') {
            const char *name = word + 1;
            int demand = 0;
            if (!name[0] || (name[0] == '$' && !name[1])) {
                Keep(t);
                AfterVisit(t, next);
                return true;
            }
            // With "$$name" an empty value stops the whole evaluation instead of being used.
            if (name[0] == '$') {
                demand = 1;
                name++;
            }
            int r;
            if (IsDigitChar(name[0])) {
                FormatParameterRange(name, c->result, c->parameters, c->parameterCount, hash ? '#' : 0);
                r = IDENT_DONE;
            } else if (name[0] == '+' && !name[1] && !hash && !demand) {
                if (negated) {
                    memmove(s + 1, s, strlen(s) + 1);
                    s[0] = '!';
                }
                return JoinOutside(t, next);
            } else if (name[0] == '+' && name[1] == ' ') {
                if (TokenIsValue(t)) {
                    CopyText(c->result, kLineBuffer, name + 2);
                    r = IDENT_DONE;
                } else {
                    // Copied first because name points into the very text that Store replaces. The
                    // shortened token is then visited again as script text.
                    CopyText(c->work1, kLineBuffer, name + 2);
                    if (!Store(t, c->work1, 0)) return false;
                    TokenState(t) = TOKEN_NOT_EVALUATED;
                    *next = t;
                    return true;
                }
            } else
                r = CallIdentifier(t, name, hash);

            if (r == IDENT_ABORT) return false;
            // The next token is read again from t after the call, because the split may have put
            // the arguments right behind it.
            if (r == IDENT_NOT_READY) {
                if (negated) {
                    size_t n = strlen(t->text);
                    memmove(t->text + 1, t->text, n + 1);
                    t->text[0] = '!';
                }
                *next = t->next;
                AfterVisit(t, next);
                return true;
            }
            // A handler may have given the token its value itself; then the result buffer is not
            // used.
            if (TokenState(t) != TOKEN_EVALUATED) {
                if (r == IDENT_EVALUATE_LINE && c->result[0]) {
                    char value[kValueBuffer];
                    if (!EvaluateLineValue(c, c->result, value)) return false;
                    if (!Store(t, value, 1)) return false;
                } else if (!Store(t, c->result, 1))
                    return false;
            }
            // Tested before the negation, which would turn an empty value into the true text.
            // Clearing the error text makes this a silent stop: a nested line becomes empty and
            // EvaluateScriptText prints no error.
            if (demand && (TokenNullValue(t) || !t->text[0])) {
                ScriptErrorText[0] = 0;
                return false;
            }
            if (negated) Negate(t);
            *next = t->next;
            AfterVisit(t, next);
            return true;
        }

        if (word[0] == '%') {
            if (!word[1]) {
                Keep(t);
                AfterVisit(t, next);
                return true;
            }
            StringListNode *condition = c->conditionTokens ? *c->conditionTokens : nullptr;
            c->result[0] = 0;
            char *value = EvaluateVariableToken(head, t, condition, c->result, c->locals, inRange);
            // The variable reader may also finish the token itself; a null value is stored as an
            // empty one.
            if (TokenState(t) != TOKEN_EVALUATED && !Store(t, value ? value : "", 1)) return false;
            if (negated) Negate(t);
            *next = t->next;
            AfterVisit(t, next);
            return true;
        }

        if (IsLone(s, "{") || IsLone(s, "}")) {
            // *next was read at the top, so the walk goes on although the token is freed.
            Remove(t);
            return true;
        }
        Keep(t);
        AfterVisit(t, next);
        return true;
    }

    // The first pass handles brackets, the later ones walk the whole list until nothing is
    // pending. Returns 1 when every token has its value, 0 on an error or when a limit is reached.
    int Run()
    {
        int passes = 0, rounds = 0;
        int bracket = 1; // 1 scanning for brackets, 2 in a bracket range, 0 plain
        for (;;) {
            passes++;
            steps = 0;
            anotherPass = false;
            int openings = 0;
            StringListNode *opening = nullptr;
            StringListNode *t = head;
            for (;;) {
                // Tested before the end of the list, because rangeStop is null when the bracket
                // closes the line. The rounds add up over all ranges of this run.
                if (bracket == 2 && t == rangeStop) {
                    if (++rounds > kEvaluationPassLimit) {
                        PrintTooLong();
                        return 0;
                    }
                    bool pending = false;
                    for (StringListNode *x = rangeStart; x && x != rangeStop; x = x->next) {
                        // A token marked for another look loses both marks here, so the next line
                        // already counts it as pending.
                        if (TokenReevaluate(x)) TokenReevaluate(x) = TokenState(x) = 0;
                        if (TokenState(x) != TOKEN_EVALUATED) pending = true;
                    }
                    if (pending) {
                        t = rangeStart;
                        continue;
                    }
                    bracket = 1;
                    // More than one '[' seen means that an outer pair is still open, and the scan
                    // must start again to find it. For "[ a [ b ] ]" the range b comes first with
                    // openings at 2, then the scan from the head finds the range a b.
                    t = openings > 1 ? head : rangeStop;
                    openings = 0;
                    opening = nullptr;
                    continue;
                }
                if (!t) break;
                if (!Step()) return 0;
                if (bracket == 1) {
                    StringListNode *following = t->next;
                    const char *s = t->text ? t->text : "";
                    // Evaluated tokens are passed over, so a value that reads "[" does not open a
                    // range.
                    if (TokenState(t) == TOKEN_EVALUATED || (s[0] != '[' && s[0] != ']')) {
                        t = following;
                        continue;
                    }
                    if (!strcmp(s, "[")) {
                        openings++;
                        opening = t;
                    } else if (!strcmp(s, "[[") || !strcmp(s, "]]")) {
                        // A doubled bracket stands for one literal bracket; storing it marks it
                        // evaluated, so this scan will not pair it.
                        if (!Store(t, s[0] == '[' ? "[" : "]", 0)) return 0;
                    } else if (strcmp(s, "]")) {
                        Keep(t);
                    } else if (opening) {
                        // An empty pair vanishes, and the scan starts over with its counts reset.
                        if (opening->next == t) {
                            Remove(opening);
                            Remove(t);
                            t = head;
                            openings = 0;
                            opening = nullptr;
                            continue;
                        }
                        // The neighbours are read before the two brackets are freed.
                        StringListNode *first = opening->next, *last = t->prev;
                        rangeStop = t->next;
                        Remove(opening);
                        Remove(t);
                        rangeStart = first;
                        // A single token is evaluated again even if it has a value. In "[ [ %a ]
                        // ]" the inner pair gives the value of %a; if that is "%b", the outer pair
                        // reads the variable %b.
                        if (first == last) {
                            TokenState(first) = TOKEN_NOT_EVALUATED;
                            TokenBlankBefore(first) = 0;
                            TokenIsValue(first) = 0; // the script asked for the value's value
                        }
                        bracket = 2;
                        t = rangeStart;
                        continue;
                    }
                    t = following;
                    continue;
                }
                // Skipped without AfterVisit. For "$calculate(1+2)" the three words are marked
                // evaluated at the split, so nothing sends the walk back, and the identifier is
                // called again only on the next pass.
                if (TokenState(t) == TOKEN_EVALUATED) {
                    t = t->next;
                    continue;
                }
                // An unevaluated bracket met inside the range needs the pairing done by the scan,
                // so the scan starts again at the head.
                if (bracket == 2 && t->text && (!strcmp(t->text, "[") || !strcmp(t->text, "]"))) {
                    bracket = 1;
                    t = head;
                    openings = 0;
                    opening = nullptr;
                    continue;
                }
                StringListNode *next = nullptr;
                if (!EvaluateToken(t, bracket == 2, &next)) return 0;
                t = next;
            }
            // The bracket scan runs once to the end of the list; from here on the passes are plain
            // and start at the head.
            if (bracket != 0) {
                bracket = 0;
                continue;
            }
            if (anotherPass) continue;
            bool pending = false;
            for (StringListNode *x = head; x; x = x->next) {
                if (TokenReevaluate(x)) TokenReevaluate(x) = TokenState(x) = 0;
                if (TokenState(x) != TOKEN_EVALUATED) pending = true;
            }
            if (!pending) return 1;
            if (passes >= kEvaluationPassLimit) {
                PrintTooLong();
                return 0;
            }
        }
    }
};

} // namespace

int EvaluateTokens(EvaluationContext *context)
{
    if (StandinEvaluateTokensHook) return StandinEvaluateTokensHook(context);
    // Cleared on every call, which is why EvaluateLineValue gives its nested context a flag of its
    // own.
    if (context->repeatFlag) *context->repeatFlag = 0;
    // Too deep a nesting fails without writing a message.
    if (context->depth > kEvaluationDepthLimit) return EVALUATION_ABORT;
    Evaluator evaluator(context);
    // The head is written back even after a failure, because the caller still joins or frees the
    // list and the old head may be gone.
    int result = evaluator.Run();
    *context->tokens = evaluator.head;
    return result;
}

// Evaluates text as a line of its own and writes the joined values into out, which must hold
// kValueBuffer bytes. Returns 0 only for a failure with a message; empty text and silent failures
// give 1 with out empty.
int EvaluateLineValue(EvaluationContext *context, const char *text, char *out)
{
    // The text may lie in the context's result buffer, which the nested evaluation overwrites.
    char copy[kScriptBufferSize];
    CopyText(copy, sizeof copy, text);
    out[0] = 0;
    char *p = copy;
    while (*p == ' ') p++;
    if (!*p) return 1;
    StringListNode *list = SplitTokens(p, ' ');
    if (!list) return ReportCommandError(nullptr, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
    while (list && IsLone(list->text, "{")) list = ListRemoveHead(list);
    // The copy keeps the buffers, parameters and locals of the outer evaluation; only the list,
    // the repeat flag and the depth are its own.
    EvaluationContext nested = *context;
    int repeat = 0;
    nested.tokens = &list;
    nested.repeatFlag = &repeat;
    nested.depth = context->depth + 1;
    int result = EVALUATION_DONE;
    while (list) {
        result = EvaluateTokens(&nested);
        if (result != EVALUATION_AGAIN) break;
    }
    // A $* found in the nested line is passed up; the outer flag is only ever set here, never
    // cleared.
    if (repeat && context->repeatFlag) *context->repeatFlag = 1;
    if (result == EVALUATION_DONE) JoinEvaluatedTokens(list, out, kValueBuffer);
    ListFree(list);
    // A nested line that failed with an error ends the evaluation; one that
    // failed silently (too deep, a demanded value was empty) is empty.
    if (result == EVALUATION_ABORT && ScriptErrorText[0]) return 0;
    return 1;
}

// Evaluates text in place, so it must be writable and hold kValueBuffer bytes. Returns the outcome
// of the last evaluation, or 0 for a null text or when memory ran out.
int EvaluateScriptText(HWND window, char *text, const char *first, const char *second, int eventIdentifiers,
                       ScriptFileRecord *scriptFile)
{
    if (StandinEvaluateScriptText)
        return StandinEvaluateScriptText(window, text, first, second, eventIdentifiers, scriptFile);
    if (!text) return 0;
    if (!window || !IsWindow(window)) window = StatusWindow;
    char *result = (char *)malloc(kScriptBufferSize);
    char *work1 = (char *)malloc(kScriptBufferSize);
    char *work2 = (char *)malloc(kScriptBufferSize);
    if (!result || !work1 || !work2) {
        free(result);
        free(work1);
        free(work2);
        return ReportCommandError(window, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
    }
    const char *p = text;
    while (*p == ' ') p++;
    CopyText(result, kScriptBufferSize, p);
    int outcome = EVALUATION_DONE;
    StringListNode *list = nullptr;
    if (result[0]) {
        list = SplitTokens(result, ' ');
        if (!list) outcome = ReportCommandError(window, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
    }
    char empty[1] = "";
    char *vector[3] = {empty, (char *)first, (char *)second};
    // Slot 0 is unused, so first is $1 and second is $2, with a count of 3 when both are given.
    // Without first there are no parameters, even if second is set.
    int count = first ? (second ? 3 : 2) : 0;
    char *lastAnswer = nullptr;
    int repeat = 0;
    EvaluationContext context = {};
    context.window = window;
    context.tokens = &list;
    context.result = result;
    context.work1 = work1;
    context.work2 = work2;
    context.parameters = count ? vector : nullptr;
    context.parameterCount = count;
    context.repeatFlag = &repeat;
    context.lastAnswer = &lastAnswer;
    context.eventIdentifiers = eventIdentifiers;
    context.show = 1;
    context.statementDepth = 1;
    // The record is handed on only if it is one of the known script files; otherwise the text runs
    // without one.
    context.scriptFile = IsAnyScriptFile(scriptFile) ? scriptFile : nullptr;
    context.depth = 1;
    while (list) {
        while (list && IsLone(list->text, "{")) list = ListRemoveHead(list);
        if (!list) break;
        outcome = EvaluateTokens(&context);
        if (outcome != EVALUATION_AGAIN) break;
    }
    // Joined after a failure too, so the caller's text then holds the values that were ready by
    // that point.
    JoinEvaluatedTokens(list, work1, kScriptBufferSize);
    CopyText(text, kValueBuffer, work1);
    ListFree(list);
    free(lastAnswer);
    free(result);
    free(work1);
    free(work2);
    // Only failures that left a message are printed, with an empty location because a free text
    // belongs to no script line.
    if (outcome == EVALUATION_ABORT && ScriptErrorText[0]) {
        ScriptErrorLocation nowhere = {};
        PrintScriptError(window, &nowhere);
    }
    return outcome;
}
