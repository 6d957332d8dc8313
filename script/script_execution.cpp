// The command executor (see script_execution.h). One call of ExecuteScript
// is one run: it walks the lines of its list statement by statement and
// keeps the run's state in a ScriptRun. Conditions and while loops are
// recognised here but handled by the condition machinery, which is not part
// of this program yet: such a statement fails with "not available yet"
// instead of being sent anywhere.
#include "script/script_execution.h"

#include <cstdlib>
#include <cstring>

#include "builtins/unknown_command.h"
#include "foundation/bounded_text.h"
#include "foundation/general_settings.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "frame/window_list.h"
#include "script/command_dispatch.h"
#include "script/evaluation_context.h"
#include "script/script_errors.h"
#include "script/script_labels.h"
#include "script/script_nodes.h"
#include "script/script_run.h"
#include "script/script_standins.h"
#include "script/script_text.h"

namespace {

// Carries a list of script lines through to their commands. ExecuteScript prepares a ScriptRun and
// loops: RunStatement picks the next text and handles continuations and labels, EvaluateStatement
// turns it into tokens, has them evaluated and rebuilds the line, RunCommand tries an alias and
// then the built-in commands, and Advance moves on. An alias call is a nested ExecuteScript that
// shares the three text buffers, so it overwrites the caller's line and hands a returned value
// back in it. A goto sets a target, and statements are skipped until its label turns up. Errors
// wait in ScriptErrorText until the run has ended.
int ReadBreakKey() { return (GetAsyncKeyState(VK_CANCEL) & 0x8000) ? 1 : 0; }

} // namespace

// The high bit of GetAsyncKeyState says that the key is down at this moment. The pointer lets
// another function supply the answer.
BreakKeyFunction BreakKeyHeld = ReadBreakKey;

// ---- positional parameters ----

int BuildScriptParameters(ScriptRun &run, const char *text, char separator)
{
    // Frees an earlier set first, so a run can build its parameters again. The table points into
    // parameterCopy, so the two live and die together. "  a  b" with a blank as separator gives an
    // empty entry 0, "a" at 1, "b" at 2 and a count of 3.
    FreeScriptParameters(run);
    run.parametersBuilt = 1;
    run.parameterSeparator = separator;
    if (!text) return 1;
    while (*text == ' ') text++;
    size_t length = strlen(text);
    run.parameterCopy = (char *)malloc(length + 1);
    if (!run.parameterCopy) return 0;
    memcpy(run.parameterCopy, text, length + 1);
    int words = CountWords(run.parameterCopy, separator);
    // The spare entries are zeroed and the loop below stops at words + 4, so the table ends in at
    // least one null pointer. With 2 words there are 7 entries, and index 6 stays null.
    run.parameters = (char **)calloc((size_t)words + 5, sizeof(char *));
    if (!run.parameters) {
        free(run.parameterCopy);
        run.parameterCopy = nullptr;
        return 0;
    }
    static char empty[1] = "";
    // Entry 0 is a static empty string, so the words count from 1. FreeScriptParameters frees the
    // table and the copy, not this string.
    run.parameters[0] = empty;
    int n = 1;
    char *p = run.parameterCopy;
    while (*p && n < words + 4) {
        while (*p == separator) p++;
        if (!*p) break;
        run.parameters[n++] = p;
        while (*p && *p != separator) p++;
        // The copy is split in place: the separator after a word becomes its terminator, and the
        // search goes on behind it.
        if (*p) *p++ = 0;
    }
    run.parameterCount = n;
    return 1;
}

namespace {

// The parameters from a list of one node per parameter.
int BuildParametersFromList(ScriptRun &run, StringListNode *list)
{
    FreeScriptParameters(run);
    run.parametersBuilt = 1;
    int count = ListCount(list);
    run.parameters = (char **)calloc((size_t)count + 5, sizeof(char *));
    if (!run.parameters) return 0;
    static char empty[1] = "";
    run.parameters[0] = empty;
    int n = 1;
    // The entries point at the nodes' own text, so the list must outlive the run's use of them.
    // Nothing is split here: a parameter that contains blanks stays one parameter.
    for (StringListNode *p = list; p; p = p->next) run.parameters[n++] = p->text ? p->text : empty;
    run.parameterCount = n;
    return 1;
}

} // namespace

void FreeScriptParameters(ScriptRun &run)
{
    // The pointers are cleared after the free, so a second call does no harm. parametersBuilt is
    // left alone; the two builders set it themselves.
    free(run.parameters);
    free(run.parameterCopy);
    run.parameters = nullptr;
    run.parameterCopy = nullptr;
    run.parameterCount = 0;
}

