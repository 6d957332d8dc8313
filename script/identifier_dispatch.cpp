// The identifier table and its dispatch (see identifier_dispatch.h). The
// rows are kept sorted by keyword, so the chain of a first character is one
// run of rows; the runs are indexed on the first lookup. Rows compare in
// table order, so a prefix row must be the only keyword that it begins.
#include "script/identifier_dispatch.h"

#include <cstdlib>
#include <cstring>

#include "builtins/builtins_standins.h"
#include "builtins/inline_identifiers.h"
#include "foundation/bounded_text.h"
#include "script/calculate_identifier.h"
#include "script/command_dispatch.h"
#include "script/script_text.h"

// Maps an identifier's name to the handler that produces its value. DispatchIdentifier first
// offers the call to DispatchSpecial, which answers names beginning with !, * or ? in code; other
// names go through FindIdentifierRow to a row here. The row's mode and the unread rest of the name
// are stored in the call before its handler runs, so one handler can serve many rows and tell them
// apart by mode. CheckIdentifierTable verifies the row rules that the lookup relies on. A new row
// needs a lower-case keyword at its sorted place.
const IdentifierTableRow IdentifierTable[] = {
    {"aliasresult", IDENT_COMPARE_WORD, IdentContextValue, CONTEXT_ALIAS_RESULT},
    {"alternatenick", IDENT_COMPARE_WORD, IdentProgramText, PROGRAM_TEXT_ALTERNATE_NICK},
    {"calculate(", IDENT_COMPARE_ARGUMENTS, IdentCalculate, 0},
    {"channelmodes", IDENT_COMPARE_WORD, IdentProgramText, PROGRAM_TEXT_CHANNEL_MODES},
    {"channeltypes", IDENT_COMPARE_WORD, IdentProgramText, PROGRAM_TEXT_CHANNEL_TYPES},
    {"clock", IDENT_COMPARE_WORD, IdentProgramNumber, NUMBER_CLOCK},
    {"dialogunitx", IDENT_COMPARE_WORD, IdentProgramNumber, NUMBER_DIALOG_UNIT_X},
    {"dialogunity", IDENT_COMPARE_WORD, IdentProgramNumber, NUMBER_DIALOG_UNIT_Y},
    {"empty", IDENT_COMPARE_WORD, IdentEmpty, 0},
    {"evaluate(", IDENT_COMPARE_ARGUMENTS, IdentEvaluate, 0},
    {"evaluatevalue(", IDENT_COMPARE_ARGUMENTS, IdentEvaluate, 1},
    {"false", IDENT_COMPARE_WORD, IdentTruthValue, TRUTH_FALSE},
    {"hostname", IDENT_COMPARE_WORD, IdentProgramText, PROGRAM_TEXT_HOST_NAME},
    {"identifiercall", IDENT_COMPARE_WORD, IdentContextValue, CONTEXT_IDENTIFIER_CALL},
    {"idleseconds", IDENT_COMPARE_WORD, IdentProgramNumber, NUMBER_IDLE},
    {"ipaddress", IDENT_COMPARE_WORD, IdentProgramText, PROGRAM_TEXT_IP_ADDRESS},
    {"isaway", IDENT_COMPARE_WORD, IdentProgramFlag, PROGRAM_FLAG_AWAY},
    {"maxmodes", IDENT_COMPARE_WORD, IdentProgramNumber, NUMBER_MAX_MODES},
    {"myemail", IDENT_COMPARE_WORD, IdentProgramText, PROGRAM_TEXT_EMAIL},
    {"myfullname", IDENT_COMPARE_WORD, IdentProgramText, PROGRAM_TEXT_FULL_NAME},
    {"mynick", IDENT_COMPARE_WORD, IdentProgramText, PROGRAM_TEXT_NICK},
    {"networkname", IDENT_COMPARE_WORD, IdentProgramText, PROGRAM_TEXT_NETWORK},
    {"onlinetime", IDENT_COMPARE_WORD, IdentProgramNumber, NUMBER_ONLINE},
    {"prefixmodes", IDENT_COMPARE_WORD, IdentProgramText, PROGRAM_TEXT_PREFIX_MODES},
    {"prefixsymbols", IDENT_COMPARE_WORD, IdentProgramText, PROGRAM_TEXT_PREFIX_SYMBOLS},
    {"programactive", IDENT_COMPARE_WORD, IdentProgramFlag, PROGRAM_FLAG_ACTIVE},
    {"programversion", IDENT_COMPARE_WORD, IdentProgramText, PROGRAM_TEXT_VERSION},
    {"property", IDENT_COMPARE_WORD, IdentContextValue, CONTEXT_PROPERTY},
    {"seconds", IDENT_COMPARE_WORD, IdentProgramNumber, NUMBER_SECONDS},
    {"servername", IDENT_COMPARE_WORD, IdentProgramText, PROGRAM_TEXT_SERVER_NAME},
    {"serverport", IDENT_COMPARE_WORD, IdentProgramNumber, NUMBER_SERVER_PORT},
    {"showflag", IDENT_COMPARE_WORD, IdentContextValue, CONTEXT_SHOW_FLAG},
    {"tickcount", IDENT_COMPARE_WORD, IdentProgramNumber, NUMBER_TICK_COUNT},
    {"time", IDENT_COMPARE_WORD, IdentTimeText, 0},
    {"timestamp", IDENT_COMPARE_WORD, IdentTimestampText, 0},
    {"titletext", IDENT_COMPARE_WORD, IdentProgramText, PROGRAM_TEXT_TITLE},
    {"true", IDENT_COMPARE_WORD, IdentTruthValue, TRUTH_TRUE},
    {"usermodes", IDENT_COMPARE_WORD, IdentProgramText, PROGRAM_TEXT_USER_MODES},
    {"zonebiasseconds", IDENT_COMPARE_WORD, IdentProgramNumber, NUMBER_ZONE_BIAS},
};
const int IdentifierTableSize = sizeof IdentifierTable / sizeof IdentifierTable[0];

