// The script text helpers that need windows (see script_window_text.h).
#include "script/script_window_text.h"

#include <cstdlib>
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "frame/frame_standins.h"
#include "frame/window_list.h"
#include "irc/prefix_tables.h"
#include "script/script_execution.h"
#include "script/script_file_record.h"
#include "script/script_nodes.h"
#include "script/script_text.h"

// Picks one of two runners: ExecuteScript for a brace text that comes with a line node,
// RunScriptLine for everything else. A null command, or no memory for the copies made here, gives
// RESULT_FAILED before anything has run.
int RunCommandText(HWND window, StringListNode *line, const char *command, const char *parameters, int lineType,
                   ScriptFileRecord *scriptFile)
{
    if (!command) return RESULT_FAILED;
    // The search goes forward from the given node; when no node from there on has an owner,
    // scriptFile stays null and is passed on that way.
    if (!scriptFile)
        for (StringListNode *l = line; l; l = l->next)
            if (LineOwner(l)) {
                scriptFile = LineOwner(l);
                break;
            }
    // Null and empty parameters both reach the run as null. Other text is handed over as a private
    // copy, freed once the run has returned.
    char *copy = nullptr;
    if (parameters && parameters[0]) {
        size_t length = strlen(parameters);
        copy = (char *)malloc(length + 1);
        if (!copy) return RESULT_FAILED;
        memcpy(copy, parameters, length + 1);
    }
    int result;
    const char *text = command;
    while (*text == ' ') text++;
    if (line && text[0] == '{') {
        const char *rest = text + 1;
        while (*rest == ' ') rest++;
        StringListNode *first = nullptr;
        StringListNode *start = line->next;
        // For "{ echo a" followed by the lines "echo b" and "}", first holds "echo a" and the run
        // covers "echo a", "echo b", "}". A bare "{" starts at the next line; when there is none
        // the result is RESULT_DONE without a run.
        if (*rest) {
            first = ListAdd(nullptr, rest, 0, 0);
            if (!first) {
                free(copy);
                return RESULT_FAILED;
            }
            first->next = line->next; // the rest of the block follows
            start = first;
        }
        result = start ? ExecuteScript(window, start, copy, lineType, 0, nullptr, nullptr, 1, 0, nullptr, nullptr, 1,
                                       nullptr, nullptr, nullptr, scriptFile)
                       : RESULT_DONE;
        if (first) {
            // The temporary node only borrows the lines after it; unlinking them first keeps
            // ListFree from releasing nodes of the caller's list.
            first->next = nullptr;
            ListFree(first);
        }
    } else {
        result = RunScriptLine(window, command, copy, lineType, nullptr, scriptFile);
    }
    free(copy);
    return result;
}

int AppendChannelName(HWND window, char *out)
{
    WindowRecord *record = FindWindowRecord(window);
    if (!record || record->type != WT_CHANNEL) return 0;
    AppendText(out, kLineBuffer, record->name);
    return 1;
}

namespace {

// The text of a list box item into out (size bytes); false when none.
bool ListItemText(HWND list, int index, char *out, size_t size)
{
    out[0] = 0;
    if (!list || index < 0) return false;
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, (WPARAM)index, 0);
    if (length == LB_ERR || length <= 0) return false;
    // LB_GETTEXT takes no buffer size, so the item is fetched into memory sized from LB_GETTEXTLEN
    // and only then cut to the caller's size.
    char *text = (char *)malloc((size_t)length + 1);
    if (!text) return false;
    if (SendMessageA(list, LB_GETTEXT, (WPARAM)index, (LPARAM)text) == LB_ERR) text[0] = 0;
    CopyText(out, size, text);
    free(text);
    return out[0] != 0;
}

} // namespace

// out is cleared first and filled only when a source yields text, so the result is simply whether
// out holds anything.
int GetSelectedNick(HWND window, char *out)
{
    const size_t size = 100;
    out[0] = 0;
    WindowRecord *record = FindWindowRecord(window);
    if (!record) return 0;
    char item[kLineBuffer];
    switch (record->type) {
    case WT_CHANNEL: {
        int selected = -1;
        // With room for one index, LB_GETSELITEMS returns 1 and the first selected item of a
        // multiple-selection list, or 0 when nothing is selected.
        if (record->sideList && SendMessageA(record->sideList, LB_GETSELITEMS, 1, (LPARAM)&selected) == 1 &&
            ListItemText(record->sideList, selected, item, sizeof item)) {
            const char *nick = item;
            while (*nick && IsMemberPrefixSymbol(nick)) nick++;
            CopyText(out, size, nick);
        }
        break;
    }
    case WT_PRIVATE:
        if (record->subtype == WS_QUERY) CopyText(out, size, record->name);
        else if (record->subtype == WS_MESSAGE_WINDOW) {
            if (HotSpotNickActive && HotSpotNick[0]) CopyText(out, size, HotSpotNick);
            else if (RecentNickList) CopyText(out, size, RecentNickList->prev->text);
        } else {
            // A name "x bob" gives "bob"; a name without a blank is taken whole.
            const char *blank = strchr(record->name, ' ');
            CopyText(out, size, blank ? blank + 1 : record->name);
        }
        break;
    case WT_NOTIFY_LIST:
        if (record->sideList) {
            // Without a selection this is LB_ERR, a negative index that ListItemText refuses.
            LRESULT index = SendMessageA(record->sideList, LB_GETCURSEL, 0, 0);
            if (ListItemText(record->sideList, (int)index, item, sizeof item)) {
                char *blank = strchr(item, ' ');
                if (blank) *blank = 0;
                CopyText(out, size, item);
            }
        }
        break;
    default:
        if (record->sideList) {
            LRESULT index = SendMessageA(record->sideList, LB_GETCURSEL, 0, 0);
            if (ListItemText(record->sideList, (int)index, item, sizeof item)) CopyText(out, size, item);
        }
        break;
    }
    return out[0] != 0;
}

int FindUnbalancedBraceLine(ScriptFileRecord *file)
{
    return file ? FindUnbalancedBraceLineInList(file->lines) : 0;
}
