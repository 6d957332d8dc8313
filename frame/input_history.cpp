// The input history of a window's input box (see input_history.h).
#include "frame/input_history.h"

#include <cstring>

#include "foundation/error_sound.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "frame/window_list.h"

// The record of a window that has an input box, or null.
static WindowRecord *InputRecord(HWND window)
{
    // FindWindowRecord also gives records of windows without an input box, so the box is tested
    // here once for the callers that read or fill it.
    WindowRecord *r = FindWindowRecord(window);
    return r && r->inputBox ? r : nullptr;
}

// Gives null when nothing is being recalled, which the recall functions take as the start of a new
// walk through the history.
static StringListNode *MarkedEntry(StringListNode *head)
{
    for (StringListNode *n = head; n; n = n->next)
        if (n->value) return n;
    return nullptr;
}

static void ClearMarks(StringListNode *head)
{
    for (StringListNode *n = head; n; n = n->next) n->value = 0;
}

// The box's text, at most kInputHistoryRead characters, cut at the first
// line break.
static void ReadBoxLine(HWND box, char (&text)[kInputHistoryRead + 1])
{
    // The text starts empty, so a read that fails still leaves a terminated string for strcspn.
    text[0] = 0;
    GetWindowTextA(box, text, sizeof text);
    text[strcspn(text, "\r\n")] = 0;
}

// Puts the text into the box with the caret at its end, scrolled into view.
static void ShowInBox(HWND box, const char *text)
{
    SetWindowTextA(box, text);
    int end = (int)strlen(text);
    SendMessageA(box, EM_SETSEL, end, end);
    SendMessageA(box, EM_SCROLLCARET, 0, 0);
}

StringListNode *AddInputHistory(HWND window, const char *text)
{
    WindowRecord *r = FindWindowRecord(window);
    if (!r) return nullptr;
    if (!text || !*text) return r->inputHistory;
    // Any recall under way ends here, so the next Up starts from the newest entry again.
    ClearMarks(r->inputHistory);
    // Entries keep at most kMaxNodeText characters: compare what would be kept.
    size_t length = strlen(text);
    // Without this cut, a text longer than the limit would never equal its own shortened entry and
    // would be stored again each time.
    if (length > (size_t)kMaxNodeText) length = kMaxNodeText;
    int count = 0;
    for (StringListNode *n = r->inputHistory; n; n = n->next, ++count) {
        if (strlen(n->text) == length && memcmp(n->text, text, length) == 0) {
            // Moving an entry leaves the count as it was, so nothing has to be dropped.
            r->inputHistory = ListMoveToEnd(r->inputHistory, n);
            return r->inputHistory;
        }
    }
    // No match was found, so count is the full length: at 30 the head goes, leaving 29, and the
    // append makes 30 again.
    if (count >= kInputHistoryEntries) r->inputHistory = ListRemoveHead(r->inputHistory);
    r->inputHistory = ListAdd(r->inputHistory, text, 0, 0);
    return r->inputHistory;
}

void KeepTypedInput(HWND window)
{
    WindowRecord *r = InputRecord(window);
    // A marked entry means the box already shows a recalled line, which must not be added as if it
    // were typed.
    if (!r || MarkedEntry(r->inputHistory)) return;
    char text[kInputHistoryRead + 1];
    ReadBoxLine(r->inputBox, text);
    if (!text[0]) return;
    AddInputHistory(window, text);
    // The text is at the tail whether it was moved or appended, and the head's prev is the tail.
    if (r->inputHistory) r->inputHistory->prev->value = 1;
}

void RecallPreviousInput(HWND window)
{
    WindowRecord *r = InputRecord(window);
    if (!r) return;
    StringListNode *head = r->inputHistory;
    if (!head) {
        PlayErrorSound(0);
        return;
    }
    StringListNode *marked = MarkedEntry(head), *show;
    if (marked) {
        // The head's prev leads round to the newest entry, so the head must be tested first or Up
        // would wrap.
        if (marked == head || !marked->prev->text[0]) {
            PlayErrorSound(0);
            return;
        }
        marked->value = 0;
        show = marked->prev;
    } else {
        show = head->prev;
    }
    show->value = 1;
    ShowInBox(r->inputBox, show->text);
}

void RecallNextInput(HWND window)
{
    WindowRecord *r = InputRecord(window);
    if (!r) return;
    StringListNode *marked = MarkedEntry(r->inputHistory);
    if (marked) {
        marked->value = 0;
        if (marked->next) {
            marked->next->value = 1;
            ShowInBox(r->inputBox, marked->next->text);
        } else {
            // Past the newest entry no mark is left, so the next Up shows the newest one again.
            ClearMarks(r->inputHistory);
            ShowInBox(r->inputBox, "");
        }
        return;
    }
    char text[kInputHistoryRead + 1];
    ReadBoxLine(r->inputBox, text);
    // The kept line stays unmarked, so Up brings it straight back.
    if (text[0]) AddInputHistory(window, text);
    else PlayErrorSound(0);
    ShowInBox(r->inputBox, "");
}
