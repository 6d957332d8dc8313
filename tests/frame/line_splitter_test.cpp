// Cutting logical lines into display pieces: fixed-column breaks and the
// blank search, indent and time stamp, pixel wrapping through a measurer
// with bold carried between pieces and codes taking no width, and texts
// that must never lose characters or loop (long, all codes, odd widths).
#include "frame/line_splitter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Piece {
    std::string text;
    int indent;
    bool stamped;
};

class Collect : public PieceSink {
public:
    std::vector<Piece> pieces;
    void StorePiece(char *piece, int index, int indent, bool timeStamped) override
    {
        EXPECT_EQ((int)pieces.size(), index);
        pieces.push_back({piece, indent, timeStamped});
    }
};

// Every byte 10 pixels wide, 20 while bold; no tab stops.
class FixedMeasurer : public PieceMeasurer {
public:
    bool bold = false;
    int boldChanges = 0;
    void ApplyBold(bool b) override
    {
        bold = b;
        ++boldChanges;
    }
    int ByteWidth(unsigned char) override { return bold ? 20 : 10; }
    int TabPosition(int) override { return -1; }
};

std::vector<Piece> Split(const std::string &text, int wrap, int indent = 0, const char *stamp = nullptr,
                         PieceMeasurer *measurer = nullptr, int width = 0)
{
    SplitRequest r;
    r.text = text.c_str();
    r.wrapWidth = wrap;
    r.indent = indent;
    r.timeStamp = stamp;
    r.measurer = measurer;
    r.areaWidth = width;
    Collect sink;
    int count = SplitDisplayPieces(r, sink);
    EXPECT_EQ(count, (int)sink.pieces.size());
    return sink.pieces;
}

// The text again from its pieces: without the stamp and the indents.
std::string Rejoin(const std::vector<Piece> &pieces, const char *stamp = nullptr)
{
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::string t = pieces[i].text;
        if (i == 0 && stamp && pieces[0].stamped) t = t.substr(std::string(stamp).size());
        out += t.substr(pieces[i].indent);
    }
    return out;
}

std::vector<size_t> Lengths(const std::vector<Piece> &pieces)
{
    std::vector<size_t> out;
    for (const Piece &p : pieces) out.push_back(p.text.size());
    return out;
}

TEST(SplitDisplayPieces, FixedColumnPiecesAndTheBlankSearch)
{
    struct Case {
        const char *name;
        std::string text;
        int wrap, indent;
        std::vector<size_t> lengths;
    } cases[] = {
        {"no blanks, indent 2", std::string(200, 'a'), 85, 2, {86, 86, 32}},
        {"blank at 70 breaks (bound 64)", std::string(70, 'a') + " " + std::string(49, 'b'), 85, 0, {71, 49}},
        {"blank at 60 is too far back", std::string(60, 'a') + " " + std::string(59, 'b'), 85, 0, {86, 34}},
        {"blank on the bound is no break", std::string(64, 'a') + " " + std::string(55, 'b'), 85, 0, {86, 34}},
        {"indent 30 is cut to 25", std::string(100, 'a'), 85, 30, {86, 25 + 14}},
        {"short text is one piece", "hello world", 85, 2, {11}},
        {"exactly 86 is one piece", std::string(86, 'a'), 85, 0, {86}},
    };
    for (const Case &c : cases) {
        std::vector<Piece> pieces = Split(c.text, c.wrap, c.indent);
        EXPECT_EQ(c.lengths, Lengths(pieces)) << c.name;
        EXPECT_EQ(c.text, Rejoin(pieces)) << c.name;
        for (size_t i = 1; i < pieces.size(); ++i) {
            int indent = c.indent > 25 ? 25 : c.indent;
            EXPECT_EQ(indent, pieces[i].indent) << c.name;
            EXPECT_EQ(std::string(indent, ' '), pieces[i].text.substr(0, indent)) << c.name;
        }
    }
    // The blank stays at the end of the piece it breaks.
    std::vector<Piece> p = Split(std::string(70, 'a') + " " + std::string(49, 'b'), 85);
    EXPECT_EQ(' ', p[0].text.back());
    EXPECT_EQ('b', p[1].text.front());
}

TEST(SplitDisplayPieces, TimeStampStartsTheFirstPieceAndIsNeverBroken)
{
    const char *stamp = "[12:34] ";
    std::vector<Piece> p = Split(std::string(150, 'x'), 85, 2, stamp);
    ASSERT_EQ(2u, p.size());
    EXPECT_TRUE(p[0].stamped);
    EXPECT_FALSE(p[1].stamped);
    EXPECT_EQ(0u, p[0].text.find(stamp));
    EXPECT_EQ(86u, p[0].text.size()); // the stamp counts towards the 86
    EXPECT_EQ(std::string(150, 'x'), Rejoin(p, stamp));

    // A stamp with blanks longer than the cut column: the first piece holds
    // the whole stamp, the text follows in continuation pieces.
    std::string longStamp = std::string(40, 's') + " " + std::string(59, 's') + " ";
    p = Split(std::string(100, 'y'), 85, 0, longStamp.c_str());
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(longStamp, p[0].text);
    EXPECT_EQ(std::string(100, 'y'), Rejoin(p, longStamp.c_str()));

    // An empty stamp adds nothing and flags nothing.
    p = Split("abc", 85, 0, "");
    ASSERT_EQ(1u, p.size());
    EXPECT_FALSE(p[0].stamped);
    EXPECT_EQ("abc", p[0].text);
}

