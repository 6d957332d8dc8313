// The evaluator: turns the words of a script text into their values in
// place on a token list ($identifiers, %variables, positional parameters,
// evaluation brackets [ ] and the joining token $+). EvaluateTokens (in
// evaluation_context.h) serves the command executor; EvaluateScriptText a
// free text (titles, menu labels, timer and event texts). Values stay
// values: text that came out of an identifier, a variable or a parameter is
// evaluated once more only where the script asks for it (a bracket pair
// around a single value, $evaluate, or a handler that asks for it).
#pragma once
#include <windows.h>

#include "script/evaluation_context.h"
#include "script/script_nodes.h"

struct ScriptFileRecord;

constexpr int kEvaluationDepthLimit = 100;     // deeper nesting ends an evaluation with 0
constexpr int kEvaluationStepLimit = 100000;   // steps in one pass
constexpr int kEvaluationPassLimit = 200;      // passes, and bracket rounds
constexpr int kBreakPollSteps = 26;            // Ctrl+Break is read every so many steps
constexpr int kEvaluatedTextLimit = 999;       // a joined result stays below this length

// The token's text came from a value (an identifier, a variable, a
// parameter) or is made of one, rather than from the script text. Such a
// token is never split and evaluated as a line, and identifier arguments
// holding its text are values too.
inline int32_t &TokenIsValue(StringListNode *t) { return t->words2[2]; }

// Evaluates text (a buffer of 999 bytes) in place in the window's context
// (the status window when it is none or gone), with up to two positional
// parameters, event identifiers on or off and the script file. Returns 0 on
// failure (an error waiting in ScriptErrorText is printed in the window),
// else the evaluator's result. The text is replaced by the joined values
// even after a failure.
int EvaluateScriptText(HWND window, char *text, const char *first, const char *second,
                       int eventIdentifiers, ScriptFileRecord *scriptFile);

// Evaluates text as a line in a nested evaluation (depth + 1) of the
// context: its words are split, evaluated, and the values joined into out
// (kValueBuffer bytes, below 999 characters). 1 done, 0 abort (out empty).
// text may lie in one of the context's buffers.
int EvaluateLineValue(EvaluationContext *context, const char *text, char *out);

// Test seams: when a test sets one, every call of EvaluateScriptText or
// EvaluateTokens goes to it instead.
extern int (*StandinEvaluateScriptText)(HWND window, char *text, const char *first,
                                        const char *second, int eventIdentifiers,
                                        ScriptFileRecord *scriptFile);
extern int (*StandinEvaluateTokensHook)(EvaluationContext *context);
