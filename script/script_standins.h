// Stand-ins for services of this folder's modules that are not built yet.
// Each keeps the real name and signature, does the least that lets its
// callers run, and goes when the real module lands.
#pragma once

#include <windows.h>

// Built: the command executor (RunScriptLine, ScriptHaltFlag) and the
// script errors (ReportCommandError) were stand-ins here; their users keep
// reaching them through this header.
#include "script/script_errors.h"
#include "script/script_execution.h"

// ---- used by the settings loader ----
// Start-up loaders of the alias-file list and the popup-menu-file list.
void LoadAliasFileList();
void LoadMenuFileList();

// ---- used by line sorting ----
// Built: EvaluateScriptText and EvaluateTokens are the evaluator's
// (script/evaluator.h), with their test seams.
#include "script/evaluator.h"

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
// The current chat session of the event context, or none.
extern DccChatSession *CurrentChatSession;
// Runs the alias of a function key ("F1", "sF1", "cF1" ...): 1 when one
// exists (the stand-in knows none: 0).
int RunFunctionKeyAlias(const char *name);

// ---- used by the frame start-up, frame window and one-second tick ----
// A test seam of RunScriptLine (script_execution.h): when a test sets it,
// every call with a window and a text goes to it instead of running, and
// its result is answered.
extern int (*StandinRunScriptLineHook)(HWND window, const char *text, int lineType);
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

// ---- used by the script executor and the command dispatch ----
#include "script/evaluation_context.h"
#include "script/script_file_record.h"
// The three lists of loaded script files, in load order (the stores that
// fill them are not built yet; tests fill them).
extern ScriptFileRecord *AliasFileList;
extern ScriptFileRecord *MenuFileList;
extern ScriptFileRecord *EventScriptFileList;
// 1 when the pointer is a record of one of the three lists.
int IsAnyScriptFile(const void *pointer);
// 1 when the record is in the event-script list.
int IsLoadedScriptFile(const ScriptFileRecord *record);
// The definition line of the alias that the command word of text names (a
// script file's own aliases first), or none; name receives the command word
// (kLineBuffer bytes). The stand-in walks the lines of AliasFileList whose
// line kind marks a definition (not 0 or 1) and compares their first word.
StringListNode *FindAlias(const char *text, char *name, ScriptFileRecord *scriptFile);
// The value of a variable into out (kLineBuffer bytes), its line or none.
// The stand-in knows no variables.
StringListNode *GetVariable(const char *name, char *out, StringListNode *locals);
// Unsets every variable marked to be unset when the outermost script run
// ends (the executor calls it at the end of a run of depth 0).
void UnsetVariablesAtScriptEnd(char *work);
// Frees every binary variable (the end of the outermost run).
void FreeAllBinaryVariables();
// One firing of a script event (the event machinery is not built yet).
struct ServerMessage;
struct ScriptDialog;
struct DccSendSession;
struct DccGetTransfer;
struct DccChatSession;
struct ScriptEventContext {
    int halted;                  // ScriptHaltFlag at the start of the walk; the halt commands set it
    int continueDefault;         // 1 at the start, 0 once a handler halted
    char eventText[1000];
    int eventNumber;
    int rawNumber;
    ScriptFileRecord *runningFile;
    int searchFile;
    int notOwnOnly, operatorOnly;
    char senderNick[100];
    char affectedNick[100];
    char targetChannel[100];
    const char *senderAddress;
    char senderAddressText[96];
    char userLevels[260];
    char userLevelText[260];
    char handlerLevel[16];
    char matchedUserLevel[260];
    char bestLevel[260];
    char matchText[260];
    char matchedMask[260];
    ScriptDialog *eventDialog;
    int modePosition;
    int keyCode, keyRepeat, keyChar;
    int hotwordMatched;
    ServerMessage *sourceRecord; // the record the event was fired for, or none
    DccSendSession *dccSend;
    DccGetTransfer *dccGet;
    DccChatSession *chatSession;
    void *hostLookup;
    void *scriptSocket;
    char extraText[1000];
    HWND eventWindow;
};

// ---- used by the evaluator ----
// The value of a %word of the token list into out (kLineBuffer bytes): the
// variable's value, empty when there is none; a lone '%' stays '%'. The
// real one also leaves names that a command acts on unevaluated and
// rewrites "%x = value" into the set command. Returns out.
char *EvaluateVariableToken(StringListNode *head, StringListNode *token, StringListNode *conditionToken, char *out,
                            StringListNode *locals, int inBracket);
// The value of an event identifier (name without '$') into out: 2 when there
// is no context or no such event identifier, 1 a value, 0 no value in this
// event. The stand-in knows none (2).
int EventIdentifier(const char *name, char *out, ScriptEventContext *context);