namespace {

// STEP_END closes the run with whatever result holds; STEP_NEXT_STATEMENT lets the main loop
// advance.
enum Step { STEP_NEXT_STATEMENT, STEP_END };

// A window that no longer exists is replaced by the status window.
void CheckWindow(ScriptRun &run)
{
    // A command or a nested run may close the window, so this is repeated after them and not done
    // just once at the start.
    if (!run.window || !IsWindow(run.window)) run.window = StatusWindow;
}

// The statement after the current one, or the next line: false when the
// run ends there (no next line, or the next line begins a definition).
bool Advance(ScriptRun &run)
{
    if (run.currentStatement && run.currentStatement->next) {
        run.currentStatement = run.currentStatement->next;
        return true;
    }
    // The line is used up. Clearing currentStatement matters: a null there makes RunStatement take
    // its text from the line again instead of from a finished statement list.
    ListFree(run.statements);
    run.statements = run.currentStatement = nullptr;
    StringListNode *next = run.currentLine ? run.currentLine->next : nullptr;
    // currentLine still names the last line here, so an error reported after the loop has a line
    // to point at.
    if (!next || LineKind(next) != 0) return false;
    run.currentLine = next;
    return true;
}

// The first occurrence of the continuation marker, when only blanks follow
// it; else none.
char *FindContinuation(char *text)
{
    char *marker = strstr(text, kContinuationMarker);
    if (!marker) return nullptr;
    const char *rest = marker + strlen(kContinuationMarker);
    while (*rest == ' ') rest++;
    return *rest ? nullptr : marker;
}

// Joins continued statements into the line buffer. False (message 3401
// waiting) when the joined text would pass 949 characters.
bool JoinContinuedStatements(ScriptRun &run)
{
    char *marker;
    // A loop, because the piece just joined may itself end in the marker.
    while ((marker = FindContinuation(run.lineBuffer)) != nullptr) {
        *marker = 0;
        const char *piece = nullptr;
        // The next statement of the same line is taken first. Making it the current one keeps
        // Advance from running it a second time.
        if (run.currentStatement && run.currentStatement->next) {
            run.currentStatement = run.currentStatement->next;
            piece = run.currentStatement->text;
        } else {
            ListFree(run.statements);
            run.statements = run.currentStatement = nullptr;
            // With the statements used up, the piece is the whole text of the next line, not split
            // into statements. A line that begins a definition is not taken.
            StringListNode *next = run.currentLine->next;
            if (next && LineKind(next) == 0) {
                run.currentLine = next;
                piece = next->text;
            }
        }
        // Nothing is left to join, so the text before the marker runs as it stands.
        if (!piece) return true;
        // Tested before appending: 900 characters and a piece of 49 make 949 and pass, a piece of
        // 50 fails.
        if (strlen(run.lineBuffer) + strlen(piece) > (size_t)kMaxNodeText) {
            LoadResString(MSG_CONTINUED_TOO_LONG, ScriptErrorText);
            return false;
        }
        AppendText(run.lineBuffer, kLineBuffer, piece);
    }
    return true;
}

// A comma of a var declaration that ends one: what follows it, blanks
// skipped, is empty or begins with '%'.
bool IsDeclarationBreak(const char *comma)
{
    // In "%a = 1,2, %b" the first comma is followed by '2' and belongs to the value; the second is
    // followed by '%' and ends the declaration.
    const char *p = comma + 1;
    while (*p == ' ') p++;
    return !*p || *p == '%';
}

// Skips an identifier with a parenthesised argument list at p ('$' and
// more), nested parentheses counted; returns the position after it, or p
// when there is none.
const char *SkipIdentifierCall(const char *p)
{
    // The name must run straight into its '('. A blank, a comma or the end of the text before that
    // means there is no argument list, and p comes back unchanged.
    const char *q = p + 1;
    while (*q && *q != ' ' && *q != ',' && *q != '(') q++;
    if (*q != '(') return p;
    int depth = 0;
    for (; *q; q++) {
        if (*q == '(') depth++;
        else if (*q == ')' && --depth == 0) return q + 1;
    }
    // The list was not closed, so the rest of the text counts as part of it.
    return q;
}

// A `var` statement: its declarations become local set commands, spliced
// in after the current statement so that they run next.
int DeclareLocals(ScriptRun &run)
{
    // The words after `var` are put together again with single blanks. They are then cut up inside
    // the work buffer, which is why the commands below are formatted into the result buffer.
    char *work = run.workBuffer;
    work[0] = 0;
    for (StringListNode *t = run.tokens ? run.tokens->next : nullptr; t; t = t->next) {
        if (work[0]) AppendText(work, kLineBuffer, " ");
        AppendText(work, kLineBuffer, t->text);
    }
    bool echo = false;
    // The generated commands take over the nesting depth of the declaration, as if they had been
    // written in its place.
    int depth = run.currentStatement ? StatementDepth(run.currentStatement) : LineDepth(run.currentLine);
    StringListNode *generated = nullptr;
    char *p = work;
    while (*p) {
        while (*p == ' ') p++;
        // echo is not reset between declarations, so "-s" holds for the one it precedes and for
        // those after it.
        if (!strncmp(p, "-s ", 3)) {
            echo = true;
            p += 3;
            while (*p == ' ') p++;
        }
        char *start = p;
        // A piece without a usable name gives no command; it is skipped up to the next declaration
        // break.
        bool named = p[0] == '%' && p[1] && p[1] != ' ' && p[1] != ',';
        if (named) {
            // The name, then an optional " = value".
            p++;
            while (*p && *p != ' ' && !(*p == ',' && IsDeclarationBreak(p))) p++;
            char *q = p;
            while (*q == ' ') q++;
            // The '=' counts only with a blank on both sides. It is then overwritten with a blank,
            // so "%x = 5" becomes the name, blanks and the value, which go into the set command's
            // format.
            if (q > p && q[0] == '=' && q[1] == ' ') {
                *q = ' ';
                p = q + 1;
                while (*p && !(*p == ',' && IsDeclarationBreak(p))) {
                    // An argument list is passed over whole. In "%a = $f(1, %b), %c = 2" the comma
                    // before "%b" would otherwise look like the end of the first declaration.
                    if (*p == '$' && p[1] && p[1] != ' ') {
                        const char *after = SkipIdentifierCall(p);
                        if (after != p) {
                            p = (char *)after;
                            continue;
                        }
                    }
                    p++;
                }
            }
        }
        while (*p && !(*p == ',' && IsDeclarationBreak(p))) p++;
        // Behind the comma, or at the terminator when this was the last declaration, which ends
        // the loop.
        char *next = *p ? p + 1 : p;
        *p = 0;
        if (named) {
            if (echo) FormatText(run.resultBuffer, kLineBuffer, kLocalSetEchoFormat, start);
            else FormatText(run.resultBuffer, kLineBuffer, kLocalSetFormat, start);
            StringListNode *node = ListAddNode(generated, run.resultBuffer, 0, 0);
            if (!node) {
                // The nodes made so far are not part of the run yet, so they have to be freed
                // here.
                ListFree(generated);
                return ReportCommandError(nullptr, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
            }
            StatementDepth(node) = depth;
        }
        p = next;
    }
    if (!generated) return RESULT_DONE;
    if (run.currentStatement) {
        run.statements = ListSplice(run.statements, run.currentStatement->next, generated);
    } else {
        // The declaration stood on a line of its own: the generated
        // statements run before the next line.
        run.statements = generated;
        run.currentStatement = nullptr;
        // Advance follows currentStatement->next. Without a current statement it would free the
        // list and go to the next line, losing the generated commands. The placeholder itself is
        // not run, because Advance steps past it.
        StringListNode *placeholder = ListAddNode(run.statements, "", 0, 0);
        if (!placeholder) {
            ListFree(run.statements);
            run.statements = nullptr;
            return ReportCommandError(nullptr, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
        }
        // Make the placeholder the current statement, so that the generated
        // statements follow it.
        run.statements = ListMoveToFront(run.statements, placeholder);
        run.currentStatement = placeholder;
        StatementDepth(placeholder) = depth;
    }
    return RESULT_DONE;
}

// Rebuilds the line buffer from the evaluated tokens. False (message 3402
// waiting) when the command line would pass 949 characters.
bool RebuildLineBuffer(ScriptRun &run)
{
    char *line = run.lineBuffer;
    line[0] = 0;
    size_t used = 0;
    for (StringListNode *t = run.tokens; t; t = t->next) {
        // A token without an evaluated value, or with a null one, disappears together with the
        // blank before it.
        if (TokenState(t) != TOKEN_EVALUATED || TokenNullValue(t)) continue;
        const char *text = t->text ? t->text : "";
        // No blank is written at the start of the line. Later tokens get one only when marked, so
        // "a" and an unmarked "b" become "ab".
        size_t blank = used && TokenBlankBefore(t) ? 1 : 0;
        size_t length = strlen(text);
        // The test comes before the write: with 940 characters used, a blank and 8 more make 949
        // and fit, while a blank and 9 fail.
        if (used + blank + length > (size_t)kMaxNodeText) {
            char shown[kLineBuffer];
            // The command is named from the part of the line built so far. A first word of more
            // than 10 characters is cut to 10 and gets the ellipsis.
            CopyText(shown, line);
            char *cut = strchr(shown, ' ');
            if (cut) *cut = 0;
            if (strlen(shown) > 10) {
                shown[10] = 0;
                AppendText(shown, kCommandEllipsis);
            }
            FormatStringMessage(ScriptErrorText, sizeof ScriptErrorText, MSG_COMMAND_TOO_LONG, shown, nullptr);
            return false;
        }
        if (blank) line[used++] = ' ';
        // The terminator is copied too, so the buffer is a complete string after each token and
        // the error branch can read it.
        memcpy(line + used, text, length + 1);
        used += length;
    }
    return true;
}

// The statement begins with a condition or loop keyword.
bool IsConditionKeyword(const char *word)
{
    return EqualNoCase(word, "if") || EqualNoCase(word, "elseif") || EqualNoCase(word, "else") ||
           EqualNoCase(word, "while");
}

// Conditions and loops are not part of the program yet: the statement fails
// with a message naming the keyword.
int ConditionNotAvailable(const char *keyword)
{
    char text[kValueBuffer];
    FormatStringMessage(text, sizeof text, MSG_COMMAND_NOT_AVAILABLE, keyword, nullptr);
    // The finished text goes in as the name, as the ready-text kind expects. Without a window it
    // waits for the end of the run, where the script's file and line can be added.
    return ReportCommandError(nullptr, text, nullptr, CMD_ERROR_READY_TEXT);
}

// Skips the command prefixes of a text: one '/', a second '/', a '!' (the
// no-alias mark) and a '.' (quiet); returns the rest.
const char *SkipCommandPrefixes(ScriptRun &run, const char *p)
{
    // The order is fixed. "//!.echo" sets noAlias, clears show and returns "echo"; "/.!x" clears
    // show but returns "!x", because the '!' is looked for before the '.'.
    if (*p == '/') p++;
    if (*p == '/') p++;
    if (*p == '!') {
        run.noAlias = 1;
        p++;
    }
    if (*p == '.') {
        run.show = 0;
        p++;
    }
    return p;
}

// The alias call of step 20. Returns the run's next step and sets result.
Step CallAlias(ScriptRun &run, StringListNode *alias, int &result, bool &builtin)
{
    builtin = false;
    ScriptFileRecord *owner = LineOwner(alias);
    // The file that holds the alias becomes the script file of the nested run. If the owner is not
    // a loaded file, the caller's file is used.
    ScriptFileRecord *file = owner && IsLoadedScriptFile(owner) ? owner : run.scriptFile;
    const char *definition = alias->text ? alias->text : "";
    while (*definition == ' ') definition++;
    // After the optional words the text starts with the alias name, and the body follows the next
    // blank: "define hi echo x" leaves "hi echo x", with the body "echo x".
    if (StartsWithNoCase(definition, "define")) {
        definition += 6;
        while (*definition == ' ') definition++;
    }
    if (StartsWithNoCase(definition, "local")) {
        definition += 5;
        while (*definition == ' ') definition++;
    }
    // An alias with nothing to run still uses up the statement: builtin stays false, so RunCommand
    // does not go on to the built-in command of that name.
    if (!*definition) return STEP_NEXT_STATEMENT;
    // This definition hands the call back: with builtin set, RunCommand ignores the returned step
    // and dispatches the built-in command.
    if (EqualNoCase(definition[0] == '/' ? definition + 1 : definition, kYieldToBuiltinDefinition)) {
        builtin = true;
        return STEP_NEXT_STATEMENT;
    }
    const char *body = strchr(definition, ' ');
    if (!body) return STEP_NEXT_STATEMENT;
    while (*body == ' ') body++;
    if (!*body) return STEP_NEXT_STATEMENT;

    // The parameters need a copy of their own. The nested run works in the same line buffer and
    // zeroes it before it copies its parameter text.
    char *parameters = nullptr;
    const char *given = strchr(run.lineBuffer, ' ');
    if (given) {
        while (*given == ' ') given++;
        if (*given) {
            parameters = (char *)malloc(strlen(given) + 1);
            if (!parameters) {
                result = ReportCommandError(nullptr, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
                return STEP_END;
            }
            memcpy(parameters, given, strlen(given) + 1);
        }
    }
    // A TypedLine is neither split nor evaluated. The body of an alias called from one must be, so
    // it runs as a script line.
    int type = run.lineType == TypedLine ? ScriptLine : run.lineType;
    ScriptBuffers buffers = {run.lineBuffer, run.resultBuffer, run.workBuffer};

    // A block body: its first statement is the text after the '{', and the
    // rest of the block follows from the next lines.
    StringListNode *list = nullptr;
    // list is a temporary node to free afterwards; start is where the run begins. "echo hi" runs
    // from the node alone, "{ echo a" from the node with the alias's following lines behind it,
    // and a bare "{" directly from the following line.
    StringListNode *start = nullptr;
    const char *first = body;
    if (*body == '{') {
        first = body + 1;
        while (*first == ' ') first++;
    }
    if (*first) {
        list = ListAdd(nullptr, first, 0, 0);
        if (!list) {
            free(parameters);
            result = ReportCommandError(nullptr, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
            return STEP_END;
        }
        start = list;
    } else {
        start = alias->next;
        if (!start) {
            free(parameters);
            return STEP_NEXT_STATEMENT;
        }
    }
    // The rest of a block follows its first statement.
    if (list && *body == '{') list->next = alias->next;
    // The alias is passed twice: as aliasLine it keeps the body from calling itself, as
    // callingAliasLine it gives errors a place in the file. Null locals make the nested run create
    // its own, and depth + 1 counts towards the nesting limit.
    int called = ExecuteScript(run.window, start, parameters, type, run.depth + 1, &buffers, alias, run.show, 0,
                               run.context, nullptr, 1, nullptr, nullptr, alias, file);
    if (list) {
        // The node must be unlinked first, or ListFree would go on into the lines of the alias
        // file.
        list->next = nullptr;
        ListFree(list);
    }
    free(parameters);
    CheckWindow(run);
    // A failure or a halt ends the calling run too. With other results the caller goes on to its
    // next statement.
    if (called == RESULT_FAILED || called == RESULT_HALT) {
        result = called;
        return STEP_END;
    }
    result = RESULT_DONE;
    // The shared line buffer holds the returned value, and the next statement will overwrite it,
    // so it is copied. The old value is freed after the new copy has been made. An empty value
    // leaves the earlier one in place.
    if (called == RESULT_VALUE && run.lineBuffer[0]) {
        size_t length = strlen(run.lineBuffer);
        char *copy = (char *)malloc(length + 1);
        if (!copy) {
            result = ReportCommandError(nullptr, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
            return STEP_END;
        }
        memcpy(copy, run.lineBuffer, length + 1);
        free(run.lastReturned);
        run.lastReturned = copy;
    }
    return STEP_NEXT_STATEMENT;
}

// The statement in the line buffer as a command word: nesting limit, alias
// call, built-in dispatch. Returns the next step and sets result.
Step RunCommand(ScriptRun &run, int &result)
{
    // The prefixes are read again because evaluation may have produced new ones. This sets the
    // flags and finds an empty command; the line buffer itself is not shortened.
    const char *word = SkipCommandPrefixes(run, run.lineBuffer);
    while (*word == ' ') word++;
    if (!*word) return STEP_NEXT_STATEMENT;
    // Since CallAlias passes a failure on, reaching the limit ends the whole chain of alias calls
    // and not just the innermost.
    if (run.depth > kScriptNestingLimit) {
        result = RESULT_FAILED;
        return STEP_END;
    }
    if (!run.noAlias) {
        StringListNode *alias = FindAlias(run.lineBuffer, run.workBuffer, run.scriptFile);
        // An alias may use the built-in command of its own name, because its own line is not
        // called again from its body. Two aliases that call each other are not caught here; the
        // nesting limit stops them.
        if (alias && alias != run.aliasLine) {
            bool builtin = false;
            Step step = CallAlias(run, alias, result, builtin);
            if (!builtin) return step;
        }
    }
    int dispatched = DispatchCommand(run);
    // Nothing jumps here. The target is copied and the run goes on, with RunStatement skipping
    // statements until the label is met. Without a target no search begins.
    if (dispatched == RESULT_GOTO) {
        const char *target = run.commandVector ? run.commandVector[1] : nullptr;
        free(run.gotoTarget);
        run.gotoTarget = nullptr;
        if (target) {
            size_t length = strlen(target);
            run.gotoTarget = (char *)malloc(length + 1);
            if (!run.gotoTarget) {
                result = ReportCommandError(nullptr, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
                return STEP_END;
            }
            memcpy(run.gotoTarget, target, length + 1);
        }
        // Kept so that a missing label, or an error during the search, is reported at the goto and
        // not where the search ended.
        run.gotoLine = run.currentLine;
        result = RESULT_DONE;
        return STEP_NEXT_STATEMENT;
    }
    result = dispatched;
    return dispatched == RESULT_DONE ? STEP_NEXT_STATEMENT : STEP_END;
}

// Steps 15 and 16: parameters, tokens, declarations, conditions and the
// evaluation of the statement in the line buffer.
Step EvaluateStatement(ScriptRun &run, int &result)
{
    // Built once per run, when the first statement is evaluated. A parameter list takes precedence
    // over a parameter text, and the flag is set even when there is neither.
    if (!run.parametersBuilt) {
        int built = 1;
        if (run.parameterList) built = BuildParametersFromList(run, run.parameterList);
        else if (run.parameterText && run.parameterText[0]) built = BuildScriptParameters(run, run.parameterText, ' ');
        run.parametersBuilt = 1;
        if (!built) {
            result = ReportCommandError(nullptr, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
            return STEP_END;
        }
    }
    // An empty statement has to leave here, because a null token list below is reported as out of
    // memory.
    const char *blank = run.lineBuffer;
    while (*blank == ' ') blank++;
    if (!*blank) return STEP_NEXT_STATEMENT;
    run.tokens = SplitTokens(run.lineBuffer, ' ');
    if (!run.tokens) {
        result = ReportCommandError(nullptr, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
        return STEP_END;
    }
    // Goes round again when the evaluator asks for it. The tokens are kept, and the first word is
    // examined anew because evaluation may have changed it.
    while (true) {
        while (run.tokens && !strcmp(run.tokens->text, "{")) run.tokens = ListRemoveHead(run.tokens);
        if (!run.tokens) return STEP_NEXT_STATEMENT;
        const char *head = run.tokens->text;
        const char *word = SkipCommandPrefixes(run, head);
        // Declarations are taken out before evaluation, since the set commands made from them need
        // the variables' names and not their values.
        if (EqualNoCase(word, "var")) {
            result = DeclareLocals(run);
            ListFree(run.tokens);
            run.tokens = nullptr;
            return result == RESULT_FAILED ? STEP_END : STEP_NEXT_STATEMENT;
        }
        if (IsConditionKeyword(word)) {
            result = ConditionNotAvailable(word);
            return STEP_END;
        }
        run.elseState = 0;
        run.whileMark = 0;

        // Filled anew on each turn. Fields given as addresses, such as tokens and statements, let
        // the evaluator change the run itself; the others are a snapshot.
        EvaluationContext context = {};
        context.window = run.window;
        context.tokens = &run.tokens;
        // The statement now lives in the tokens, so its line buffer is free to receive results.
        // RebuildLineBuffer fills it again afterwards.
        context.result = run.lineBuffer;
        context.work1 = run.resultBuffer;
        context.work2 = run.workBuffer;
        context.parameters = run.parameters;
        context.parameterCount = run.parameterCount;
        context.repeatFlag = &run.repeatRequest;
        context.lastAnswer = &run.lastAnswer;
        context.eventIdentifiers = run.origin;
        context.statements = &run.statements;
        context.currentStatement = &run.currentStatement;
        context.conditionTokens = &run.conditionTokens;
        context.aliasLine = run.aliasLine;
        context.lastReturned = run.lastReturned;
        context.show = run.show;
        context.identifierCall = run.identifierCall;
        context.eventContext = run.context;
        context.locals = run.locals;
        context.statementDepth = run.currentStatement ? StatementDepth(run.currentStatement) : LineDepth(run.currentLine);
        context.extraData = run.extraData;
        run.location = {run.currentLine, run.firstLine, run.callingAliasLine};
        context.errorLocation = &run.location;
        context.scriptFile = run.scriptFile;
        context.depth = run.depth;
        run.repeatRequest = 0;
        int evaluated = EvaluateTokens(&context);
        if (evaluated == EVALUATION_ABORT) {
            result = RESULT_FAILED;
            return STEP_END;
        }
        if (evaluated == EVALUATION_AGAIN) continue;
        result = evaluated;
        break;
    }
    bool fits = RebuildLineBuffer(run);
    // RunCommand works from the line buffer alone, so the tokens can go first.
    ListFree(run.tokens);
    run.tokens = nullptr;
    if (!fits) {
        result = RESULT_FAILED;
        return STEP_END;
    }
    return RunCommand(run, result);
}

// One statement, from the choice of its text (step 8) to its command.
// Returns the next step; the statement loop advances.
enum StatementOutcome { OUTCOME_NEXT, OUTCOME_AGAIN, OUTCOME_END };

// Takes the current statement if there is one, a typed line whole, or otherwise the first
// statement of a freshly split line. OUTCOME_AGAIN makes the main loop repeat the same line
// without advancing; that happens once at most, because lineType has changed by then.
StatementOutcome RunStatement(ScriptRun &run, int &result)
{
    const char *text;
    if (run.currentStatement) {
        text = run.currentStatement->text;
    } else if (run.lineType == TypedLine) {
        text = run.currentLine->text ? run.currentLine->text : "";
        while (*text == ' ') text++;
        // A slash or two with nothing behind them is no command and does nothing.
        if (!*text || !strcmp(text, "/") || !strcmp(text, "//")) return OUTCOME_NEXT;
        if (text[0] == '/' && text[1] == '/') {
            run.lineType = ScriptLine; // "//" asks for splitting and evaluation
            return OUTCOME_AGAIN;
        }
    } else {
        int status;
        run.statements = SplitStatements(run.currentLine->text, run.lineBuffer, &status, LineDepth(run.currentLine));
        if (status == SPLIT_FAILED) {
            result = RESULT_FAILED;
            return OUTCOME_END;
        }
        // A comment line keeps its raw text and has no current statement. IsCommentText drops it
        // below, and Advance then goes to the next line.
        if (status == SPLIT_COMMENT) text = run.currentLine->text;
        else {
            run.currentStatement = run.statements;
            text = run.currentStatement ? run.currentStatement->text : "";
        }
    }

    // Statement prefixes.
    run.show = run.runShow;
    // Both flags hold for a single statement, so a '!' or '.' in one does not reach the next.
    run.noAlias = 0;
    const char *p = text ? text : "";
    while (*p == ' ') p++;
    p = SkipCommandPrefixes(run, p);
    while (*p == ' ') p++;
    if (!*p) return OUTCOME_NEXT;
    CopyText(run.lineBuffer, kLineBuffer, p);

    if (run.lineType != TypedLine) {
        // Must come before the joining, or a comment that ends in the continuation marker would
        // swallow the statement after it.
        if (IsCommentText(run.lineBuffer)) return OUTCOME_NEXT;
        if (!JoinContinuedStatements(run)) {
            result = RESULT_FAILED;
            return OUTCOME_END;
        }
        if (!run.lineBuffer[0]) return OUTCOME_NEXT;
        if (run.lineBuffer[0] == ':') {
            // Labels are registered both in normal running and during a goto search. If that fails
            // while searching, the error is placed at the goto line.
            if (!RegisterScriptLabel(&run.labels, run.lineBuffer, run.currentLine)) {
                if (run.gotoTarget) run.currentLine = run.gotoLine;
                result = RESULT_FAILED;
                return OUTCOME_END;
            }
            if (run.gotoTarget) {
                // The label's name ends at the first blank: ":next step" is compared as "next". A
                // name that resolves to nothing does not match. Clearing the target ends the
                // search, so the statement after the label runs.
                char name[kLineBuffer], resolved[kLineBuffer];
                const char *n = run.lineBuffer + 1;
                while (*n == ' ') n++;
                CopyText(name, n);
                char *blank = strchr(name, ' ');
                if (blank) *blank = 0;
                if (EqualNoCase(ResolveLabelName(name, resolved, run.locals), run.gotoTarget) && resolved[0]) {
                    free(run.gotoTarget);
                    run.gotoTarget = nullptr;
                }
            }
            return OUTCOME_NEXT;
        }
        // Has to stay below the label handling: during a search other statements are skipped, but
        // labels must still be seen.
        if (run.gotoTarget) return OUTCOME_NEXT;
        Step step = EvaluateStatement(run, result);
        return step == STEP_END ? OUTCOME_END : OUTCOME_NEXT;
    }
    // A typed command goes straight to its alias or built-in, with its '$' and '%' texts not
    // evaluated.
    Step step = RunCommand(run, result);
    return step == STEP_END ? OUTCOME_END : OUTCOME_NEXT;
}

} // namespace

int ExecuteScript(HWND window, StringListNode *firstLine, const char *parameterText, int lineType, int depth,
                  ScriptBuffers *buffers, StringListNode *aliasLine, int show, int identifierCall,
                  ScriptEventContext *context, StringListNode *locals, int ownsLocals,
                  StringListNode *parameterList, const char *extraData, StringListNode *callingAliasLine,
                  ScriptFileRecord *scriptFile)
{
    // Each run, nested ones included, starts with no error waiting, so a text found at the end
    // belongs to it.
    ScriptErrorText[0] = 0;
    if (!firstLine) return RESULT_FAILED;
    // The given file is checked against the known ones before use. The first line that has an
    // owner then overrides it; a temporary line has none, so the lines behind it are asked too.
    if (scriptFile && !IsAnyScriptFile(scriptFile)) scriptFile = nullptr;
    for (StringListNode *l = firstLine; l; l = l->next)
        if (LineOwner(l)) {
            scriptFile = LineOwner(l);
            break;
        }

    // Zeroed, so the clean-up at the end can free each field whether or not the run ever filled
    // it.
    ScriptRun run = {};
    run.window = window;
    run.firstLine = run.currentLine = firstLine;
    run.depth = depth;
    run.aliasLine = aliasLine;
    run.callingAliasLine = callingAliasLine;
    run.runShow = run.show = show;
    run.identifierCall = identifierCall;
    run.context = context;
    run.parameterList = parameterList;
    run.extraData = extraData;
    run.scriptFile = scriptFile;
    run.parameterSeparator = ' ';
    run.repeatIndex = 1;
    run.locals = locals;
    run.ownsLocals = ownsLocals;
    if (!run.locals) {
        // The empty first node makes the list exist before a variable does, so a null pointer can
        // keep meaning that the caller gave no locals.
        run.locals = ListAdd(nullptr, "", 0, 0);
        run.ownsLocals = 1;
        if (!run.locals) return ReportCommandError(nullptr, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
    }
    // The outermost run allocates its own buffers even when some are passed; nested runs borrow
    // the caller's, and then do not free them.
    bool ownBuffers = depth == 0 || !buffers;
    if (ownBuffers) {
        run.lineBuffer = (char *)malloc(kScriptBufferSize);
        run.resultBuffer = (char *)malloc(kScriptBufferSize);
        run.workBuffer = (char *)malloc(kScriptBufferSize);
        if (!run.lineBuffer || !run.resultBuffer || !run.workBuffer) {
            free(run.lineBuffer);
            free(run.resultBuffer);
            free(run.workBuffer);
            if (run.ownsLocals) ListFree(run.locals);
            return ReportCommandError(nullptr, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
        }
    } else {
        run.lineBuffer = buffers->line;
        run.resultBuffer = buffers->result;
        run.workBuffer = buffers->work;
    }
    // Borrowed buffers still hold the caller's text. Neither the lines nor parameterText may
    // therefore point into them, since both are read after this.
    memset(run.lineBuffer, 0, kValueBuffer);
    memset(run.resultBuffer, 0, kValueBuffer);
    memset(run.workBuffer, 0, kValueBuffer);
    if (parameterText) {
        size_t length = strlen(parameterText);
        run.parameterText = (char *)malloc(length + 1);
        if (run.parameterText) memcpy(run.parameterText, parameterText, length + 1);
    }

    // Line type and origin tag; then the test that makes a typed line a
    // command or plain text.
    bool plain = false;
    run.lineType = lineType;
    // The remote kinds become the matching local kind and differ only in their origin tag, which
    // is passed on to the evaluator and to the sending of plain text.
    switch (lineType) {
    case PlainTextLine: plain = true; run.origin = ORIGIN_TYPED; break;
    case RemotePlainTextLine: plain = true; run.origin = ORIGIN_OTHER; break;
    case RemoteTypedLine: run.lineType = TypedLine; run.origin = ORIGIN_OTHER; break;
    case RemoteScriptLine: run.lineType = ScriptLine; run.origin = ORIGIN_OTHER; break;
    case EventLine: run.origin = ORIGIN_EVENT; break;
    default: run.origin = ORIGIN_TYPED; break;
    }
    int result = RESULT_DONE;
    bool finished = false;
    // Tests the parameter and not run.lineType, which the switch may have changed already.
    if (lineType == TypedLine || lineType == TypedEvaluatedLine || lineType == RemoteTypedLine) {
        char *text = firstLine->text;
        if (text) {
            while (*text == ' ') text++;
        }
        if (!text || !*text) finished = true;
        else {
            // The user's own command character is replaced in the caller's line itself: with '.'
            // chosen, ".join" becomes "/join". Zero means that none is set.
            if (CommandPrefix && *text == CommandPrefix) *text = '/';
            if (*text != '/') plain = true;
        }
        // Applied after the test for '/', so the line is still recognised as typed but is then
        // split and evaluated like a script line.
        if (lineType == TypedEvaluatedLine) run.lineType = ScriptLine;
    }
    if (!finished && plain) {
        // The whole line is sent, leading blanks included; they were skipped above just to find
        // the first character.
        CopyText(run.lineBuffer, kLineBuffer, firstLine->text);
        CheckWindow(run);
        result = SendTextToWindowTarget(run.window, run.resultBuffer, run.workBuffer, run.lineBuffer, run.origin)
                     ? RESULT_DONE
                     : RESULT_FAILED;
        finished = true;
    }

    while (!finished) {
        CheckWindow(run);
        if (LineKind(run.currentLine) != 0 && run.currentLine != run.firstLine) {
            result = RESULT_DONE; // the next definition begins
            break;
        }
        StatementOutcome outcome = RunStatement(run, result);
        if (outcome == OUTCOME_END) break;
        if (outcome == OUTCOME_AGAIN) continue;
        // A command may have unloaded the file whose lines are being run. This has to be checked
        // before Advance, which reads currentLine->next.
        if (run.scriptFile && !IsAnyScriptFile(run.scriptFile)) {
            result = RESULT_FAILED;
            break;
        }
        CheckWindow(run);
        if (!Advance(run)) break;
    }

    // The end of the run.
    if (run.gotoTarget && result != RESULT_FAILED && result != RESULT_HALT) {
        FormatStringMessage(ScriptErrorText, sizeof ScriptErrorText, MSG_LABEL_NOT_FOUND, run.gotoTarget, nullptr);
        if (run.gotoLine) run.currentLine = run.gotoLine;
        result = RESULT_FAILED;
    }
    ListFree(run.tokens);
    ListFree(run.statements);
    ListFree(run.conditionTokens);
    ListFree(run.loops);
    ListFree(run.labels);
    free(run.gotoTarget);
    FreeScriptParameters(run);
    free(run.parameterText);
    free(run.repeatCopy);
    free(run.commandVector);
    free(run.lastAnswer);
    free(run.lastReturned);
    // PrintScriptError clears the text, so when a failure travels up through nested runs the
    // innermost prints it and the outer ones find nothing to print.
    if (result == RESULT_FAILED && ScriptErrorText[0]) {
        run.location = {run.currentLine, run.firstLine, run.callingAliasLine};
        CheckWindow(run);
        PrintScriptError(run.window, &run.location);
    }
    if (run.ownsLocals) ListFree(run.locals);
    // Left to the outermost run, so variables set inside an alias outlast that alias call. The
    // work buffer serves as scratch space and must not be freed before this.
    if (depth == 0) {
        FreeAllBinaryVariables();
        UnsetVariablesAtScriptEnd(run.workBuffer);
    }
    if (ownBuffers) {
        free(run.lineBuffer);
        free(run.resultBuffer);
        free(run.workBuffer);
    }
    return result;
}

int RunScriptLine(HWND window, const char *text, const char *parameters, int lineType,
                  ScriptEventContext *context, ScriptFileRecord *scriptFile)
{
    if (!text || !text[0]) return RESULT_FAILED;
    // When the hook is set and there is a window, it takes over the whole call and no list is
    // built.
    if (StandinRunScriptLineHook && window) return StandinRunScriptLineHook(window, text, lineType);
    StringListNode *line = ListAdd(nullptr, text, 0, 0);
    if (!line) return ReportCommandError(window, nullptr, nullptr, CMD_ERROR_OUT_OF_MEMORY);
    // Depth 0 gives the line its own buffers and the end-of-script variable clean-up, and null
    // locals give it a fresh set.
    int result = ExecuteScript(window, line, parameters, lineType, 0, nullptr, nullptr, 1, 0, context, nullptr, 1,
                               nullptr, nullptr, nullptr, scriptFile);
    // ExecuteScript does not free the lines it is given, so the temporary list is released here.
    ListFree(line);
    return result;
}
