// Cutting a logical line into display pieces (see line_splitter.h). Each
// pass builds one piece in a work buffer: the time stamp or the indent, then
// the rest of the text; finds the cut column (fixed, or measured in pixels);
// looks back at most a quarter of it for a blank to break at; and advances
// over the characters of the text that the piece took.
#include "frame/line_splitter.h"

#include <cstring>

#include "foundation/text_utils.h"
#ifdef _WIN32
#include <mbctype.h>
#endif

namespace {

// Byte kinds of a piece buffer with the double-byte option on.
enum ByteKind : unsigned char { BYTE_SINGLE = 0, BYTE_LEAD = 1, BYTE_TRAIL = 2 };

// Marks lead and trail bytes of double-byte characters in buf[0..length).
void ClassifyBytes(const char *buf, int length, unsigned char *kinds)
{
    memset(kinds, BYTE_SINGLE, length);
#ifdef _WIN32
    if (!DoubleByteTextOption) return;
    for (int i = 0; i + 1 < length; ++i) {
        if (_ismbblead((unsigned char)buf[i]) && _ismbbtrail((unsigned char)buf[i + 1])) {
            kinds[i] = BYTE_LEAD;
            kinds[i + 1] = BYTE_TRAIL;
            ++i;
        }
    }
#endif
}

// The state one split carries from piece to piece.
struct Splitter {
    const SplitRequest &request;
    bool bold = false;        // the bold state where the next piece starts
    bool appliedBold = false; // the state the measurer was last given

    explicit Splitter(const SplitRequest &r) : request(r) {}

    int Width(unsigned char c)
    {
        if (!request.measurer) return 1;
        if (bold != appliedBold) {
            request.measurer->ApplyBold(bold);
            appliedBold = bold;
        }
        return request.measurer->ByteWidth(c);
    }

    // The index of the last byte that fits the text area, measured from a
    // two-pixel margin; the last index when everything fits. Codes take no
    // width; bold codes change the state the following bytes are measured in.
    int MeasureCut(const char *buf, int length, const unsigned char *kinds)
    {
        int x = 2;
        int limit = request.areaWidth;
        for (int i = 0; i < length; ++i) {
            unsigned char c = (unsigned char)buf[i];
            if (kinds[i] == BYTE_SINGLE) {
                if (c == kCodeBold) {
                    bold = !bold;
                    continue;
                }
                if (c == kCodePlain) {
                    bold = false;
                    continue;
                }
                if (c == kCodeReverse || c == kCodeUnderline) continue;
                if (c == kCodeColour) {
                    i += ColourCodeLength(buf + i);
                    continue;
                }
                if (c == '\t' && request.measurer) {
                    int next = request.measurer->TabPosition(x);
                    if (next >= 0) {
                        if (next > limit) return i - 1;
                        x = next;
                        continue;
                    }
                }
            }
            x += Width(c);
            if (x > limit) return i - 1;
        }
        return length - 1;
    }
};

} // namespace

int SplitDisplayPieces(const SplitRequest &request, PieceSink &sink)
{
    const char *source = request.text;
    if (!source || !*source) return 0;
    const bool pixels = request.wrapWidth <= 0;
    int indent = request.indent < 0 ? 0 : request.indent > kMaxLineIndent ? kMaxLineIndent : request.indent;

    // The time stamp with its separator, kept short enough that a first
    // piece always holds at least one character of the text besides it.
    char stamp[320] = "";
    if (request.timeStamp) {
        size_t n = strlen(request.timeStamp);
        if (n > sizeof stamp - 1) n = sizeof stamp - 1;
        memcpy(stamp, request.timeStamp, n);
        stamp[n] = 0;
    }
    const int stampLength = (int)strlen(stamp);

    Splitter splitter(request);
    char buf[kPieceBuffer];
    unsigned char kinds[kPieceBuffer];
    int pieces = 0;
    bool first = true;
    while (*source) {
        // Build the piece: stamp or indent, then as much of the rest as fits.
        int prefix = 0, stampHere = 0, lead = 0;
        if (first) {
            memcpy(buf, stamp, stampLength);
            prefix = stampHere = stampLength;
        } else {
            memset(buf, ' ', indent);
            prefix = lead = indent;
        }
        size_t rest = strlen(source);
        if (rest > (size_t)(kPieceBuffer - 1 - prefix)) rest = kPieceBuffer - 1 - prefix;
        memcpy(buf + prefix, source, rest);
        const int length = prefix + (int)rest;
        buf[length] = 0;
        const int last = length - 1;
        ClassifyBytes(buf, length, kinds);

        // The cut column.
        int cut;
        if (!pixels) {
            cut = request.wrapWidth;
        } else {
            cut = splitter.MeasureCut(buf, length, kinds);
            if (cut < kMinPixelCutColumn) cut = kMinPixelCutColumn;
            if (cut <= last && kinds[cut] == BYTE_LEAD) --cut;
            if (stampHere && cut < stampLength) cut = stampLength;
        }
        if (cut > kMaxCutColumn) cut = kMaxCutColumn;

        int w = cut < last ? cut : last;
        if (w < last) {
            // Look back for a blank, at most to cut - cut/4.
            const int lower = cut - cut / 4;
            bool found = false;
            bool boldAtBreak = splitter.bold;
            int p = w;
            if (kinds[cut] != BYTE_TRAIL) {
                for (; p >= lower && p >= 0; --p) {
                    if (kinds[p] != BYTE_SINGLE) continue;
                    if (buf[p] == ' ') {
                        found = true;
                        break;
                    }
                    if (buf[p] == kCodeBold) boldAtBreak = !boldAtBreak;
                }
            }
            if (found && p > lower) {
                w = p;
                if (pixels) splitter.bold = boldAtBreak;
            } else {
                w = cut;
            }
            if (w > 0 && kinds[w] == BYTE_LEAD) --w;
        }

        // A break never falls inside the time stamp.
        if (stampHere && stampLength - 1 > w) w = stampLength - 1;
        int consumed = w + 1 - prefix;
        if (!first && lead >= w + 1) {
            // Nothing but indent: try again with one blank less.
            --indent;
            continue;
        }
        buf[w + 1] = 0;
        sink.StorePiece(buf, pieces, first ? 0 : lead, first && stampHere > 0);
        ++pieces;
        source += consumed;
        first = false;
    }
    return pieces;
}
