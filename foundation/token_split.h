// Splitting a text into a string list of tokens, as the script engine reads
// its lines (one word per node) and the formatters read word lists.
#pragma once

#include "foundation/string_list.h"

// Cuts text in place at every separator and adds each non-empty item, in
// order, to a new list (runs of separators count once; leading and trailing
// ones are ignored). Returns null when the text holds no item, and when
// memory runs out (the partial list is then freed), so callers that take
// null for out of memory must not pass texts without items.
StringListNode *SplitTokens(char *text, char separator);
