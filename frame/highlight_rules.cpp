// Highlight rules (see highlight_rules.h): the stored form and its two
// older forms, loading and saving, and the matcher the printer calls for
// every line it may highlight. The rule editor is highlight_rule_dialog.cpp.
#include "frame/highlight_rules.h"

#include <cstdlib>
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/event_sounds.h"
#include "foundation/file_paths.h"
#include "foundation/number_text.h"
#include "foundation/option_vectors.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "foundation/text_utils.h"
#include "foundation/wildcard.h"
#include "frame/line_printer.h"
#include "script/script_standins.h"

// Holds the highlight rules in one linked list and finds the first that matches a line.
// LoadHighlightRules empties the list and feeds each stored text to ParseHighlightRule, which
// appends the finished rule; FormatHighlightRule and SaveHighlightRules go the opposite way.
// Patterns are stripped of control codes and lower-cased when parsed, and MatchHighlightRules
// treats the line likewise, so the comparisons need both sides prepared. The list owns the rules
// and their pattern lists: a pointer from the parser or the matcher is good until
// FreeHighlightRules runs.
HighlightRule *HighlightRules = nullptr;

namespace {

// Changes the text in place; null and empty text are returned untouched.
char *LowerCase(char *text)
{
    if (text && *text) CharLowerBuffA(text, (DWORD)strlen(text));
    return text;
}

char *TrimBlanks(char *text)
{
    char *start = text;
    while (*start == ' ') ++start;
    // The two ranges overlap, hence memmove; the extra byte carries the terminator along.
    if (start != text) memmove(text, start, strlen(start) + 1);
    return TrimTrailingSpaces(text);
}

// Splits text in place at commas into at most max fields; the number found.
int SplitFields(char *text, char **fields, int max)
{
    int n = 0;
    char *p = text;
    // Empty fields count: "a,,b" gives three, and empty text gives one. When max is reached, the
    // last field keeps the rest of the text with its commas.
    while (n < max) {
        fields[n++] = p;
        char *comma = strchr(p, ',');
        if (!comma) break;
        *comma = 0;
        p = comma + 1;
    }
    return n;
}

// The first character is tested before the wildcards, so "%foo*" is evaluated as script text and
// not matched as a wildcard.
int PatternKind(const char *pattern)
{
    if (pattern[0] == '$' || pattern[0] == '%') return HIGHLIGHT_EVALUATED;
    if (strpbrk(pattern, "*?")) return HIGHLIGHT_WILDCARD;
    return HIGHLIGHT_WORD;
}

// Adds at the end because order matters: the matcher returns the first rule that fits, and saving
// writes the rules in list order. Walking the links themselves makes an empty list no special
// case.
void AppendRule(HighlightRule *rule)
{
    HighlightRule **tail = &HighlightRules;
    while (*tail) tail = &(*tail)->next;
    *tail = rule;
}

} // namespace

