/*
 * Exercises adding lines to a window's buffer and finding a text that was wrapped over several
 * pieces, using zeroed window records and no real window. The buffer is a linked list whose head's
 * prev is the last node and whose last node's next is null, so the newest unsorted line is read as
 * head->prev. Each line carries number words, among them the serial that ties the pieces of one
 * wrapped line together and the indent that is skipped when they are joined. LineSerial and
 * ListAllocator are globals shared by the tests, so a test that needs a known serial sets it
 * first, and the replaced allocator is put back right after use.
 */
#include "foundation/window_lines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frame/window_record.h"

namespace {

// A window record with only the fields the line operations use set.
std::unique_ptr<WindowRecord> NewWindow()
{
    auto w = std::make_unique<WindowRecord>();
    memset(w.get(), 0, sizeof(WindowRecord));
    // The area runs from 10 to 410, which is the width of 400 that the line words are checked
    // against.
    w->textArea = RECT{10, 0, 410, 300};
    w->charUnit = 7;
    return w;
}

// Frees the lines when the test ends. It has to be declared after the record so that it is
// destroyed first, while the record still exists. It reads lineList only then, so a head that
// changed meanwhile is still the one freed.
struct LinesFreed {
    WindowRecord *w;
    ~LinesFreed() { ListFree(w->lineList); }
};

TEST(WindowLines, AddFillsTheLineWords)
{
    auto w = NewWindow();
    LinesFreed freed{w.get()};
    // The serial is raised before it is used, so the next line gets 42.
    LineSerial = 41;
    // Starts as true so that the check proves a successful add clears it.
    bool failed = true;
    StringListNode *head = WindowLineAdd(w.get(), "first", 0, 4, 0, 2, &failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(head, w->lineList);
    EXPECT_EQ(w->lineCount, 1);
    EXPECT_EQ(head->words1[0], 42);  // serial
    EXPECT_EQ(head->words1[1], 999); // wrap width, wider than any line
    EXPECT_EQ(head->words1[2], 2);   // indent
    EXPECT_EQ(head->words1[3], 400); // text-area width
    EXPECT_EQ(head->words1[4], 7);   // character unit
    EXPECT_EQ(head->value, 4);
    EXPECT_EQ(head->extra, nullptr);

    // With the fifth argument 1 only the serial is filled in; wrap width, area width and character
    // unit stay 0.
    head = WindowLineAdd(w.get(), "plain", 0, 5, 1, 0);
    EXPECT_EQ(w->lineCount, 2);
    // The head is still "first"; an unsorted line goes to the end, which is the head's prev.
    StringListNode *plain = head->prev;
    EXPECT_STREQ(plain->text, "plain");
    EXPECT_EQ(plain->words1[0], 43);
    EXPECT_EQ(plain->words1[1], 0);
    EXPECT_EQ(plain->words1[3], 0);
    EXPECT_EQ(plain->words1[4], 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(plain->words2[i], 0);
}

TEST(WindowLines, FirstLineSetsTheCountToOne)
{
    auto w = NewWindow();
    LinesFreed freed{w.get()};
    w->lineCount = 17; // stale count of an emptied buffer
    WindowLineAdd(w.get(), "x", 0, 0, 1, 0);
    EXPECT_EQ(w->lineCount, 1);
}

TEST(WindowLines, SortedAddInsertsByLowerCasedFirstByte)
{
    auto w = NewWindow();
    LinesFreed freed{w.get()};
    // The third argument 1 asks for sorted adding. In lower case "_" (0x5F) comes before "a"
    // (0x61), whereas a plain "A" (0x41) would come before both. "Alpha" and "alpha" have equal
    // keys and keep the order of adding.
    for (const char *t : {"beta", "Alpha", "alpha", "_x"}) WindowLineAdd(w.get(), t, 1, 0, 1, 0);
    std::vector<std::string> texts;
    for (StringListNode *p = w->lineList; p; p = p->next) texts.push_back(p->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"_x", "Alpha", "alpha", "beta"}));
    EXPECT_EQ(w->lineCount, 4);
    // "beta" was added first but ends up last, so the links at both ends must have been kept right
    // by the inserts.
    EXPECT_EQ(w->lineList->prev->next, nullptr);
    EXPECT_STREQ(w->lineList->prev->text, "beta");
}

TEST(WindowLines, SerialsRunTo9000AndWrap)
{
    auto w = NewWindow();
    LinesFreed freed{w.get()};
    LineSerial = 0;
    // The lines get 1 to 9000 and the 9001st gets 1 again; 0 is not given out.
    for (int i = 0; i < 9001; ++i) WindowLineAdd(w.get(), "line", 0, 0, 1, 0);
    EXPECT_EQ(w->lineCount, 9001);
    EXPECT_EQ(w->lineList->words1[0], 1);
    EXPECT_EQ(w->lineList->prev->prev->words1[0], 9000);
    EXPECT_EQ(w->lineList->prev->words1[0], 1);
}

TEST(WindowLines, LongTextIsCutAlsoInTheCallersBuffer)
{
    auto w = NewWindow();
    LinesFreed freed{w.get()};
    std::vector<char> text(1201, 'w');
    text[1200] = 0;
    // The text is shortened in place, so a text over the limit must lie in writable memory.
    WindowLineAdd(w.get(), text.data(), 0, 0, 0, 0);
    EXPECT_EQ(strlen(w->lineList->text), 949u);
    EXPECT_EQ(strlen(text.data()), 949u);
}

int AllowedAllocations = 0;
void *CountedAllocator(size_t count, size_t size)
{
    // The count is tested before it is lowered: with 1 allowed, the first call gets memory and the
    // later ones get null.
    return AllowedAllocations-- > 0 ? calloc(count, size) : nullptr;
}

TEST(WindowLines, OutOfMemoryKeepsTheBufferAndCount)
{
    auto w = NewWindow();
    LinesFreed freed{w.get()};
    WindowLineAdd(w.get(), "kept", 0, 0, 1, 0);
    StringListNode *head = w->lineList;
    int serial = LineSerial;

    AllowedAllocations = 1; // the node, but not its text
    ListAllocator = CountedAllocator;
    bool failed = false;
    StringListNode *result = WindowLineAdd(w.get(), "lost", 1, 0, 1, 0, &failed);
    // Put back before the checks, so that nothing else allocates through the counting function.
    ListAllocator = calloc;

    EXPECT_TRUE(failed);
    EXPECT_EQ(result, head);
    EXPECT_EQ(w->lineList, head);
    EXPECT_EQ(w->lineCount, 1);
    EXPECT_EQ(head->next, nullptr);
    // A single node is its own last node, so its prev points to itself.
    EXPECT_EQ(head->prev, head);
    EXPECT_EQ(LineSerial, serial); // no serial used

    EXPECT_EQ(WindowLineAdd(nullptr, "x", 0, 0, 1, 0, &failed), nullptr);
    EXPECT_TRUE(failed);
}

// Builds a line list from pieces: text, serial, indent.
struct Piece {
    const char *text;
    int serial;
    int indent;
};
// Nothing here assigns head, so it changes only through ListAddNode, which gives back the new
// node. The caller frees the list with ListFree.
StringListNode *Pieces(std::initializer_list<Piece> pieces)
{
    StringListNode *head = nullptr;
    for (const Piece &p : pieces) {
        StringListNode *node = ListAddNode(head, p.text, 0, 0);
        node->words1[0] = p.serial;
        node->words1[2] = p.indent;
    }
    return head;
}

TEST(WindowLines, FindJoinedJoinsThePiecesOfOneSerial)
{
    char buffer[kLineBuffer];
    // "   world" has indent 3, so after "hello " it adds just "world".
    StringListNode *lines = Pieces({{"before", 1, 0}, {"hello ", 2, 0}, {"   world", 2, 3}, {"after", 3, 0}});
    struct {
        const char *text;
        int found;
    } cases[] = {
        {"hello world", 1},
        {"HELLO WORLD", 1},
        {"   world", 1}, // a continuation piece is tried as a start too
        {"hello ", 0},
        {"hello world after", 0},
        {"before", 1},
        {"after", 1},
        {"world", 0},
    };
    // A text must match all pieces from its start to the end of the serial, so "hello " alone
    // fails. The starting piece keeps its own indent, which is why "   world" is found and "world"
    // is not.
    for (auto c : cases) EXPECT_EQ(WindowLineFindJoined(lines, c.text, buffer), c.found) << c.text;
    EXPECT_EQ(WindowLineFindJoined(nullptr, "x", buffer), 0);
    ListFree(lines);
}

TEST(WindowLines, FindJoinedSkipsOnlyTheIndentAndMarksBlankPieces)
{
    char buffer[kLineBuffer];
    // Three blanks minus the indent of 3 leave nothing, so that piece becomes kBlankPieceText.
    // Five blanks before "b" leave two.
    StringListNode *lines = Pieces({{"a", 5, 0}, {"   ", 5, 3}, {"     b", 5, 3}});
    std::string joined = std::string("a") + kBlankPieceText + "  b";
    EXPECT_EQ(WindowLineFindJoined(lines, joined.c_str(), buffer), 1);
    ListFree(lines);
}

TEST(WindowLines, FindJoinedStopsBefore949Characters)
{
    char buffer[kLineBuffer];
    std::string first(900, 'f'), second(60, 's');
    StringListNode *lines = Pieces({{first.c_str(), 8, 0}, {second.c_str(), 8, 0}, {"t", 8, 0}});
    // 900 + 60 characters exceed the limit, so the second piece is not joined. Joining ends there
    // and does not go on to "t", although 901 would fit; hence the first piece matches alone.
    // Starting at the second piece, 60 + 1 fits.
    EXPECT_EQ(WindowLineFindJoined(lines, (first + second).c_str(), buffer), 0);
    EXPECT_EQ(WindowLineFindJoined(lines, first.c_str(), buffer), 1);
    EXPECT_EQ(WindowLineFindJoined(lines, (second + "t").c_str(), buffer), 1);
    ListFree(lines);
}

} // namespace
