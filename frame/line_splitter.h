// Cutting one logical line into display pieces: at a fixed column, or by
// pixels through a measurer, looking back for a blank to break at, keeping
// a time stamp whole and double-byte characters together, and carrying the
// bold state from piece to piece. The printer stores the pieces it is
// handed; re-wrapping old lines splits the same way. Needs no window system:
// pixel widths come from the measurer.
#pragma once

// Longest continuation indent in blanks.
constexpr int kMaxLineIndent = 25;
// The smallest cut column of pixel wrapping: a piece holds at least 11
// characters unless the text is shorter.
constexpr int kMinPixelCutColumn = 10;
// Largest cut column: a piece of up to 949 characters always fits a window
// line whole (a wider wrap width, or a long time stamp, would otherwise lose
// the end of a piece when it is stored).
constexpr int kMaxCutColumn = 948;
// Work buffer of one piece: time stamp, its separator, indent and a text of
// 949 characters.
constexpr int kPieceBuffer = 1300;

// What pixel wrapping measures with. Widths are in pixels.
class PieceMeasurer {
public:
    virtual ~PieceMeasurer() = default;
    // Makes the following measurements bold or plain. Called before the
    // next byte is measured whenever the bold state differs from the one
    // applied last (plain at the start).
    virtual void ApplyBold(bool bold) = 0;
    // The width one byte adds: its drawn width less the font's overhang.
    virtual int ByteWidth(unsigned char c) = 0;
    // Where a tab at x moves to, or -1 when a tab is measured as a byte
    // (windows without tab stops).
    virtual int TabPosition(int x) = 0;
};

// One logical line to split.
struct SplitRequest {
    const char *text = nullptr;      // the logical line, at most 949 characters
    int wrapWidth = 85;              // > 0: the cut column; 0 or less: pixel wrapping
    int indent = 0;                  // blanks before each continuation piece (cut to 0..25)
    int areaWidth = 0;               // pixel wrapping: the text area's width
    const char *timeStamp = nullptr; // first-piece prefix (stamp and separator), or null/empty
    PieceMeasurer *measurer = nullptr; // needed for pixel wrapping; without one every byte is 1 pixel
};

// Receives the pieces in order.
class PieceSink {
public:
    virtual ~PieceSink() = default;
    // piece: the display text, terminated, writable (at most 949 characters).
    // indent: the blanks it begins with (0 for the first piece).
    // timeStamped: the first piece, beginning with the time stamp.
    virtual void StorePiece(char *piece, int index, int indent, bool timeStamped) = 0;
};

// Splits the request's text and hands each piece to sink. Returns the
// number of pieces (0 for a null or empty text).
int SplitDisplayPieces(const SplitRequest &request, PieceSink &sink);