// Returns null, with the list unchanged, when the text has too few fields, holds no usable pattern
// or memory runs out. The returned rule belongs to the list.
HighlightRule *ParseHighlightRule(const char *stored)
{
    if (!stored || !*stored) return nullptr;
    char text[kValueBuffer];
    CopyText(text, stored);
    char *f[260];
    int n = SplitFields(text, f, 260);
    // Six is the least the older form can have: colour, alert, mode, sound, message and one
    // pattern. It also makes f[3] valid below.
    if (n < 6) return nullptr;
    // The current form has the flash count as its fourth field; the older
    // one goes straight on with the sound.
    int next = 3;
    int flash = 0;
    char fourth[kValueBuffer];
    // Tested on a copy, since in the older form this field is the sound and is read again later.
    CopyText(fourth, f[3]);
    TrimBlanks(fourth);
    // "5,1,0,3,x.wav,hi,foo" has a number here, so next becomes 4 and the patterns start at field
    // 6. In "5,1,0,x.wav,hi,foo" next stays 3 and they start at field 5.
    if (IsInteger(fourth)) {
        flash = atoi(fourth);
        ++next;
    }
    if (n < next + 3) return nullptr; // sound, message and at least one pattern
    StringListNode *words = nullptr;
    for (int i = next + 2; i < n; ++i) {
        char pattern[kLineBuffer];
        CopyText(pattern, f[i]);
        StripControlCodes(pattern, kStripAllCodes);
        TrimBlanks(pattern);
        LowerCase(pattern);
        // Doubled or trailing commas leave empty patterns, which are dropped.
        if (!pattern[0]) continue;
        bool failed = false;
        // The kind is worked out once here and stored with the pattern; the matcher reads it back
        // as the node's value.
        words = ListAdd(words, (const char *)pattern, 0, PatternKind(pattern), &failed);
        if (failed) {
            ListFree(words);
            return nullptr;
        }
    }
    if (!words) return nullptr;
    // Zeroed memory gives a null next, which AppendRule relies on to end the list, and an empty
    // soundFile for rules without a file.
    HighlightRule *rule = (HighlightRule *)calloc(1, sizeof(HighlightRule));
    if (!rule) {
        ListFree(words);
        return nullptr;
    }
    // From here the rule owns the patterns, and FreeHighlightRules releases both together.
    rule->words = words;
    rule->colour = atoi(f[0]);
    if (rule->colour < 0 || rule->colour > 16) rule->colour = 0;
    rule->alert = atoi(f[1]) != 0;
    rule->matchMode = atoi(f[2]);
    if (rule->matchMode < 0 || rule->matchMode > 2) rule->matchMode = HIGHLIGHT_AFTER_NICK;
    rule->flashCount = flash < 0 ? 0 : flash;
    char sound[kPathBuffer];
    CopyText(sound, f[next]);
    TrimBlanks(sound);
    if (!sound[0]) {
        rule->soundMode = 0;
    } else if (CompareListText(sound, kHighlightBeepWord) == 0) {
        rule->soundMode = 1;
    } else {
        rule->soundMode = 2;
        // The file is kept in expanded form in memory; FormatHighlightRule makes it relative to
        // the program's folder again for storage.
        ExpandProgramPath(sound);
        CopyText(rule->soundFile, sound);
    }
    CopyText(rule->message, f[next + 1]);
    // Linked in last, so the list never holds a half-filled rule.
    AppendRule(rule);
    return rule;
}

// Writes the form with the flash count, so the parser finds a number in the fourth field. A null
// rule gives empty text.
char *FormatHighlightRule(const HighlightRule *rule, char *out, int size)
{
    if (!out || size <= 0) return out;
    out[0] = 0;
    if (!rule) return out;
    char sound[kPathBuffer] = "";
    if (rule->soundMode == 1) {
        CopyText(sound, kHighlightBeepWord);
    } else if (rule->soundMode == 2) {
        CopyText(sound, rule->soundFile);
        PathRelativeToProgramDir(sound);
    }
    char message[kHighlightMessageSize];
    CopyText(message, rule->message);
    // Replaced in a copy; the rule keeps its message.
    for (char *p = message; *p; ++p)
        if (*p == ',') *p = ' '; // a comma would start the next field
    FormatText(out, size, "%d,%d,%d,%d,%s,%s", rule->colour, rule->alert, rule->matchMode, rule->flashCount, sound,
               message);
    for (const StringListNode *w = rule->words; w; w = w->next) {
        AppendText(out, size, ",");
        AppendText(out, size, w->text);
    }
    return out;
}

void FreeHighlightRules()
{
    while (HighlightRules) {
        // The link has to be read before the node that holds it is freed.
        HighlightRule *next = HighlightRules->next;
        ListFree(HighlightRules->words);
        free(HighlightRules);
        HighlightRules = next;
    }
}

