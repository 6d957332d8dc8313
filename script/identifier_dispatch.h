// The identifier dispatch: finds, for the name of a $identifier, the
// built-in handler that computes its value. Names are looked up by their
// first character, lower-cased, in chains of table rows compared in table
// order without regard to case: a row of an identifier with arguments
// compares as a prefix that includes its '(', a plain row compares the whole
// name, a prefix row compares as a prefix and its handler reads the rest.
// The special first characters '!', '*', '?' and '+' are served here too.
// Names no row knows go back to the evaluator's fallbacks.
#pragma once
#include <windows.h>

#include "script/evaluation_context.h"

struct StringListNode;

// The truth texts: every yes-or-no identifier gives one of them and the
// conditions understand them. They evaluate to themselves.
inline constexpr char kTrueText[] = "$true";
inline constexpr char kFalseText[] = "$false";
// What $!name and $$!name give: the name after the '!' put into these forms.
inline constexpr char kBangNameFormat[] = "!%s";
inline constexpr char kDemandBangNameFormat[] = "!!%s";

// Results of identifier handlers.
enum IdentifierResult {
    IDENT_ABORT = 0,         // an error waits in ScriptErrorText
    IDENT_NOT_READY = 1,     // an argument is not evaluated yet: call again later
    IDENT_DONE = 2,          // the value is in call.result
    IDENT_EVALUATE_LINE = 3, // the value in call.result is evaluated once more as a line
    IDENT_UNKNOWN = -2,      // the dispatch knows no such name (not a handler result)
};

// What every identifier handler is called with. The three buffers are the
// evaluation's (1019 bytes each, values up to 949 characters); the handler
// splits its arguments off with ParseIdentifierArguments on its first call
// and removes them (clearing argumentCount) when done.
struct IdentifierCall {
    EvaluationContext *context; // the whole evaluation context
    HWND window;
    StringListNode **head;      // the token list (handlers may remove argument tokens)
    StringListNode *token;      // the identifier token
    char *result;
    char *work1;
    char *work2;
    const char *name;           // the name after '$' (or '$$'): "left(", "true"...
    const char *rest;           // prefix rows: the name after the keyword
    int mode;                   // the row's mode constant
    int hashForm;               // the token was written "#$..."
};
using IdentifierHandler = int (*)(IdentifierCall &call);

enum IdentifierCompareKind {
    IDENT_COMPARE_ARGUMENTS = 0, // the keyword ends in '(' and is compared as a prefix
    IDENT_COMPARE_WORD = 1,      // the whole name
    IDENT_COMPARE_PREFIX = 2,    // the name begins with the keyword; the handler reads call.rest
    IDENT_COMPARE_EITHER = 3,    // the whole name, or the name followed by '('
};

struct IdentifierTableRow {
    const char *keyword; // lower case, without '$'
    int compare;         // IdentifierCompareKind
    IdentifierHandler handler;
    int mode;
};

extern const IdentifierTableRow IdentifierTable[];
extern const int IdentifierTableSize;

// The row a name (after the '$') reaches, or none; *rest receives the rest of
// the name after a prefix keyword (the name's end for other rows).
const IdentifierTableRow *FindIdentifierRow(const char *name, const char **rest);

// Computes the identifier call.name: the special first characters, then the
// table. Returns the handler's IdentifierResult, or IDENT_UNKNOWN for a name
// no row knows (the caller goes on with its fallbacks).
int DispatchIdentifier(IdentifierCall &call);

// Checks the table: keywords lower case and unique, argument rows end in
// '(' and only they, no keyword begins with a prefix row's keyword. Returns
// the number of offending rows; the first one's keyword goes into first
// (100 bytes) when given.
int CheckIdentifierTable(char *first);
