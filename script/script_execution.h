// The command executor: every typed line, menu item, timer, event handler
// and alias body runs here. RunScriptLine runs one line in a window;
// ExecuteScript runs a list of script lines: it splits lines into
// statements, joins continued statements, skips comments, registers labels
// and serves pending gotos, turns `var` declarations into local set
// commands, evaluates every statement, calls the user's aliases (nested up
// to 100 levels) and hands every other command word to the built-in
// dispatch (command_dispatch.h). A line that is no command is plain text for
// the window's channel or correspondent.
#pragma once
#include <windows.h>

struct StringListNode;
struct ScriptEventContext;
struct ScriptFileRecord;

// How a line came in: whether it is a command, whether it is split and
// evaluated, and the origin tag its server lines carry.
enum ScriptLineType {
    TypedLine = 0,             // a command only after the command character or '/'; not split
    ScriptLine = 1,            // always a command; split and evaluated
    EventLine = 2,             // as ScriptLine, run by an event handler (origin 1)
    PlainTextLine = 3,         // never a command
    TypedEvaluatedLine = 4,    // as TypedLine, but a command is split and evaluated
    RemoteTypedLine = 5,       // as TypedLine, origin 2
    RemoteScriptLine = 6,      // as ScriptLine, origin 2
    RemotePlainTextLine = 7,   // as PlainTextLine, origin 2
};

// The origin tag handed to every command that sends and on to SendServerLine.
enum OriginTag {
    ORIGIN_TYPED = 0, // a typed or ordinary script line
    ORIGIN_EVENT = 1, // a line run by an event handler
    ORIGIN_OTHER = 2, // another automatic source (a request from another program)
};

// Results of runs and of command handlers.
enum ScriptResult {
    RESULT_FAILED = 0, // the run stops; an error may wait in ScriptErrorText
    RESULT_DONE = 1,
    RESULT_HALT = 2,   // the run and every enclosing run stop
    RESULT_VALUE = 3,  // a value was returned; it is in the line buffer
    RESULT_GOTO = 4,   // go to a label not seen yet (word 1 of the command)
};

constexpr int kScriptBufferSize = 1019; // each of the three shared buffers
constexpr int kScriptNestingLimit = 100;

// The three buffers one outermost run owns and every nested run, command
// and identifier of it shares. Texts in them never exceed 949 characters.
struct ScriptBuffers {
    char *line;   // the statement being run, then a returned value
    char *result; // command output and results
    char *work;   // scratch
};

// Texts of the script language that scripts see.
// A statement that ends in the marker (blanks after it allowed) goes on with
// the next statement or line.
inline constexpr char kContinuationMarker[] = "~~";
// Put in place of the rest of an over-long command in message 3402.
inline constexpr char kCommandEllipsis[] = "...";
// An alias whose definition is this text (a leading '/' allowed) yields to
// the built-in command of its name.
inline constexpr char kYieldToBuiltinDefinition[] = "builtin builtin";
// The local set commands a `var` declaration becomes (echo off and on).
inline constexpr char kLocalSetFormat[] = "set -l %s";
inline constexpr char kLocalSetEchoFormat[] = "set -sl %s";

// Runs one line with the window as context: the text is put into a one-line
// list and run at depth 0 with show flag 1 and fresh locals. An absent or
// empty text returns 0. Returns the run's result.
int RunScriptLine(HWND window, const char *text, const char *parameters, int lineType,
                  ScriptEventContext *context, ScriptFileRecord *scriptFile);

// Runs the lines from firstLine. buffers is none at depth 0 (the run
// allocates its own); nested runs pass their caller's. aliasLine is the
// alias definition being run (none at the top); callingAliasLine the line
// that locates errors of this run. locals is the run's local variable list
// (none: a fresh one, owned); ownsLocals frees a given list at the end.
// parameterList, when given, holds one node per positional parameter in
// place of parameterText. Returns a ScriptResult.
int ExecuteScript(HWND window, StringListNode *firstLine, const char *parameterText, int lineType, int depth,
                  ScriptBuffers *buffers, StringListNode *aliasLine, int show, int identifierCall,
                  ScriptEventContext *context, StringListNode *locals, int ownsLocals,
                  StringListNode *parameterList, const char *extraData, StringListNode *callingAliasLine,
                  ScriptFileRecord *scriptFile);

// Set by the halt commands; cleared by callers before they fire an event.
extern int ScriptHaltFlag;

// Whether Ctrl+Break is held (the asynchronous key state of VK_CANCEL);
// tests replace it.
using BreakKeyFunction = int (*)();
extern BreakKeyFunction BreakKeyHeld;