void LoadHighlightRules()
{
    // The parser appends, so without this a second load would double the rules.
    FreeHighlightRules();
    // The older single value: patterns with the global colour and sound.
    char old[kValueBuffer];
    IniReadString(kSectionHighlight, kKeyHighlightOldWords, "", old, sizeof old, nullptr);
    bool converted = false;
    if (old[0]) {
        char *patterns = old;
        int colour = 0;
        char *comma = strchr(old, ',');
        char first[kValueBuffer];
        CopyText(first, old);
        if (comma) first[comma - old] = 0;
        TrimBlanks(first);
        // "4,foo,bar" gives colour 5, because stored colours are one higher, and patterns
        // "foo,bar". In "foo,bar" the first part is no number, so colour stays 0 and the whole
        // text is patterns. A lone "42" has no comma and is a pattern.
        if (comma && IsInteger(first)) {
            colour = atoi(first) + 1;
            patterns = comma + 1;
        }
        char sound[kPathBuffer] = "";
        if (OptionSetting(OPT_HIGHLIGHT_SOUND) == 1) CopyText(sound, kHighlightBeepWord);
        else if (OptionSetting(OPT_HIGHLIGHT_SOUND) == 2) CopyText(sound, GetEventSoundFile(SOUND_HIGHLIGHT));
        char rule[kValueBuffer];
        // The fixed 0 is the flash count, which makes the parser read the current form; the
        // message between the next two commas is empty.
        FormatText(rule, sizeof rule, "%d,%d,%d,0,%s,,%s", colour, OptionSetting(OPT_HIGHLIGHT_RULE_VALUE1) ? 1 : 0,
                   OptionSetting(OPT_HIGHLIGHT_RULE_VALUE2) ? HIGHLIGHT_WHOLE_LINE : HIGHLIGHT_AFTER_NICK, sound,
                   patterns);
        ParseHighlightRule(rule);
        converted = true;
    }
    StringListNode *stored = IniReadList(kSectionHighlight, kHighlightRulePrefix, nullptr, nullptr, 0);
    for (StringListNode *p = stored; p; p = p->next) ParseHighlightRule(p->text);
    ListFree(stored);
    // Done after the stored rules have been read, so the list written out holds them as well as
    // the converted one.
    if (converted) SaveHighlightRules();
}

void SaveHighlightRules()
{
    StringListNode *list = nullptr;
    char text[kValueBuffer];
    for (const HighlightRule *r = HighlightRules; r; r = r->next)
        list = ListAdd(list, (const char *)FormatHighlightRule(r, text, sizeof text), 0, 0);
    IniWriteList(list, kSectionHighlight, kHighlightRulePrefix, 0, nullptr);
    if (!list) IniWriteString(kSectionHighlight, nullptr, nullptr, nullptr);
    ListFree(list);
}

// ---- matching ----

