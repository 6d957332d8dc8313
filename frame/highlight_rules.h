// Highlight rules: lists of words and patterns that pick out printed lines
// the user cares about. A matching rule may recolour the line, beep or play
// a sound, start the window alert with its message, and makes the line a
// highlight for the window's activity level (the printer applies it). The
// rules are stored as numbered values; the rule editor edits one at a time.
#pragma once
#include <windows.h>

struct StringListNode;

// Pattern kinds (the value of each words node).
enum HighlightPatternKind {
    HIGHLIGHT_WORD = 0,      // a plain word, matched as a whole word
    HIGHLIGHT_WILDCARD = 1,  // holds '*' or '?'
    HIGHLIGHT_EVALUATED = 2, // begins with '$' or '%': evaluated as script text for every line
};
// Match modes.
enum HighlightMatchMode {
    HIGHLIGHT_AFTER_NICK = 0, // the message text after the sender's nick
    HIGHLIGHT_WHOLE_LINE = 1, // the whole line, the nick's brackets removed
    HIGHLIGHT_NICK_ONLY = 2,  // the sender's nick alone
};

constexpr int kHighlightSoundFileSize = 251; // up to 250 characters
constexpr int kHighlightMessageSize = 91;    // up to 90 characters

struct HighlightRule {
    StringListNode *words;                 // lower-cased patterns without control codes; value = kind
    int colour;                            // palette index + 1; 0 keeps the line's colour
    int alert;                             // a match starts the window alert with this rule
    int matchMode;                         // HighlightMatchMode
    int soundMode;                         // 0 none, 1 the attention beep, 2 the sound file
    int flashCount;                        // the alert's flash count, 0 its default
    char soundFile[kHighlightSoundFileSize]; // expanded against the program folder
    char message[kHighlightMessageSize];   // shown by the alert
    HighlightRule *next;
};

// The rules in stored order.
extern HighlightRule *HighlightRules;

// The stored word for the attention beep in the sound field.
inline constexpr char kHighlightBeepWord[] = "beep";

// Appends one rule parsed from its stored form "colour+1,alert,mode,flash,
// sound,message,pattern,..." (or the older form without the flash count,
// recognised by a fourth field that is no integer). Nothing is added when
// the text holds no pattern or memory runs out. Returns the rule or null.
HighlightRule *ParseHighlightRule(const char *stored);
// The stored form of a rule into out (the sound file relative to the
// program folder). Returns out.
char *FormatHighlightRule(const HighlightRule *rule, char *out, int size);
// Reads the numbered rules (converting the older single-value setting into
// rule 0 and deleting it); SaveHighlightRules rewrites the whole section.
void LoadHighlightRules();
void SaveHighlightRules();
void FreeHighlightRules();

// The first rule with a pattern that matches the line, or null. flag set:
// the whole line is tested as it is, with no nick handling. Patterns of the
// evaluated kind are evaluated in the window's context for every line.
HighlightRule *MatchHighlightRules(HWND window, const char *line, int flag);

// The rule editor: a dialog procedure whose lParam at WM_INITDIALOG is a
// HighlightRuleEdit. The text holds the patterns (blank-separated), a tab,
// and the rest of the stored rule; OK writes the edited text back.
struct HighlightRuleEdit {
    char *text; // in and out
    int size;   // bytes of text
};
INT_PTR CALLBACK HighlightRuleDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
