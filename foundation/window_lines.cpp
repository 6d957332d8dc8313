// Window text lines (see window_lines.h). The words of a window line:
// words1 holds serial, wrap width, indent, text-area measure and character
// unit; value the colour; words2[0] the line flag (0 for lines added here).
#include "foundation/window_lines.h"

#include <cstring>

#include "foundation/bounded_text.h"
#include "frame/window_record.h"

int LineSerial = 0;

int NextLineSerial()
{
    if (++LineSerial > 9000) LineSerial = 1;
    return LineSerial;
}

StringListNode *WindowLineAdd(WindowRecord *window, const char *text, int sorted, int32_t value,
                              int plain, int indent, bool *failed)
{
    StringListNode *node = nullptr;
    if (window) {
        int wasEmpty = window->lineList == nullptr;
        node = ListAddNode(window->lineList, text, sorted ? 1 : 0, value);
        if (node) window->lineCount = wasEmpty ? 1 : window->lineCount + 1;
    }
    if (failed) *failed = node == nullptr;
    if (!node) return window ? window->lineList : nullptr;
    node->words1[0] = NextLineSerial();
    node->words1[2] = indent;
    if (!plain) {
        node->words1[1] = 999;
        node->words1[3] = window->textArea.right - window->textArea.left;
        node->words1[4] = window->charUnit;
    }
    return window->lineList;
}

StringListNode *WindowLineAdd(WindowRecord *window, char *text, int sorted, int32_t value,
                              int plain, int indent, bool *failed)
{
    return WindowLineAdd(window, const_cast<const char *>(CutNodeText(text)), sorted, value, plain,
                         indent, failed);
}

namespace {

// The part of a continuation piece that joins its logical line: without up
// to `indent` leading blanks, or kBlankPieceText when nothing else is left.
const char *JoinedPart(const StringListNode *piece)
{
    const char *s = piece->text ? piece->text : "";
    for (int i = 0; i < piece->words1[2] && *s == ' '; ++i) ++s;
    return *s ? s : kBlankPieceText;
}

} // namespace

int WindowLineFindJoined(const StringListNode *first, const char *text, char *buffer)
{
    if (!buffer) return 0;
    for (const StringListNode *start = first; start; start = start->next) {
        CopyText(buffer, kLineBuffer, start->text);
        size_t length = strlen(buffer);
        for (const StringListNode *p = start; p->next && p->next->words1[0] == p->words1[0];
             p = p->next) {
            const char *part = JoinedPart(p->next);
            size_t n = strlen(part);
            if (length + n > static_cast<size_t>(kMaxNodeText)) break;
            memcpy(buffer + length, part, n + 1);
            length += n;
        }
        if (CompareListText(buffer, text) == 0) return 1;
    }
    return 0;
}