namespace {

// Digits and punctuation are not letters, so they end a word: "cat" is found in "cat5" but not in
// "concat".
bool IsLetter(char c) { return IsCharAlphaA(c) != 0; }

// A plain word at its first occurrence, as a whole word.
bool MatchesWord(const char *text, const char *word)
{
    // strstr finds an empty word in any text, so it has to be refused here.
    if (!*word) return false;
    const char *at = strstr(text, word);
    if (!at) return false;
    if (at > text && IsLetter(at[-1])) return false;
    char after = at[strlen(word)];
    return !after || after == ' ' || !IsLetter(after);
}

// The whole text, or from any word to the end, or any word alone.
bool MatchesWildcard(const char *text, const char *pattern)
{
    if (WildcardMatch(pattern, text, 0)) return true;
    for (const char *p = text; *p;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        const char *end = strchr(p, ' ');
        // With the text "one two three", "t*e" fits from the second word to the end, and "tw?"
        // fits the word "two" tested alone below. The start of the text is left out because the
        // whole was tried first.
        if (p != text && WildcardMatch(pattern, p, 0)) return true;
        char word[kLineBuffer];
        size_t n = end ? (size_t)(end - p) : strlen(p);
        // A word longer than the buffer is tested by its beginning.
        if (n >= sizeof word) n = sizeof word - 1;
        memcpy(word, p, n);
        word[n] = 0;
        if (WildcardMatch(pattern, word, 0)) return true;
        if (!end) break;
        p = end;
    }
    return false;
}

// The part of the (stripped, lower-cased) line a rule of this mode tests.
// Returns the start inside work, which it may change.
const char *TestedText(char *work, int mode, bool beginsWithNick)
{
    if (!beginsWithNick) return work;
    // "<bob> hello" gives "hello"; a line without a blank gives empty text, which the matcher
    // skips.
    if (mode == HIGHLIGHT_AFTER_NICK) {
        char *blank = strchr(work, ' ');
        return blank ? blank + 1 : work + strlen(work);
    }
    char *text = work;
    if (*text && !IsCharAlphaNumericA(*text)) {
        ++text; // the opening bracket
        // The closing bracket after the nick: after the sender's nick when
        // the line shows it, else the last character of the first word.
        size_t nick = strlen(HighlightSenderNick);
        char *close = nullptr;
        // The work text is lower-cased but the sender's nick need not be, hence the comparison
        // without case. In "<bob> hello" with nick bob, close is the ">" and the result is "bob
        // hello". In "<@bob> hi" the nick does not follow the bracket, so the last character of
        // "@bob>" goes instead.
        if (nick && _strnicmp(text, HighlightSenderNick, nick) == 0 && text[nick] && text[nick] != ' ')
            close = text + nick;
        else {
            char *blank = strchr(text, ' ');
            char *end = blank ? blank : text + strlen(text);
            if (end > text) close = end - 1;
        }
        if (close) memmove(close, close + 1, strlen(close + 1) + 1);
    }
    // Cut after the brackets are gone, so "<bob> hello" leaves exactly "bob" for a wildcard to
    // fit.
    if (mode == HIGHLIGHT_NICK_ONLY) {
        char *blank = strchr(text, ' ');
        if (blank) *blank = 0;
    }
    return text;
}

} // namespace

// Rules are tried in list order, and the first with a fitting pattern is returned; null means
// none. A nonzero flag ignores the match mode and tests the whole line.
HighlightRule *MatchHighlightRules(HWND window, const char *line, int flag)
{
    if (!line || !HighlightRules) return nullptr;
    char stripped[kLineBuffer];
    CopyText(stripped, line);
    // Codes go first, since one inside a word would keep the word from being found.
    StripControlCodes(stripped, kStripAllCodes);
    LowerCase(stripped);
    const bool messageNick = MessageContextFlag && HighlightSenderNick[0];
    for (HighlightRule *rule = HighlightRules; rule; rule = rule->next) {
        char work[kLineBuffer];
        // TestedText may cut or shift its text, so each rule starts from a fresh copy.
        CopyText(work, stripped);
        const char *text = work;
        if (!flag) {
            // A rule for the whole line treats the first word as a nick in a message context with
            // a known sender; the other modes also do so when the print option is 2.
            bool nick = messageNick || (rule->matchMode != HIGHLIGHT_WHOLE_LINE && PrintOptions.highlight == 2);
            text = TestedText(work, rule->matchMode, nick);
        }
        // Nothing left to test is no match, even for the pattern "*".
        if (!*text) continue;
        for (StringListNode *w = rule->words; w; w = w->next) {
            if (w->value == HIGHLIGHT_EVALUATED) {
                char value[kValueBuffer];
                CopyText(value, w->text);
                // Evaluated anew for each line tested, so the pattern follows the current value. A
                // failed or empty result passes to the next pattern. The result is lower-cased
                // like the line and compared as a plain word, even if it holds wildcards.
                if (!EvaluateScriptText(window, value, nullptr, nullptr, 0, nullptr) || !value[0]) continue;
                LowerCase(value);
                if (MatchesWord(text, value)) return rule;
            } else if (w->value == HIGHLIGHT_WILDCARD) {
                if (MatchesWildcard(text, w->text)) return rule;
            } else if (MatchesWord(text, w->text)) {
                return rule;
            }
        }
    }
    return nullptr;
}
