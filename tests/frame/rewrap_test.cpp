// Re-wrapping stored lines after a resize or a font change: a table of
// buffers printed by the line printer, re-wrapped narrower, wider and in
// another font, keeps every logical line's text (nothing lost, nothing
// doubled), its serial, colour, indent and time-stamp flag, and points the
// last-read marker at the new pieces.
#include "frame/rewrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/bounded_text.h"
#include "foundation/window_lines.h"
#include "frame/line_printer.h"
#include "frame/window_fonts.h"
#include "tests/frame/mdi_test_frame.h"
#include "tests/support/list_checks.h"

namespace {

// One logical line of a buffer as its pieces show it.
struct Logical {
    int serial;
    std::string text;  // joined without the indent blanks of continuation pieces
    int colour, indent, flag, pieces;
    bool operator==(const Logical &o) const
    {
        return serial == o.serial && text == o.text && colour == o.colour && indent == o.indent && flag == o.flag;
    }
};

std::vector<Logical> LogicalLines(const WindowRecord *r)
{
    std::vector<Logical> out;
    for (const StringListNode *p = r->lineList; p; p = p->next) {
        if (!out.empty() && out.back().serial == p->words1[LINE_SERIAL]) {
            const char *s = p->text;
            for (int i = 0; i < p->words1[LINE_INDENT] && *s == ' '; i++) s++;
            out.back().text += *s ? s : kBlankPieceText;
            out.back().pieces++;
            EXPECT_EQ(LINE_PLAIN, p->words2[0]) << "a continuation piece has no flag";
            EXPECT_EQ(out.back().colour, p->value);
        } else {
            out.push_back({p->words1[LINE_SERIAL], p->text, p->value, p->words1[LINE_INDENT], p->words2[0], 1});
        }
    }
    return out;
}

int Pieces(const std::vector<Logical> &lines)
{
    int n = 0;
    for (const Logical &l : lines) n += l.pieces;
    return n;
}

class Rewrap : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = CreateTypedWindow("#rewrap", WT_CHANNEL, 0, 0);
        ASSERT_NE(nullptr, window);
        ShowWindow(window, SW_RESTORE);
        r = FindWindowRecord(window);
        ActiveChild = window; // the user looks at it: no last-read marker line
        r->markerMode = 0;
        ASSERT_TRUE(CreateWindowFont(r, "Liberation Mono", 12, 400, 0));
        ApplyWindowFont(r);
        // Hidden, so that painting re-wraps nothing by itself.
        ShowWindow(window, SW_HIDE);
        Resize(700);
    }
    void Resize(int width)
    {
        MoveWindow(window, 0, 0, width, 400, TRUE);
        RECT area;
        GetWindowClientRect(window, &area, 1);
        right = area.right;
    }
    void Print(const std::string &text, int wrap, int indent, int colour, bool stamp = false)
    {
        PrintOptions.wrapWidth = wrap;
        PrintOptions.indent = indent;
        PrintOptions.timeStamp = stamp ? 1 : 0;
        r->timeStampMode = stamp ? 1 : 0;
        char buffer[kLineBuffer];
        CopyText(buffer, text.c_str());
        AddWindowLine(window, buffer, colour);
    }
    void CheckMeasures()
    {
        for (StringListNode *p = r->lineList; p; p = p->next) {
            EXPECT_EQ(right, p->words1[LINE_RIGHT_EDGE]);
            EXPECT_EQ(r->charUnit, p->words1[LINE_CHAR_UNIT]);
        }
    }

    MdiTestFrame frame;
    HWND window = nullptr;
    WindowRecord *r = nullptr;
    int right = 0;
};

std::string Words(int count, const char *word)
{
    std::string s;
    for (int i = 0; i < count; i++) s += (i ? " " : "") + std::string(word) + std::to_string(i);
    return s;
}

