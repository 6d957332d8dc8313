// Labels and goto (see script_labels.h). A label is a node of the run's
// label list: its text is the name as written, its value the name's first
// character lower-cased (the key), and the line it stands on is kept in
// two of its words.
#include "script/script_labels.h"

#include <cstdint>
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/error_sound.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "foundation/string_list.h"
#include "script/script_errors.h"
#include "script/script_nodes.h"
#include "script/script_run.h"
#include "script/script_standins.h"
#include "script/script_text.h"

namespace {

StringListNode *LabelLine(const StringListNode *label)
{
    uintptr_t p = 0;
    memcpy(&p, &label->words1[3], sizeof p);
    return (StringListNode *)p;
}

void SetLabelLine(StringListNode *label, StringListNode *line)
{
    uintptr_t p = (uintptr_t)line;
    memcpy(&label->words1[3], &p, sizeof p);
}

int LabelKey(const char *name)
{
    unsigned char c = (unsigned char)name[0];
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

// The name of a ":name ..." statement, without the ':' and the blanks after
// it, up to its first blank, into out (kLineBuffer bytes).
char *StatementLabelName(const char *statement, char *out)
{
    out[0] = 0;
    if (!statement || statement[0] != ':') return out;
    const char *p = statement + 1;
    while (*p == ' ') p++;
    size_t n = 0;
    while (p[n] && p[n] != ' ') n++;
    if (n > (size_t)kMaxNodeText) n = kMaxNodeText;
    memcpy(out, p, n);
    out[n] = 0;
    return out;
}

} // namespace

int RegisterScriptLabel(StringListNode **labels, const char *statement, StringListNode *line)
{
    char name[kLineBuffer];
    StatementLabelName(statement, name);
    if (!name[0]) return 1;
    int key = LabelKey(name);
    for (StringListNode *l = *labels; l; l = l->next) {
        if (l->value != key || !EqualNoCase(l->text, name)) continue;
        if (LabelLine(l) == line) return 1;
        FormatStringMessage(ScriptErrorText, sizeof ScriptErrorText, MSG_LABEL_TWICE, name, nullptr);
        return 0;
    }
    StringListNode *node = ListAddNode(*labels, name, 0, key);
    if (!node) return ReportCommandError(nullptr, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
    SetLabelLine(node, line);
    return 1;
}

char *ResolveLabelName(const char *name, char *out, StringListNode *locals)
{
    out[0] = 0;
    if (!name) return out;
    if (name[0] != '%') return CopyText(out, kLineBuffer, name);
    if (!GetVariable(name, out, locals)) out[0] = 0;
    char *blank = strchr(out, ' ');
    if (blank) *blank = 0;
    return out;
}

int CmdGoto(CommandCall &call)
{
    ScriptRun &run = *call.run;
    if (BreakKeyHeld()) {
        LoadResString(MSG_SCRIPT_BREAK, ScriptErrorText);
        PlayErrorSound(1);
        return RESULT_FAILED;
    }
    const char *target = call.words[1];
    if (!target || !target[0]) return ReportCommandError(nullptr, call.words[0], nullptr, CMD_ERROR_MISSING_ARGUMENTS);
    char name[kLineBuffer];
    StringListNode *label = nullptr;
    for (StringListNode *l = run.labels; l; l = l->next)
        if (EqualNoCase(ResolveLabelName(l->text, name, run.locals), target) && name[0]) {
            label = l;
            break;
        }
    if (!label) return RESULT_GOTO;

    // Back to a label already passed: its line is split again and the run
    // goes on after the label's statement.
    ListFree(run.statements);
    run.statements = run.currentStatement = nullptr;
    run.currentLine = LabelLine(label);
    int status;
    run.statements = SplitStatements(run.currentLine->text, run.lineBuffer, &status, LineDepth(run.currentLine));
    if (status == SPLIT_FAILED) return RESULT_FAILED;
    if (status == SPLIT_COMMENT) return RESULT_DONE;
    char written[kLineBuffer];
    for (StringListNode *s = run.statements; s; s = s->next) {
        const char *text = s->text;
        while (*text == ' ') text++;
        if (EqualNoCase(StatementLabelName(text, written), label->text)) {
            run.currentStatement = s;
            return RESULT_DONE;
        }
    }
    FormatStringMessage(ScriptErrorText, sizeof ScriptErrorText, MSG_LABEL_STATEMENT_MISSING, label->text, nullptr);
    return RESULT_FAILED;
}
