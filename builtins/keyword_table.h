// The keyword table of the built-in commands: one row per keyword with its
// compare kind, its handler and the mode constant the handler is called
// with. Rows are chained by the first letter of their keyword; a command
// word is compared only with the chain of its own first letter, in table
// order, and the first row that matches wins. Besides whole words there are
// two prefix groups, compared by their full prefix: the drawing commands of
// picture windows ("pic" and a suffix) and the script-socket commands
// ("conn" and a suffix); and one prefix row, the timer command ("ticker"
// and the timer's name).
#pragma once

#include "script/command_dispatch.h"

enum CommandCompareKind {
    COMPARE_WORD = 0,    // the whole word
    COMPARE_PREFIX = 1,  // the word begins with the keyword; the rest names an instance
    COMPARE_PICTURE = 2, // the word is "pic" and this row's suffix
    COMPARE_SOCKET = 3,  // the word is "conn" and this row's suffix
};

inline constexpr char kPictureCommandPrefix[] = "pic";
inline constexpr char kSocketCommandPrefix[] = "conn";

struct CommandTableRow {
    const char *keyword;    // lower case; the whole keyword, also for the two groups
    int compare;            // CommandCompareKind
    CommandHandler handler;
    int mode;               // handed to the handler as CommandCall::mode
};

// The whole table, and its row count.
extern const CommandTableRow CommandTable[];
extern const int CommandTableSize;

// The row that a lower-case command word reaches, or none (the word then
// goes to the unknown-word fallback).
const CommandTableRow *FindCommandRow(const char *word);

// Checks the table's own rules: keywords are lower case and unique, no
// keyword outside a prefix group begins with the group's prefix, no
// keyword begins with a prefix row's keyword. Returns the number of
// offending rows and copies the first one's keyword into first (when given,
// 100 bytes).
int CheckCommandTable(char *first);