TEST_F(Rewrap, NarrowerWiderAndAnotherFontKeepEveryLine)
{
    struct Case {
        const char *what;
        std::string text;
        int wrap, indent, colour;
        bool stamp;
    } cases[] = {
        {"words, pixel wrap, indent 2", Words(60, "word"), 0, 2, 4, false},
        {"no blanks at all", std::string(400, 'x'), 0, 2, 5, false},
        {"blanks of the text after a break", "start" + std::string(120, 'a') + "    four blanks" + Words(30, "b"),
         0, 3, 1, false},
        {"codes inside", "\x02" "bold " + Words(20, "c") + "\x02\x03" "4,2 red on blue " + Words(20, "d") + "\x0F end",
         0, 1, 2, false},
        {"a fixed column", Words(40, "fixed"), 85, 2, 3, false},
        {"time stamp and 949 characters", std::string(949, 'q'), 0, 2, 6, true},
        {"indent 25", Words(50, "deep"), 0, 25, 7, false},
        {"short", "short line", 0, 2, 1, false},
    };
    for (const Case &c : cases) Print(c.text, c.wrap, c.indent, c.colour, c.stamp);
    const std::vector<Logical> printed = LogicalLines(r);
    ASSERT_EQ(sizeof cases / sizeof cases[0], printed.size());
    for (size_t i = 0; i < printed.size(); i++) {
        if (cases[i].stamp) {
            EXPECT_EQ(LINE_TIME_STAMPED, printed[i].flag);
            EXPECT_EQ(cases[i].text, printed[i].text.substr(printed[i].text.size() - cases[i].text.size()));
        } else {
            EXPECT_EQ(cases[i].text, printed[i].text) << cases[i].what;
        }
    }
    const int printedPieces = Pieces(printed);

    // Narrower: more pieces, the same lines.
    Resize(350);
    EXPECT_EQ((int)printed.size(), RewrapStaleLines(r));
    std::vector<Logical> narrow = LogicalLines(r);
    EXPECT_EQ(printed, narrow);
    EXPECT_GT(Pieces(narrow), printedPieces);
    EXPECT_EQ(Pieces(narrow), r->lineCount);
    EXPECT_TRUE(WellFormed(r->lineList));
    CheckMeasures();
    EXPECT_EQ(0, RewrapStaleLines(r)); // nothing is stale any more

    // Wider than at first: fewer pieces than at first, the same lines.
    Resize(900);
    RewrapStaleLines(r);
    std::vector<Logical> wide = LogicalLines(r);
    EXPECT_EQ(printed, wide);
    EXPECT_LT(Pieces(wide), printedPieces);
    EXPECT_EQ(Pieces(wide), r->lineCount);
    CheckMeasures();

    // Another font: the character unit changes, every line is re-split.
    int unit = r->charUnit;
    ASSERT_TRUE(CreateWindowFont(r, "Liberation Mono", 20, 400, 0));
    ApplyWindowFont(r);
    ASSERT_NE(unit, r->charUnit);
    Resize(900);
    EXPECT_EQ((int)printed.size(), RewrapStaleLines(r));
    std::vector<Logical> font = LogicalLines(r);
    EXPECT_EQ(printed, font);
    EXPECT_GT(Pieces(font), Pieces(wide));
    CheckMeasures();

    // Each piece of the fixed-column line still holds at most 86 characters.
    for (StringListNode *p = r->lineList; p; p = p->next)
        if (p->words1[LINE_SERIAL] == printed[4].serial) {
            EXPECT_LE(strlen(p->text), 86u);
        }
}

TEST_F(Rewrap, OnlyTheLogicalLineOfTheGivenPieceChanges)
{
    Print(Words(60, "one"), 0, 2, 1);
    Print(Words(60, "two"), 0, 2, 1);
    std::vector<Logical> before = LogicalLines(r);
    Resize(300);
    // Re-wrap the second line from one of its continuation pieces.
    StringListNode *piece = r->lineList->prev;
    StringListNode *result = RewrapLogicalLine(nullptr, r, nullptr, right, 0);
    EXPECT_EQ(nullptr, result);
    HDC dc = GetDC(window);
    result = RewrapLogicalLine(dc, r, piece, right, 0);
    ReleaseDC(window, dc);
    ASSERT_NE(nullptr, result);
    // The result is the line before the new pieces: the last piece of line one.
    EXPECT_EQ(before[0].serial, result->words1[LINE_SERIAL]);
    EXPECT_EQ(before[1].serial, result->next->words1[LINE_SERIAL]);
    std::vector<Logical> after = LogicalLines(r);
    EXPECT_EQ(before, after);
    EXPECT_EQ(before[0].pieces, after[0].pieces); // line one is left for later
    EXPECT_GT(after[1].pieces, before[1].pieces);
    EXPECT_NE(right, r->lineList->words1[LINE_RIGHT_EDGE]);
}

