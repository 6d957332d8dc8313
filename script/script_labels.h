// Labels and goto: a statement that begins with ':' registers a label of
// the run; `goto` jumps back to a label already passed at once, and makes
// the executor scan forward for a label not seen yet (it skips every other
// statement until the label comes; a target never found fails with message
// 3403 at the run's end). A label may be named by a variable ("%v"), whose
// value at the time of the jump is the name. Labels belong to one run, so a
// goto never reaches beyond the alias body it is written in.
#pragma once

#include "script/command_dispatch.h"

struct StringListNode;

// Registers the label of a ":name ..." statement on line in the run's label
// list. A name already registered on another line fails with message 2801;
// on the same line (a label passed again) nothing happens; an empty name
// does nothing. 1 done, 0 failed.
int RegisterScriptLabel(StringListNode **labels, const char *statement, StringListNode *line);

// The name a label answers to: its own name, or for "%var" the variable's
// value cut at its first blank (empty when the variable does not exist).
// out holds kLineBuffer bytes; returns out.
char *ResolveLabelName(const char *name, char *out, StringListNode *locals);

// The goto command: 1 after a jump back (the run goes on after the label),
// 4 for a label not seen yet, 0 on an error.
int CmdGoto(CommandCall &call);
