// The $calculate identifier (see calculate_identifier.h). The expression is
// rewritten into one token per word so that the evaluator, not the
// calculator, evaluates the identifiers and variables in it.
#include "script/calculate_identifier.h"

#include <cstring>

#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "script/arithmetic.h"
#include "script/evaluator.h"
#include "script/script_errors.h"
#include "script/script_nodes.h"
#include "script/script_text.h"

// Whether the argument, before it is split off, holds text of a value: an
// evaluated value token among the tokens up to the closing ')'.
static bool ArgumentHoldsValue(StringListNode *identifier)
{
    const char *p = strchr(identifier->text, '(');
    if (!p) return false;
    p++;
    int depth = 1;
    for (StringListNode *t = identifier;;) {
        bool value = t != identifier && TokenState(t) == TOKEN_EVALUATED && TokenIsValue(t);
        for (; *p; p++) {
            if (*p == '(') depth++;
            else if (*p == ')' && --depth == 0) return false;
            if (value && *p != ' ') return true;
        }
        t = t->next;
        if (!t || !t->text) return false;
        p = t->text;
    }
}

// Splits off the argument and puts the words of the expression in its place.
static int SpliceExpressionWords(IdentifierCall &call)
{
    StringListNode *identifier = call.token;
    bool isValue = ArgumentHoldsValue(identifier);
    if (!ParseIdentifierArguments(*call.head, identifier, call.work2, call.work1, 1)) return IDENT_ABORT;
    StringListNode *argument = identifier->next;
    int count = 0;
    bool failed = false;
    StringListNode *words = nullptr;
    if (!TokenNullValue(argument)) words = MakeExpressionTokens(argument->text, &count, &failed);
    if (TokenIsValue(argument)) isValue = true;
    *call.head = ListRemoveNode(*call.head, argument);
    TokenArgumentCount(identifier) = 0;
    if (failed) return ReportIdentifierError(identifier, call.work2, 8);
    if (!words) { // nothing to compute: an empty result at once
        call.result[0] = 0;
        return IDENT_DONE;
    }
    for (StringListNode *w = words; w; w = w->next) {
        TokenBlankBefore(w) = 1;
        // Only identifiers and variables written in the script need the
        // evaluator; numbers and operators (a lone '#' among them) keep their
        // text, and the words of a value are never evaluated again.
        bool evaluate = w->text[0] == '$' || (w->text[0] == '%' && w->text[1]);
        if (isValue || !evaluate) TokenState(w) = TOKEN_EVALUATED;
        if (isValue) TokenIsValue(w) = 1;
    }
    TokenLastArgument(words->prev) = 1;
    TokenArgumentCount(identifier) = count;
    ListSplice(*call.head, identifier->next, words);
    return IDENT_NOT_READY;
}

int IdentCalculate(IdentifierCall &call)
{
    StringListNode *identifier = call.token;
    call.result[0] = 0;
    if (TokenArgumentCount(identifier) == 0) return SpliceExpressionWords(call);
    if (CheckIdentifierArguments(identifier, 0) == 1) return IDENT_NOT_READY;

    // Join the evaluated words into work1 and remove them.
    char *joined = call.work1;
    joined[0] = 0;
    size_t length = 0;
    bool tooLong = false;
    int count = TokenArgumentCount(identifier);
    for (int i = 0; i < count && identifier->next; i++) {
        StringListNode *w = identifier->next;
        size_t n = TokenNullValue(w) ? 0 : strlen(w->text);
        if (!tooLong && length + n + (length ? 1 : 0) > (size_t)kMaxNodeText) tooLong = true;
        if (!tooLong) {
            if (length) joined[length++] = ' ';
            memcpy(joined + length, w->text, n);
            length += n;
            joined[length] = 0;
        }
        *call.head = ListRemoveNode(*call.head, w);
    }
    TokenArgumentCount(identifier) = 0;
    if (tooLong) return IDENT_DONE;
    StringListNode *locals = call.context ? call.context->locals : nullptr;
    if (CalculateExpressionText(joined, call.result, locals) < 0)
        return ReportIdentifierError(identifier, call.work2, 9);
    return IDENT_DONE;
}