TEST_F(Rewrap, TheMarkerMovesToTheNewFirstPiece)
{
    Print(Words(40, "early"), 0, 2, 1);
    Print(Words(80, "marked"), 0, 2, 1);
    Print("after", 0, 2, 1);
    // Marker and jump-back on continuation pieces of the middle line.
    StringListNode *last = r->lineList->prev->prev;
    r->markerLine = last;
    r->markerJumpBack = last->prev;
    int serial = last->words1[LINE_SERIAL];
    Resize(250);
    RewrapStaleLines(r);
    ASSERT_NE(nullptr, r->markerLine);
    EXPECT_EQ(serial, r->markerLine->words1[LINE_SERIAL]);
    EXPECT_NE(serial, r->markerLine->prev->words1[LINE_SERIAL]); // the first piece
    EXPECT_EQ(r->markerLine, r->markerJumpBack);
    EXPECT_EQ(0, strncmp(r->markerLine->text, "marked0", 7));
}

TEST_F(Rewrap, IndentBlanksGoTextBlanksStay)
{
    // Continuation pieces begin with 3 indent blanks; the text's own blanks
    // after a break stay.
    std::string text = std::string(60, 'a') + "      " + std::string(60, 'b');
    Print(text, 0, 3, 1);
    Resize(260);
    RewrapStaleLines(r);
    EXPECT_EQ(text, LogicalLines(r)[0].text);
    Resize(600);
    RewrapStaleLines(r);
    EXPECT_EQ(text, LogicalLines(r)[0].text);
}

TEST_F(Rewrap, RunningOutOfMemoryKeepsTheOldPieces)
{
    Print(Words(60, "kept"), 0, 2, 1);
    std::vector<StringListNode *> old;
    for (StringListNode *p = r->lineList; p; p = p->next) old.push_back(p);
    Resize(300);
    ListAllocFunction saved = ListAllocator;
    ListAllocator = [](size_t, size_t) -> void * { return nullptr; };
    HDC dc = GetDC(window);
    StringListNode *result = RewrapLogicalLine(dc, r, r->lineList, right, 0);
    ReleaseDC(window, dc);
    ListAllocator = saved;
    EXPECT_EQ(r->lineList, result);
    std::vector<StringListNode *> now;
    for (StringListNode *p = r->lineList; p; p = p->next) now.push_back(p);
    EXPECT_EQ(old, now);
    EXPECT_EQ((int)old.size(), r->lineCount);
    EXPECT_EQ(Words(60, "kept"), LogicalLines(r)[0].text);
    CheckMeasures(); // not tried again
}

TEST_F(Rewrap, ALineThatStillFitsKeepsItsPieces)
{
    Print(Words(60, "same"), 0, 2, 1);
    Print("short", 0, 2, 1);
    std::vector<StringListNode *> old;
    for (StringListNode *p = r->lineList; p; p = p->next) old.push_back(p);
    r->charUnit += 1; // another font of the same widths
    RewrapStaleLines(r);
    std::vector<StringListNode *> now;
    for (StringListNode *p = r->lineList; p; p = p->next) now.push_back(p);
    EXPECT_EQ(old, now);
    CheckMeasures();

    // Lines without a serial (not made by the printer) are lines of their own.
    ListFree(r->lineList);
    r->lineList = nullptr;
    for (const char *text : {"one", "two", "three"}) r->lineList = ListAdd(r->lineList, text, 0, 1);
    r->lineCount = 3;
    EXPECT_EQ(3, RewrapStaleLines(r));
    ASSERT_EQ(3, r->lineCount);
    EXPECT_STREQ("two", r->lineList->next->text);
}

TEST_F(Rewrap, MarkerAndEmptyLinesOnlyTakeTheNewMeasures)
{
    Print("text", 0, 0, 1);
    LineSerial = 500;
    NewWindowLine(r, "-", 10, 4, LINE_MARKER);
    Resize(300);
    EXPECT_EQ(2, RewrapStaleLines(r));
    ASSERT_EQ(2, r->lineCount);
    EXPECT_EQ(LINE_MARKER, r->lineList->prev->words2[0]);
    EXPECT_STREQ("-", r->lineList->prev->text);
    CheckMeasures();
}

} // namespace
