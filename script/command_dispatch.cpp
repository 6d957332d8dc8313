// The built-in command dispatch and its inline commands (see
// command_dispatch.h). The command vector points into the run's line
// buffer, which is cut in place; it is sized for the words of the line it
// was split from, every time it is split again.
#include "script/command_dispatch.h"

#include <cstdlib>
#include <cstring>

#include "builtins/keyword_table.h"
#include "builtins/unknown_command.h"
#include "foundation/bounded_text.h"
#include "foundation/text_limits.h"
#include "frame/window_list.h"
#include "script/script_errors.h"
#include "script/script_run.h"
#include "script/script_standins.h"
#include "script/script_text.h"

ServerMessage *CurrentEventRecord;
int ScriptHaltFlag;

namespace {

// Makes room for count entries in the run's command vector.
bool SizeCommandVector(ScriptRun &run, int count)
{
    if (run.commandVector && run.commandVectorSize >= count) return true;
    char **vector = (char **)calloc((size_t)count, sizeof(char *));
    if (!vector) return false;
    free(run.commandVector);
    run.commandVector = vector;
    run.commandVectorSize = count;
    return true;
}

} // namespace

int SplitCommandLine(ScriptRun &run)
{
    char *line = run.lineBuffer;
    int count = CountWords(line, ' ') + 5;
    if (!SizeCommandVector(run, count)) return ReportCommandError(nullptr, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
    char **words = run.commandVector;
    memset(words, 0, sizeof(char *) * (size_t)run.commandVectorSize);

    // After the variable-set keyword the words keep the blanks before them,
    // so that the value keeps its inner spacing.
    bool keepBlanks = StartsWithNoCase(line, "set ");
    char *p = line;
    while (*p == ' ') p++;
    int n = 0;
    while (*p && n < count - 1) {
        char *q = p;
        if (keepBlanks && n > 0) {
            while (*q == ' ') q++;
            if (!*q) break; // only blanks are left
        }
        words[n++] = p;
        while (*q && *q != ' ') q++;
        if (!*q) break;
        *q = 0;
        p = q + 1;
        if (!keepBlanks)
            while (*p == ' ') p++;
    }

    char *word = words[0];
    if (word) {
        if (*word == '/') word++;
        if (*word == '/') word++;
        if (*word == '!') {
            run.noAlias = 1;
            word++;
        }
        if (*word == '.') {
            run.show = 0;
            word++;
        }
        words[0] = LowerCaseText(word);
    }
    return 1;
}

int ExpandCommandForNextItem(ScriptRun &run)
{
    int index = run.repeatIndex;
    if (index < 1) index = 1;
    if (index >= run.parameterCount || !run.parameters || !run.parameters[index] || !run.parameters[index][0]) {
        run.repeatRequest = 0;
        return 0;
    }
    if (index > 1) {
        CopyText(run.lineBuffer, kLineBuffer, run.repeatCopy);
        if (!SplitCommandLine(run)) return 0;
    }
    char **words = run.commandVector;
    char *work = run.workBuffer;
    CopyText(work, kLineBuffer, words[0] ? words[0] : "");
    for (int i = 1; words[i]; i++) {
        AppendText(work, kLineBuffer, " ");
        AppendText(work, kLineBuffer, StartsWithNoCase(words[i], kRepeatItemMarker) ? run.parameters[index] : words[i]);
    }
    run.repeatIndex = index + 1;
    CopyText(run.lineBuffer, kLineBuffer, work);
    return SplitCommandLine(run);
}

int DispatchCommand(ScriptRun &run)
{
    if (run.repeatRequest) {
        free(run.repeatCopy);
        run.repeatCopy = (char *)malloc(kLineBuffer);
        if (!run.repeatCopy) return ReportCommandError(nullptr, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
        CopyText(run.repeatCopy, kLineBuffer, run.lineBuffer);
    }
    if (!SplitCommandLine(run)) return RESULT_FAILED;
    if (!run.commandVector[0] || !run.commandVector[0][0]) return RESULT_DONE;

    while (true) {
        // With $* the command runs once for every positional parameter; when
        // they are used up the run goes on after the command.
        if (run.repeatRequest && !ExpandCommandForNextItem(run)) return RESULT_DONE;
        char **words = run.commandVector;
        CurrentEventRecord = run.context ? run.context->sourceRecord : nullptr;
        const CommandTableRow *row = FindCommandRow(words[0]);
        int result;
        if (row) {
            CommandCall call = {};
            call.window = run.window;
            call.words = words;
            call.lineBuffer = run.lineBuffer;
            call.resultBuffer = run.resultBuffer;
            call.workBuffer = run.workBuffer;
            call.origin = run.origin;
            call.show = run.show;
            call.mode = row->mode;
            call.lineType = run.lineType;
            call.context = run.context;
            call.locals = run.locals;
            call.scriptFile = run.scriptFile;
            call.lastReturned = &run.lastReturned;
            call.extraData = run.extraData;
            call.run = &run;
            result = row->handler(call);
        } else {
            result = CmdSendUnknownToServer(run.window, words, run.resultBuffer, run.workBuffer, run.origin, run.show);
        }
        CurrentEventRecord = nullptr;
        if (result == RESULT_DONE && run.repeatRequest && run.repeatIndex >= 1) continue;
        return result;
    }
}

// ---- the inline commands ----

int CmdBreak(CommandCall &call)
{
    // Loop records exist only while a while loop of the run is active; a
    // break outside any loop does nothing.
    return RESULT_DONE;
}

int CmdContinue(CommandCall &call)
{
    return RESULT_DONE; // as break: nothing to do outside a loop
}

int CmdHalt(CommandCall &call)
{
    call.lineBuffer[0] = 0; // no value is handed back
    ScriptHaltFlag = 1;
    if (call.context) call.context->halted = 1;
    return RESULT_HALT;
}

int CmdHaltDefault(CommandCall &call)
{
    ScriptHaltFlag = 1;
    if (call.context) call.context->halted = 1;
    return RESULT_DONE;
}

int CmdExit(CommandCall &call)
{
    if (MainWindow) PostMessageA(MainWindow, WM_CLOSE, 0, 0);
    return RESULT_DONE;
}

int CmdTokenize(CommandCall &call)
{
    ScriptRun &run = *call.run;
    FreeScriptParameters(run);
    run.parametersBuilt = 1; // the parameters stay as tokenize leaves them
    const char *number = call.words[1];
    if (number && call.words[2] && IsInteger(number)) {
        long code = strtol(number, nullptr, 10);
        if (code >= 1 && code <= 255) {
            call.workBuffer[0] = 0;
            JoinWords(2, call.workBuffer, call.words);
            if (!BuildScriptParameters(run, call.workBuffer, (char)code))
                return ReportCommandError(nullptr, call.words[0], nullptr, CMD_ERROR_OUT_OF_MEMORY);
        }
    }
    free(run.parameterText);
    run.parameterText = nullptr;
    return RESULT_DONE;
}
