// The context of one evaluation of a token list: everything the evaluator
// hands on to identifiers and variables. The command executor fills one for
// every command line it evaluates; EvaluateScriptText fills one for a free
// text. The members stand in the order the evaluator documents them.
#pragma once
#include <windows.h>

struct StringListNode;
struct ScriptEventContext;
struct ScriptErrorLocation;
struct ScriptFileRecord;

struct EvaluationContext {
    HWND window;                        // the window the text belongs to
    StringListNode **tokens;            // in/out: the head of the token list
    char *result;                       // three 1019-byte buffers (results up to 949 characters)
    char *work1;
    char *work2;
    char *const *parameters;            // positional parameters: [1..parameterCount-1] are $1...
    int parameterCount;                 // 0 when there is no vector
    int *repeatFlag;                    // out: set when a $* marker was produced
    char **lastAnswer;                  // the caller's slot for the last prompt answer
    int eventIdentifiers;               // the text belongs to an event handler
    StringListNode **statements;        // in/out: the running statement list
    StringListNode **currentStatement;  // in/out: the running statement
    StringListNode **conditionTokens;   // the first token of the condition being evaluated, or none
    StringListNode *aliasLine;          // the running alias (never called as an identifier)
    const char *lastReturned;           // the value the last alias call returned, or none
    int show;                           // 1 unless the command was quieted
    int identifierCall;                 // the script runs as a user-defined identifier
    ScriptEventContext *eventContext;   // or none
    StringListNode *locals;             // the running script's local variables, or none
    int statementDepth;
    const char *extraData;              // or none
    ScriptErrorLocation *errorLocation; // of the running statement
    ScriptFileRecord *scriptFile;       // or none
    int depth;                          // nesting depth
};

// Evaluation results of EvaluateTokens.
enum EvaluationResult { EVALUATION_ABORT = 0, EVALUATION_DONE = 1, EVALUATION_AGAIN = -1 };

// Evaluates the token list of the context in place: every token ends with
// state 1 and its value as text. EVALUATION_DONE, EVALUATION_ABORT (an error
// may wait in ScriptErrorText) or EVALUATION_AGAIN (the tokens were changed
// so that the statement must be looked at again).
int EvaluateTokens(EvaluationContext *context);
