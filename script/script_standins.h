// Stand-ins for services of this folder's modules that are not built yet.
// Each keeps the real name and signature, does the least that lets its
// callers run, and goes when the real module lands.
#pragma once

#include <windows.h>

// Formats the standard command error of `kind` (0 message 2201, 2 message
// 2204 with the text, 3 message 2206) for the command into the script error
// text and, with a window, prints it there; returns 0. The stand-in only
// records the last call for tests.
int ReportCommandError(HWND window, const char *command, const char *text, int kind);
extern int ReportCommandErrorCalls;       // calls so far
extern int ReportCommandErrorLastKind;    // kind of the last call

// ---- used by the settings loader ----
// Start-up loaders of the alias-file list and the popup-menu-file list.
void LoadAliasFileList();
void LoadMenuFileList();

// ---- used by line sorting ----
struct ScriptFileRecord;
// Evaluates the identifiers and variables of text (a buffer of 999 bytes) in
// place in the window's context, with up to two parameters; 1 done, 0 error.
// The stand-in evaluates nothing and returns 1 with the text unchanged,
// unless a test has set StandinEvaluateScriptText, which then does the call.
int EvaluateScriptText(HWND window, char *text, const char *first, const char *second,
                       int eventIdentifiers, ScriptFileRecord *scriptFile);
extern int (*StandinEvaluateScriptText)(HWND window, char *text, const char *first,
                                        const char *second, int eventIdentifiers,
                                        ScriptFileRecord *scriptFile);

// ---- used by the child windows and closing ----
struct ServerMessage;
struct DccChatSession;
// Fires a script event (0-74) in a mode; the continue flag (0 a handler
// halted the default). The stand-in records each call in StandinEvents
// (number and mode, the last 64) and calls StandinScriptEventHook when a
// test sets it; it answers the hook's result, else 1.
int FireScriptEvent(ServerMessage *message, const char *text, int event, int mode);
struct StandinEventCall {
    int event, mode;
    HWND window; // EventWindow at the call
};
extern StandinEventCall StandinEvents[64];
extern int StandinEventCount;
extern int (*StandinScriptEventHook)(int event, int mode);
// The window in which event handlers run; callers set it around the call.
extern HWND EventWindow;
// Cleared by callers before FireScriptEvent.
extern int ScriptHaltFlag;
// The current chat session of the event context, or none.
extern DccChatSession *CurrentChatSession;
// Runs the alias of a function key ("F1", "sF1", "cF1" ...): 1 when one
// exists (the stand-in knows none: 0).
int RunFunctionKeyAlias(const char *name);

// ---- used by the frame start-up, frame window and one-second tick ----
// Runs one command line with the window as context; 0 failed (an empty
// text or no window), 1 done. The stand-in prints the line into the window
// and, when the environment names a transcript file (IRCCLIENT_STANDIN_LOG),
// appends "window name<TAB>line type<TAB>text" to it for end-to-end tests.
struct ScriptEventContext;
int RunScriptLine(HWND window, const char *text, const char *parameters, int lineType,
                  ScriptEventContext *context, ScriptFileRecord *scriptFile);
extern int EventScriptsSwitch;          // event scripts are switched on
void RunEventHandlers(int eventNumber);
void LoadScriptFileList();
void SaveAliasFileList(int mode);
void SaveMenuFileList(int mode);
void SaveScriptFileList(int mode);
void FreeAliasFiles();
void FreeMenuFiles();
void FreeScriptFiles();
void FreeAliasIndex(int freeFlag);
void ClearEventHandlerTable(int freeFlag);
void ClearVariableIndex(int freeFlag);
void TickTimedVariables(int all);
extern int TimedVariablesExist;
void CheckChangedScriptFiles();
void UpdateScriptFileWatcher();
void StopScriptFileWatcher();
extern int ScriptFileWatcherOn;
