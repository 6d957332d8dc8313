// The state of one run of ExecuteScript, shared by the parts of the engine
// that act on the run itself: the statement loop (script_execution.cpp),
// the built-in dispatch and its inline commands (command_dispatch.cpp) and
// the labels and goto (script_labels.cpp). Everything in it belongs to the
// run and is freed when the run ends; the three buffers and the event
// context belong to the outermost run and are shared.
#pragma once
#include <windows.h>

#include "script/script_errors.h"
#include "script/script_execution.h"

struct StringListNode;
struct ScriptEventContext;
struct ScriptFileRecord;

struct ScriptRun {
    HWND window;                       // replaced by the status window when it vanishes
    StringListNode *firstLine;         // the first line of the running list
    StringListNode *currentLine;
    StringListNode *statements;        // the statement list of the current line, or none
    StringListNode *currentStatement;  // or none (a line that is not split)
    int lineType;                      // after the typed test (TypedLine, ScriptLine or EventLine)
    int origin;                        // OriginTag of every server line the run sends
    int depth;
    char *lineBuffer;                  // the shared buffers (kScriptBufferSize each)
    char *resultBuffer;
    char *workBuffer;
    StringListNode *aliasLine;         // the alias definition this run runs, or none
    StringListNode *callingAliasLine;  // locates this run's errors
    int runShow;                       // the show flag the run was given
    int show;                          // of the current statement (0 after a '.' prefix)
    int noAlias;                       // the current statement skips the alias lookup ('!')
    int identifierCall;
    ScriptEventContext *context;       // or none
    StringListNode *locals;            // the local variables (first node a placeholder)
    int ownsLocals;
    StringListNode *parameterList;     // the given parameters, one per node, or none
    char *parameterText;               // own copy of the parameter text, or none
    char **parameters;                 // the positional parameters: [0] empty, [1..count-1]
    char *parameterCopy;               // the words the vector points into
    int parameterCount;                // entries 0..count-1; 0 while there is no vector
    int parametersBuilt;               // built once, on the first statement that needs them
    char parameterSeparator;           // blank, or the separator a tokenize command chose
    const char *extraData;
    ScriptFileRecord *scriptFile;      // or none
    StringListNode *tokens;            // the token list of the statement being evaluated
    StringListNode *conditionTokens;   // pending condition tokens (conditions)
    int elseState;                     // 0 none, 1 deciding, 2 an else applies
    int whileMark;
    StringListNode *loopLineMark;
    StringListNode *loops;             // the while-loop records of the run
    StringListNode *labels;            // the labels seen so far (script_labels.h)
    char *gotoTarget;                  // a pending forward goto, or none
    StringListNode *gotoLine;          // the line of that goto
    int repeatRequest;                 // the $* flag of the last evaluation
    int repeatIndex;                   // the next positional parameter to repeat over (from 1)
    char *repeatCopy;                  // the evaluated command line being repeated
    char **commandVector;              // CommandArgumentVector of the current command
    int commandVectorSize;             // entries allocated
    char *lastAnswer;                  // the last answer to a parameter prompt
    char *lastReturned;                // the value the last alias call returned
    ScriptErrorLocation location;
};

// Builds the positional parameters from text, split at separator (runs of
// separators count once; leading blanks skipped). 1 done, 0 out of memory.
int BuildScriptParameters(ScriptRun &run, const char *text, char separator);
// Frees the positional parameters (the count becomes 0).
void FreeScriptParameters(ScriptRun &run);
