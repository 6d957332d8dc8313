// Re-wrapping of stored lines (see rewrap.h). The new pieces are made first,
// into a list of their own, by the printer's splitter and NewWindowLine with
// the logical line's serial, wrap width and indent; only when every piece
// was stored do they replace the old ones, so running out of memory never
// loses text. The joined text has no length limit of its own: a time stamp
// in front of a line of 949 characters makes it longer, and it is split
// whole.
#include "frame/rewrap.h"

#include <cstring>
#include <string>

#include "foundation/string_list.h"
#include "foundation/window_lines.h"
#include "frame/line_printer.h"
#include "frame/line_splitter.h"
#include "frame/window_list.h"
#include "frame/window_record.h"

namespace {

int SerialOf(const StringListNode *line) { return line->words1[LINE_SERIAL]; }

// The part of a continuation piece that joins its logical line: without up
// to its indent of leading blanks, or kBlankPieceText when nothing is left.
const char *JoinedPart(const StringListNode *piece)
{
    const char *s = piece->text ? piece->text : "";
    for (int i = 0; i < piece->words1[LINE_INDENT] && *s == ' '; ++i) ++s;
    return *s ? s : kBlankPieceText;
}

void RecordMeasures(StringListNode *line, int right, int charUnit)
{
    line->words1[LINE_RIGHT_EDGE] = right;
    line->words1[LINE_CHAR_UNIT] = charUnit;
}

// Stores the pieces of the split into the record's (detached) line list.
class RewrapSink : public PieceSink {
public:
    WindowRecord *record;
    int right, colour, firstFlag, firstIndent;
    bool failed = false;

    void StorePiece(char *piece, int index, int indent, bool) override
    {
        // The first piece keeps the line's indent option, so the next
        // re-wrap indents alike; a continuation piece records the blanks
        // it really begins with, so joining removes exactly those.
        PrintOptions.indent = index == 0 ? firstIndent : indent;
        if (!NewWindowLine(record, piece, right, colour, index == 0 ? firstFlag : LINE_PLAIN)) failed = true;
    }
};

} // namespace

int SameLogicalLine(const StringListNode *a, const StringListNode *b)
{
    return a && b && SerialOf(a) != 0 && SerialOf(a) == SerialOf(b) ? 1 : 0;
}

int LineNeedsRewrap(const WindowRecord *record, const StringListNode *line, int right)
{
    return line->words1[LINE_RIGHT_EDGE] != right || line->words1[LINE_CHAR_UNIT] != record->charUnit;
}

StringListNode *RewrapLogicalLine(HDC dc, WindowRecord *record, StringListNode *line, int right, int left)
{
    if (!line || !record) return nullptr;
    StringListNode *head = record->lineList;
    StringListNode *first = line;
    const int serial = SerialOf(line);
    while (first != head && first->prev && SameLogicalLine(first->prev, first)) first = first->prev;

    // The pieces of the logical line and its joined text.
    std::string joined = first->text ? first->text : "";
    int oldCount = 1;
    StringListNode *end = first->next; // the line after the last piece
    while (end && SameLogicalLine(first, end)) {
        joined += JoinedPart(end);
        ++oldCount;
        end = end->next;
    }
    if (joined.empty() || WindowLineFlagOf(first) == LINE_MARKER) {
        for (StringListNode *p = first; p != end; p = p->next) RecordMeasures(p, right, record->charUnit);
        return first;
    }

    // Split into a fresh list in the record's place: NewWindowLine stores
    // with the current serial and options and appends to the record's list.
    StringListNode *savedList = record->lineList;
    const int savedCount = record->lineCount;
    const int savedSerial = LineSerial;
    const PrintOptionSet savedOptions = PrintOptions;
    record->lineList = nullptr;
    record->lineCount = 0;
    LineSerial = serial;
    PrintOptions.wrapWidth = first->words1[LINE_WRAP_WIDTH];
    int indent = first->words1[LINE_INDENT];
    PrintOptions.indent = indent < 0 ? 0 : indent > kMaxLineIndent ? kMaxLineIndent : indent;

    RewrapSink sink;
    sink.record = record;
    sink.right = right;
    sink.colour = first->value;
    sink.firstFlag = WindowLineFlagOf(first);
    sink.firstIndent = PrintOptions.indent;
    SplitRequest request;
    request.text = joined.c_str();
    request.wrapWidth = PrintOptions.wrapWidth;
    request.indent = PrintOptions.indent;
    request.areaWidth = right - left;
    request.timeStamp = nullptr;
    {
        WindowTextMeasurer measurer(record, dc, PrintOptions.wrapWidth <= 0);
        request.measurer = dc ? &measurer : nullptr;
        SplitDisplayPieces(request, sink);
    }
    StringListNode *fresh = record->lineList;
    const int freshCount = record->lineCount;
    record->lineList = savedList;
    record->lineCount = savedCount;
    LineSerial = savedSerial;
    PrintOptions = savedOptions;

    // Cut as before: the old pieces stay (pointers to them stay good).
    bool same = freshCount == oldCount;
    for (StringListNode *p = first, *q = fresh; same && p != end; p = p->next, q = q->next)
        same = q && strcmp(p->text ? p->text : "", q->text ? q->text : "") == 0;
    if (sink.failed || !fresh || same) {
        ListFree(fresh);
        for (StringListNode *p = first; p != end; p = p->next) RecordMeasures(p, right, record->charUnit);
        return first;
    }

    // Put the new pieces in place of the old ones; pointers into the old
    // pieces move to the new first piece.
    const bool atHead = first == record->lineList;
    for (StringListNode *p = first; p != end;) {
        StringListNode *next = p->next;
        if (record->markerLine == p) record->markerLine = fresh;
        if (record->markerJumpBack == p) record->markerJumpBack = fresh;
        p = next;
    }
    record->lineList = ListSplice(record->lineList, first, fresh);
    for (StringListNode *p = first; p != end;) {
        StringListNode *next = p->next;
        record->lineList = ListRemoveNode(record->lineList, p);
        p = next;
    }
    record->lineCount += freshCount - oldCount;
    return atHead ? fresh : fresh->prev;
}

int RewrapStaleLines(WindowRecord *record)
{
    if (!record || !record->window || !record->lineList) return 0;
    RECT area;
    if (!GetWindowClientRect(record->window, &area, 0)) return 0;
    HDC dc = GetDC(record->window);
    if (!dc) return 0;
    const bool atEnd = record->scrollPosition == record->lastScrollPosition;
    int done = 0;
    for (StringListNode *line = record->lineList; line;) {
        if (!LineNeedsRewrap(record, line, area.right)) {
            line = line->next;
            continue;
        }
        StringListNode *result = RewrapLogicalLine(dc, record, line, area.right, area.left);
        ++done;
        // Go on after the pieces of that line: they are no longer stale (the
        // result is the line before them, or their first piece).
        line = result;
        while (line && !LineNeedsRewrap(record, line, area.right)) line = line->next;
    }
    ReleaseDC(record->window, dc);
    UpdateWindowScrollBar(record, atEnd ? 1 : 0);
    return done;
}
