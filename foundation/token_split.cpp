// Token splitting (see token_split.h).
#include "foundation/token_split.h"

// Overwrites separators with terminators in one pass, so each item is a finished string when
// ListAdd receives it.
StringListNode *SplitTokens(char *text, char separator)
{
    if (!text) return nullptr;
    StringListNode *list = nullptr;
    char *p = text;
    while (*p) {
        while (*p == separator) *p++ = 0;
        if (!*p) break;
        char *item = p;
        while (*p && *p != separator) p++;
        // At the text's end p stays put, so the outer loop stops.
        if (*p) *p++ = 0;
        bool failed = false;
        list = ListAdd(list, (const char *)item, 0, 0, &failed);
        if (failed) {
            ListFree(list);
            return nullptr;
        }
    }
    return list;
}
