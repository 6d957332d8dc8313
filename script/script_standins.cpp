// Stand-ins for services of this folder's modules that are not built yet
// (see script_standins.h).
#include "script/script_standins.h"

int ReportCommandErrorCalls;
int ReportCommandErrorLastKind = -1;

int ReportCommandError(HWND window, const char *command, const char *text, int kind)
{
    ReportCommandErrorCalls++;
    ReportCommandErrorLastKind = kind;
    return 0;
}

// ---- used by the settings loader ----
void LoadAliasFileList() {}
void LoadMenuFileList() {}

// ---- used by line sorting ----
int (*StandinEvaluateScriptText)(HWND, char *, const char *, const char *, int, ScriptFileRecord *);

int EvaluateScriptText(HWND window, char *text, const char *first, const char *second,
                       int eventIdentifiers, ScriptFileRecord *scriptFile)
{
    if (!text) return 0;
    if (StandinEvaluateScriptText)
        return StandinEvaluateScriptText(window, text, first, second, eventIdentifiers, scriptFile);
    return 1; // nothing to evaluate: the text stays as it is
}

// ---- used by the child windows and closing ----
StandinEventCall StandinEvents[64];
int StandinEventCount = 0;
int (*StandinScriptEventHook)(int event, int mode) = nullptr;
HWND EventWindow = nullptr;
int ScriptHaltFlag = 0;
DccChatSession *CurrentChatSession = nullptr;

int FireScriptEvent(ServerMessage *message, const char *text, int event, int mode)
{
    if (event < 0 || event > 74) return 1;
    StandinEvents[StandinEventCount % 64] = {event, mode, EventWindow};
    ++StandinEventCount;
    return StandinScriptEventHook ? StandinScriptEventHook(event, mode) : 1;
}
int RunFunctionKeyAlias(const char *name) { return 0; }

// ---- used by the frame start-up, frame window and one-second tick ----
#include <cstdio>
#include <cstdlib>
#include "frame/colours.h"
#include "frame/frame_standins.h"
#include "frame/window_list.h"
int RunScriptLine(HWND window, const char *text, const char *parameters, int lineType,
                  ScriptEventContext *context, ScriptFileRecord *scriptFile)
{
    if (!window || !text || !text[0]) return 0;
    PrintLine(window, text, NormalColour);
    const char *log = getenv("IRCCLIENT_STANDIN_LOG");
    if (log && log[0]) {
        WindowRecord *record = FindWindowRecord(window);
        FILE *f = fopen(log, "ab");
        if (f) {
            fprintf(f, "%s\t%d\t%s\n", record ? record->name : "", lineType, text);
            fclose(f);
        }
    }
    return 1;
}
int EventScriptsSwitch = 1;
void RunEventHandlers(int) {}
void LoadScriptFileList() {}
void SaveAliasFileList(int) {}
void SaveMenuFileList(int) {}
void SaveScriptFileList(int) {}
void FreeAliasFiles() {}
void FreeMenuFiles() {}
void FreeScriptFiles() {}
void FreeAliasIndex(int) {}
void ClearEventHandlerTable(int) {}
void ClearVariableIndex(int) {}
void TickTimedVariables(int) {}
int TimedVariablesExist;
void CheckChangedScriptFiles() {}
void UpdateScriptFileWatcher() {}
void StopScriptFileWatcher() {}
int ScriptFileWatcherOn;
