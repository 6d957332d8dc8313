// Stand-ins for services of this folder's modules that are not built yet
// (see script_standins.h).
#include "script/script_standins.h"

#include "foundation/bounded_text.h"

// ---- used by the settings loader ----
void LoadAliasFileList() {}
void LoadMenuFileList() {}

// ---- used by the child windows and closing ----
StandinEventCall StandinEvents[64];
// Counts every recorded call and is not capped at 64, so the newest record is at
// (StandinEventCount - 1) % 64.
int StandinEventCount = 0;
int (*StandinScriptEventHook)(int event, int mode) = nullptr;
HWND EventWindow = nullptr;
DccChatSession *CurrentChatSession = nullptr;

int FireScriptEvent(ServerMessage *message, const char *text, int event, int mode)
{
    // Numbers outside 0-74 answer "continue" without being recorded and without reaching the hook.
    if (event < 0 || event > 74) return 1;
    // The index wraps: call 65 (count 64) overwrites entry 0.
    StandinEvents[StandinEventCount % 64] = {event, mode, EventWindow};
    ++StandinEventCount;
    // The record is written before the hook runs, so a hook can already find its own call in
    // StandinEvents.
    return StandinScriptEventHook ? StandinScriptEventHook(event, mode) : 1;
}
int RunFunctionKeyAlias(const char *name) { return 0; }

// ---- used by the frame start-up, frame window and one-second tick ----
#include <cstdio>
#include <cstdlib>
#include "frame/colours.h"
#include "frame/frame_standins.h"
#include "frame/window_list.h"
int (*StandinRunScriptLineHook)(HWND window, const char *text, int lineType) = nullptr;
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

// ---- used by the script executor and the command dispatch ----
#include <cstring>
#include "script/script_nodes.h"
#include "script/script_text.h"
ScriptFileRecord *AliasFileList;
ScriptFileRecord *MenuFileList;
ScriptFileRecord *EventScriptFileList;

// Compares addresses and does not read through the pointer it is given, so the pointer may be of
// any type or already freed.
int IsAnyScriptFile(const void *pointer)
{
    if (!pointer) return 0;
    ScriptFileRecord *lists[3] = {AliasFileList, MenuFileList, EventScriptFileList};
    for (ScriptFileRecord *list : lists)
        for (ScriptFileRecord *r = list; r; r = r->next)
            if (r == pointer) return 1;
    return 0;
}

int IsLoadedScriptFile(const ScriptFileRecord *record)
{
    // Records of the alias and popup-menu lists answer 0 here, unlike in IsAnyScriptFile.
    for (ScriptFileRecord *r = EventScriptFileList; r; r = r->next)
        if (r == record) return 1;
    return 0;
}

// The script file argument is ignored, so a file's own aliases get no precedence; the first match
// in load order wins.
StringListNode *FindAlias(const char *text, char *name, ScriptFileRecord *)
{
    // Cleared first, so a null or blank text leaves an empty name. When a word is there but no
    // alias matches, name still holds that word.
    if (name) name[0] = 0;
    if (!text) return nullptr;
    while (*text == ' ' || *text == '.' || *text == '/') text++;
    size_t n = 0;
    while (text[n] && text[n] != ' ') n++;
    if (!n) return nullptr;
    char word[kLineBuffer];
    // The comparison below needs a terminated copy of the word even when the caller does not want
    // it.
    if (!name) name = word;
    size_t k = n < (size_t)kMaxNodeText ? n : (size_t)kMaxNodeText;
    memcpy(name, text, k);
    name[k] = 0;
    for (ScriptFileRecord *file = AliasFileList; file; file = file->next)
        for (StringListNode *line = file->lines; line; line = line->next) {
            if (LineKind(line) == 0 || LineKind(line) == 1 || !line->text) continue;
            // A definition may start with blanks or slashes; a leading '.' is skipped in the
            // command word but not here.
            const char *first = line->text;
            while (*first == ' ' || *first == '/') first++;
            size_t w = 0;
            while (first[w] && first[w] != ' ') w++;
            // Equal length plus equal prefix makes a whole-word match: "jo" (2) does not find
            // "join" (4).
            if (w == n && StartsWithNoCase(first, name)) return line;
        }
    return nullptr;
}

StringListNode *GetVariable(const char *, char *out, StringListNode *)
{
    if (out) out[0] = 0;
    return nullptr;
}
void UnsetVariablesAtScriptEnd(char *) {}
void FreeAllBinaryVariables() {}

// ---- used by the evaluator ----
char *EvaluateVariableToken(StringListNode *, StringListNode *token, StringListNode *, char *out,
                            StringListNode *locals, int)
{
    out[0] = 0;
    if (!token->text || !strcmp(token->text, "%")) return CopyText(out, kLineBuffer, "%");
    // The result is ignored because GetVariable leaves out empty when it finds nothing, which is
    // the value wanted for an unknown variable.
    GetVariable(token->text, out, locals);
    return out;
}
int EventIdentifier(const char *, char *out, ScriptEventContext *)
{
    if (out) out[0] = 0;
    return 2;
}