namespace {

// Half-open range of row indexes: end is one past the last row, and first equal to end means that
// no keyword starts with that character.
struct ChainBounds {
    int first, end;
};
ChainBounds Chains[256];
bool ChainsMade = false;

// Folds ASCII letters only, independent of locale. The unsigned result keeps bytes above 127 from
// becoming negative indexes into Chains.
unsigned char LowerByte(char c) { return (unsigned char)(c >= 'A' && c <= 'Z' ? c + 32 : c); }

void MakeChains()
{
    for (ChainBounds &c : Chains) c = {0, 0};
    for (int i = 0; i < IdentifierTableSize; i++) {
        ChainBounds &chain = Chains[(unsigned char)IdentifierTable[i].keyword[0]];
        // An empty range marks the first row seen for this character. The four c rows, indexes 2
        // to 5, turn {0, 0} into {2, 3} and finally {2, 6}.
        if (chain.first == chain.end) chain.first = i;
        chain.end = i + 1;
    }
    ChainsMade = true;
}

// Keeps a non-empty answer of a prompt as the last answer ($!).
void KeepLastAnswer(EvaluationContext *c, const char *answer)
{
    if (!c->lastAnswer || !answer || !answer[0]) return;
    // The copy is made before the old answer is freed, so a failed allocation leaves the previous
    // answer in place. The slot owns a malloc string.
    char *copy = strdup(answer);
    if (!copy) return;
    free(*c->lastAnswer);
    *c->lastAnswer = copy;
}

// Returns IDENT_UNKNOWN for a name it doesn't handle, which sends the caller on to the table. The
// name must not be null, since its first character is read unchecked; an empty name falls through
// as unknown.
int DispatchSpecial(IdentifierCall &call)
{
    EvaluationContext *c = call.context;
    const char *name = call.name;
    switch (name[0]) {
    case '!':
        if (!name[1]) CopyText(call.result, kLineBuffer, c->lastAnswer && *c->lastAnswer ? *c->lastAnswer : "");
        else {
            const char *t = call.token->text;
            // The $$ form is visible only in the token's text, as the name comes without its
            // leading signs.
            bool demand = t && !strncmp(t, "$$", 2);
            FormatText(call.result, kLineBuffer, demand ? kDemandBangNameFormat : kBangNameFormat, name + 1);
        }
        return IDENT_DONE;
    case '*':
        CopyText(call.result, kLineBuffer, kRepeatItemMarker);
        // The name is appended with its star, so whatever follows the star stays behind the
        // marker. The flag tells the context's owner that a marker was produced.
        AppendText(call.result, kLineBuffer, name);
        if (c->repeatFlag) *c->repeatFlag = 1;
        return IDENT_DONE;
    case '?': {
        int r = IdentPositionalParameter(call);
        if (r == 0) return IDENT_ABORT;
        // Both early returns come before KeepLastAnswer, so an aborted or unfinished prompt leaves
        // the last answer unchanged.
        if (r == 2) return IDENT_NOT_READY;
        KeepLastAnswer(c, call.result);
        return IDENT_DONE;
    }
    }
    return IDENT_UNKNOWN;
}

} // namespace

