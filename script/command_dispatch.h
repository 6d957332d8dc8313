// The built-in command dispatch: a command line that is no alias call is cut
// into its CommandArgumentVector, its first word finds a handler in the
// keyword table (builtins/keyword_table.h) and the handler runs; a word that
// names no built-in command goes to the unknown-word fallback
// (builtins/unknown_command.h). Also the handler convention every built-in
// command follows, the repetition of one command over the positional
// parameters ($*) and the commands that act on the run itself: break,
// continue, halt, haltdefault, exit and tokenize.
#pragma once
#include <windows.h>

struct StringListNode;
struct ScriptEventContext;
struct ScriptFileRecord;
struct ScriptRun;
struct ServerMessage;

// What a handler is called with. words is the CommandArgumentVector: word 0
// is the lower-cased command word, entries after the last word are null.
// The words point into lineBuffer, so they are valid only until the next
// statement, and no handler keeps a pointer into the buffers across a call
// that runs script text.
struct CommandCall {
    HWND window;                      // the run's window
    char **words;
    char *lineBuffer;                 // the three shared buffers (1019 bytes each)
    char *resultBuffer;
    char *workBuffer;
    int origin;                       // OriginTag for SendServerLine
    int show;                         // 1 show, 0 quiet: no confirmation
    int mode;                         // the mode constant of the keyword's row
    int lineType;                     // the run's line type
    ScriptEventContext *context;      // or none
    StringListNode *locals;           // the run's local variables
    ScriptFileRecord *scriptFile;     // or none
    char **lastReturned;              // the run's last returned value (owned by the run)
    const char *extraData;            // or none
    ScriptRun *run;                   // the run itself (the inline commands)
};

// Every built-in command: returns a ScriptResult (0 failed with a message in
// ScriptErrorText, 1 done, 2 halt, 3 value in lineBuffer, 4 go to label
// words[1]).
using CommandHandler = int (*)(CommandCall &call);

// The server-line record of the event being handled while a built-in
// command runs (none outside events and between commands).
extern ServerMessage *CurrentEventRecord;

// The text that $* produces for each of its words; the dispatch replaces
// every word that begins with it by the current parameter.
inline constexpr char kRepeatItemMarker[] = "\x01$*\x01";

// Cuts the run's line buffer into its command vector (see DispatchCommand),
// strips the prefixes '/', '//', '!' and '.' of word 0 (noting the no-alias
// mark and the quiet flag) and lower-cases it. 1 done, 0 out of memory
// (reported).
int SplitCommandLine(ScriptRun &run);

// Dispatches the run's line buffer as a built-in command. Returns the
// handler's result; an empty command word gives 1.
int DispatchCommand(ScriptRun &run);

// Rebuilds the command for the next positional parameter: every word after
// word 0 that begins with the item marker becomes the parameter. 1 when a
// parameter was left (the command runs again), 0 when they are used up (the
// request is cleared).
int ExpandCommandForNextItem(ScriptRun &run);

// The inline commands.
int CmdBreak(CommandCall &call);
int CmdContinue(CommandCall &call);
int CmdHalt(CommandCall &call);
int CmdHaltDefault(CommandCall &call);
int CmdExit(CommandCall &call);
int CmdTokenize(CommandCall &call);