TEST(SplitDisplayPieces, PixelWrappingMeasuresBytesAndSkipsCodes)
{
    FixedMeasurer m;
    // 2-pixel margin + 40 bytes of 10 pixels.
    std::vector<Piece> p = Split(std::string(100, 'a'), 0, 0, nullptr, &m, 402);
    EXPECT_EQ((std::vector<size_t>{40, 40, 20}), Lengths(p));

    // Colour digits, reverse and underline take no width.
    std::string coloured = std::string("\x03") + "12,5" + "\x16\x1f" + std::string(50, 'c');
    p = Split(coloured, 0, 0, nullptr, &m, 402);
    EXPECT_EQ(7u + 40u, p[0].text.size());
    EXPECT_EQ(coloured, Rejoin(p));

    // A narrow area still gives at least 11 bytes a piece.
    p = Split(std::string(30, 'n'), 0, 0, nullptr, &m, 50);
    EXPECT_EQ((std::vector<size_t>{11, 11, 8}), Lengths(p));

    // Negative wrap widths wrap by pixels too.
    p = Split(std::string(100, 'a'), -1, 0, nullptr, &m, 402);
    EXPECT_EQ(3u, p.size());
}

TEST(SplitDisplayPieces, BoldIsCarriedIntoTheNextPiece)
{
    FixedMeasurer m;
    // Bold bytes are 20 pixels: 20 fit, in the first piece and the next.
    std::string text = "\x02" + std::string(60, 'b');
    std::vector<Piece> p = Split(text, 0, 0, nullptr, &m, 402);
    EXPECT_EQ((std::vector<size_t>{21, 20, 20}), Lengths(p));
    EXPECT_EQ(1, m.boldChanges); // applied once, then kept
    // Plain (code 15) ends bold inside the first piece.
    FixedMeasurer m2;
    p = Split("\x02" + std::string(10, 'b') + "\x0f" + std::string(60, 'p'), 0, 0, nullptr, &m2, 402);
    EXPECT_EQ(10u + 2u + 20u, p[0].text.size()); // 10 bold (200 px) + 20 plain (200 px)
}

TEST(SplitDisplayPieces, HostileTextsLoseNothingAndEnd)
{
    FixedMeasurer m;
    struct Case {
        const char *name;
        std::string text;
        int wrap, indent, width;
    } cases[] = {
        {"only control codes", "\x02\x03\x1f\x16\x0f\x02\x03", 85, 2, 0},
        {"only control codes, pixels", std::string(300, '\x02'), 0, 2, 402},
        {"unterminated colour code", "abc\x03", 85, 0, 0},
        {"colour over 99", "\x03" "123,456text", 0, 0, 402},
        {"1200 characters", std::string(1200, 'z'), 85, 2, 0},
        {"wrap wider than a line", std::string(949, 'w'), 5000, 0, 0},
        {"wrap 1 with indent 25", std::string(60, 'q') + " " + std::string(10, ' '), 1, 25, 0},
        {"all blanks, indent 25", std::string(200, ' '), 3, 25, 0},
        {"zero-width area", std::string(100, 'a'), 0, 25, 0},
    };
    for (const Case &c : cases) {
        std::vector<Piece> p = Split(c.text, c.wrap, c.indent, nullptr, &m, c.width);
        EXPECT_EQ(c.text.substr(0, c.text.size()), Rejoin(p)) << c.name;
        for (const Piece &piece : p) EXPECT_LE(piece.text.size(), 949u) << c.name;
    }
    // Random texts, widths and indents: the text comes back whole.
    srand(7);
    const char alphabet[] = "ab  \x02\x03" "1,9\x0f\x16\x1f";
    for (int round = 0; round < 300; ++round) {
        std::string text;
        int n = 1 + rand() % 400;
        for (int i = 0; i < n; ++i) text += alphabet[rand() % (sizeof alphabet - 1)];
        int wrap = rand() % 3 == 0 ? 0 : 1 + rand() % 100;
        int indent = rand() % 30;
        std::string stamp = rand() % 2 ? "[00:00] " : "";
        std::vector<Piece> p = Split(text, wrap, indent, stamp.c_str(), &m, rand() % 500);
        ASSERT_EQ(text, Rejoin(p, stamp.c_str())) << "round " << round;
    }
}

} // namespace