// Matches without regard to case and returns null for a null, empty or unknown name; rest is
// written only on a match. An argument keyword includes its bracket, so "calculate(1+2)" gives a
// rest of "1+2)", while a word row leaves rest at the terminating zero.
const IdentifierTableRow *FindIdentifierRow(const char *name, const char **rest)
{
    if (!name || !name[0]) return nullptr;
    if (!ChainsMade) MakeChains();
    const ChainBounds &chain = Chains[LowerByte(name[0])];
    for (int i = chain.first; i < chain.end; i++) {
        const IdentifierTableRow &row = IdentifierTable[i];
        size_t n = strlen(row.keyword);
        bool match = false;
        switch (row.compare) {
        case IDENT_COMPARE_ARGUMENTS:
        case IDENT_COMPARE_PREFIX: match = StartsWithNoCase(name, row.keyword) != 0; break;
        case IDENT_COMPARE_WORD: match = EqualNoCase(name, row.keyword) != 0; break;
        case IDENT_COMPARE_EITHER:
            // The character after the keyword must end the name or open its arguments, so a longer
            // name sharing the same beginning is refused. It is read only after the prefix
            // matched, which keeps n within the name.
            match = StartsWithNoCase(name, row.keyword) && (name[n] == 0 || name[n] == '(');
            break;
        }
        if (match) {
            if (rest) *rest = name + n;
            return &row;
        }
    }
    return nullptr;
}

int DispatchIdentifier(IdentifierCall &call)
{
    // Any result but IDENT_UNKNOWN is final, an abort or a not-ready included, and skips the
    // table.
    int special = DispatchSpecial(call);
    if (special != IDENT_UNKNOWN) return special;
    const char *rest = nullptr;
    const IdentifierTableRow *row = FindIdentifierRow(call.name, &rest);
    if (!row) return IDENT_UNKNOWN;
    call.mode = row->mode;
    call.rest = rest;
    return row->handler(call);
}

// Returns the number of faulty rows, counting a row once however many rules it breaks. The buffer
// may be null; otherwise it needs 100 bytes and receives the first faulty keyword, staying
// untouched when there is none.
int CheckIdentifierTable(char *first)
{
    int faults = 0;
    for (int i = 0; i < IdentifierTableSize; i++) {
        const IdentifierTableRow &row = IdentifierTable[i];
        const char *k = row.keyword;
        size_t n = strlen(k);
        bool bad = !n || !row.handler;
        for (const char *p = k; *p; p++)
            if (*p >= 'A' && *p <= 'Z') bad = true;
        // Strict order also catches duplicates. The bracket sorts before letters, which puts
        // "evaluate(" ahead of "evaluatevalue(".
        if (i > 0 && strcmp(IdentifierTable[i - 1].keyword, k) >= 0) bad = true;
        // The closing bracket character and the argument compare kind must occur together; testing
        // n first avoids reading before an empty keyword.
        if ((row.compare == IDENT_COMPARE_ARGUMENTS) != (n && k[n - 1] == '(')) bad = true;
        for (int j = 0; j < IdentifierTableSize; j++) {
            const IdentifierTableRow &other = IdentifierTable[j];
            if (j != i && other.compare == IDENT_COMPARE_PREFIX && !strncmp(k, other.keyword, strlen(other.keyword)))
                bad = true;
        }
        // The increment stands before the test of the buffer, so faults are counted even when no
        // buffer is given.
        if (bad && !faults++ && first) CopyText(first, 100, k);
    }
    return faults;
}
