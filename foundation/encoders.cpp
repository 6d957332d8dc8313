// Base64 (RFC 2045 alphabet, 60-character lines), uuencode (45-byte lines)
// and the file CRC-32 (see encoders.h). The buffer codecs share one driver
// that walks the input line by line; the line-count and single-line modes
// encode each line into a scratch line first, so the count does not depend
// on the size of the caller's output.
#include "foundation/encoders.h"

#include "foundation/bounded_text.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

// Converts between bytes and Base64 or uuencoded text, and computes a file's CRC-32. Each line
// codec handles one line and reports the bytes consumed and written, or -1 for both on failure.
// RunLines calls a codec repeatedly, advancing by those counts, and either joins the lines, counts
// them or picks out one. The public buffer functions only choose the codec and whether empty input
// still yields a line. The CRC code is independent of the codecs.
const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int kBase64LineChars = 60;
// 45 bytes are 360 bits, exactly 60 Base64 characters, so only the last line can need padding.
constexpr int kLineBytes = 45;
// The longest encoded line is a uuencode line of 61 characters, and the longest decoded one is 63
// bytes, the largest count a length character can hold.
constexpr int kScratchLine = 128; // holds any single encoded or decoded line

void Fail(char *output, int outputSize, int *consumed, int *written)
{
    if (output && outputSize > 0) output[0] = 0;
    *consumed = -1;
    *written = -1;
}

// The data bytes available from input: at most lengthLeft, ending at a zero byte.
int DataLength(const char *input, int lengthLeft, int limit)
{
    // The length is tested before the byte is read, so nothing past the given length is touched.
    int n = 0;
    while (n < lengthLeft && n < limit && input[n]) n++;
    return n;
}

inline char UuChar(unsigned v)
{
    v &= 63;
    return v ? (char)(v + 32) : '`';
}

inline bool IsUuChar(unsigned char c) { return c >= 32 && c <= 96; }
// The mask makes the backquote (96 - 32 = 64) read as 0, the same value as a blank.
inline unsigned UuValue(unsigned char c) { return (unsigned)(c - 32) & 63; }

typedef void (*LineCodec)(const char *, int, char *, int, int *, int *);

// Runs a line codec over the whole input in the given mode (see encoders.h).
// With atLeastOneLine an empty input still gives one line.
int RunLines(LineCodec line, bool atLeastOneLine, const char *input, int length,
             char *output, int outputSize, int mode)
{
    if (!output || outputSize <= 0) return 0;
    // Clearing comes before any input is read, so input and output must not overlap. It also
    // leaves the output empty on the later returns of 0.
    memset(output, 0, (size_t)outputSize);
    if (!input || length < 0) length = 0;
    int pos = 0, out = 0, lines = 0;
    char scratch[kScratchLine];
    for (;;) {
        int left = length - pos;
        bool ended = left <= 0 || input[pos] == 0;
        // An empty input passes this test once for uuencode, and the line count then stops a
        // second round.
        if (ended && !(atLeastOneLine && lines == 0)) break;
        int consumed, written;
        // Joined lines are written straight into the output; each line's closing zero is
        // overwritten by the start of the next. The codecs keep room for that zero, so the
        // remaining size stays at least 1.
        if (mode < 0) {
            line(input + pos, left, output + out, outputSize - out, &consumed, &written);
            if (consumed < 0) {
                // Ends the text after the last completed line, so a failed line leaves nothing
                // behind.
                output[out] = 0;
                break;
            }
        } else {
            line(input + pos, left, scratch, (int)sizeof scratch, &consumed, &written);
            if (consumed < 0) return 0;
        }
        // Without this stop the loop would never advance. Decoding "TWE=" takes 3 characters and
        // writes 2 bytes; the next round starts at '=' and returns 0 for both counts.
        if (consumed == 0 && written == 0) break; // nothing more to decode
        lines++;
        if (mode < 0) {
            out += written;
        } else if (mode > 0 && lines == mode) {
            // A length equal to outputSize is refused too, since the closing zero needs a byte.
            // That zero is already there from the clearing above.
            if (written >= outputSize) return 0;
            memcpy(output, scratch, (size_t)written);
            return written;
        }
        // The empty uuencode line consumes nothing but writes one character, so it is counted
        // before the loop ends here.
        if (consumed == 0) break;
        pos += consumed;
    }
    if (mode < 0) return out;
    if (mode == 0) {
        FormatText(output, (size_t)outputSize, "%d", lines);
        return lines;
    }
    return 0; // there is no line N
}

std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; n++) {
        uint32_t c = n;
        // Each step shifts out the lowest bit and applies the polynomial if that bit was 1. For n
        // = 128, seven plain shifts leave 1, and the eighth gives 0xEDB88320.
        for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}

} // namespace

int Base64CharValue(int c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    if (c == '=') return -2;
    return -1;
}

int IsOutsideUpperSafeSet(int c)
{
    // Taking the low byte makes a negative char count as its byte value, which is outside the set.
    unsigned char u = (unsigned char)c;
    if (u == '-' || u == '.' || u == '/') return 0;
    if (u >= '0' && u <= '9') return 0;
    if (u >= 'A' && u <= 'Z') return 0;
    return 1;
}

void Base64EncodeLine(const char *input, int lengthLeft, char *output, int outputSize,
                      int *consumed, int *written)
{
    int bytes = DataLength(input, lengthLeft, kLineBytes);
    // 4 characters for every 3 bytes or part of them.
    int chars = (bytes + 2) / 3 * 4;
    // Equality fails as well because of the closing zero: a full line of 60 characters needs 61
    // bytes.
    if (!output || chars >= outputSize) {
        Fail(output, outputSize, consumed, written);
        return;
    }
    unsigned acc = 0;
    int bits = 0, n = 0;
    for (int i = 0; i < bytes; i++) {
        // At most 4 bits are pending when 8 more arrive, so the 16 bits kept are enough.
        acc = (acc << 8 | (unsigned char)input[i]) & 0xFFFF;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            output[n++] = kBase64Alphabet[(acc >> bits) & 63];
        }
    }
    // For the single byte 'M' (77), the loop writes 'T' and leaves the bits 01; padded to 010000
    // they give 'Q', and the result is "TQ==".
    if (bits > 0) {
        // Pad the pending bits to a character; 4 pending bits mean one byte
        // of the last group is missing, 2 mean two.
        output[n++] = kBase64Alphabet[(acc << (6 - bits)) & 63];
        output[n++] = '=';
        if (bits == 2) output[n++] = '=';
    }
    output[n] = 0;
    *consumed = bytes;
    *written = n;
}

void Base64DecodeLine(const char *input, int lengthLeft, char *output, int outputSize,
                      int *consumed, int *written)
{
    if (!output || outputSize <= 0) {
        Fail(output, outputSize, consumed, written);
        return;
    }
    unsigned acc = 0;
    int bits = 0, used = 0, chars = 0, n = 0;
    while (used < lengthLeft) {
        unsigned char c = (unsigned char)input[used];
        // The line feed is tested before the character limit, so one that follows exactly 60
        // characters still goes with this line instead of forming an empty one.
        if (c == '\n') {
            used++; // the line feed belongs to this line
            break;
        }
        if (chars == kBase64LineChars) break;
        int v = Base64CharValue(c);
        // Bits still pending here are dropped, which discards the fill bits of a padded last
        // group.
        if (v < 0) break; // zero byte, '=' or outside the alphabet
        used++, chars++;
        acc = (acc << 6 | (unsigned)v) & 0xFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            if (n >= outputSize - 1) {
                Fail(output, outputSize, consumed, written);
                return;
            }
            output[n++] = (char)((acc >> bits) & 255);
        }
    }
    output[n] = 0;
    *consumed = used;
    *written = n;
}

void UuencodeLine(const char *input, int lengthLeft, char *output, int outputSize,
                  int *consumed, int *written)
{
    int bytes = DataLength(input, lengthLeft, kLineBytes);
    int groups = (bytes + 2) / 3;
    // The length character, the groups and the closing zero must all fit, so 45 bytes need 62.
    if (!output || 1 + 4 * groups >= outputSize) {
        Fail(output, outputSize, consumed, written);
        return;
    }
    const unsigned char *in = (const unsigned char *)input;
    int n = 0;
    output[n++] = bytes ? (char)(bytes + 32) : '`';
    for (int g = 0; g < groups; g++) {
        int i = 3 * g;
        unsigned b0 = in[i];
        // Bytes missing from the last group are encoded as 0; the length character tells the
        // decoder how many are real.
        unsigned b1 = i + 1 < bytes ? in[i + 1] : 0;
        unsigned b2 = i + 2 < bytes ? in[i + 2] : 0;
        // UuChar keeps the low 6 bits, so the shifted values need no masks here. "Cat" becomes
        // "0V%T", after the length character '#'.
        output[n++] = UuChar(b0 >> 2);
        output[n++] = UuChar(b0 << 4 | b1 >> 4);
        output[n++] = UuChar(b1 << 2 | b2 >> 6);
        output[n++] = UuChar(b2);
    }
    output[n] = 0;
    *consumed = bytes;
    *written = n;
}

void UudecodeLine(const char *input, int lengthLeft, char *output, int outputSize,
                  int *consumed, int *written)
{
    if (!output || outputSize <= 0) {
        Fail(output, outputSize, consumed, written);
        return;
    }
    // The limit is the whole remaining input, not 45 bytes, because the length character decides
    // where the line ends.
    int available = DataLength(input, lengthLeft, lengthLeft);
    const unsigned char *in = (const unsigned char *)input;
    int used = 0, n = 0;
    if (available > 0) {
        if (!IsUuChar(in[0])) {
            Fail(output, outputSize, consumed, written);
            return;
        }
        int count = (int)UuValue(in[used++]);
        while (n < count) {
            // A full group has 4 characters; k characters carry k - 1 bytes
            // when the input ends inside a group.
            int chars = available - used < 4 ? available - used : 4;
            // One character holds only 6 bits, not enough for a byte, so a cut-off line ends with
            // fewer bytes than announced.
            if (chars < 2) break;
            int bytes = count - n < 3 ? count - n : 3;
            if (bytes > chars - 1) bytes = chars - 1;
            unsigned v[4] = {0, 0, 0, 0};
            for (int k = 0; k < chars; k++) {
                if (!IsUuChar(in[used + k])) {
                    Fail(output, outputSize, consumed, written);
                    return;
                }
                v[k] = UuValue(in[used + k]);
            }
            if (n + bytes >= outputSize) {
                Fail(output, outputSize, consumed, written);
                return;
            }
            // The casts drop the bits above the eighth, which already belong to the preceding
            // byte.
            unsigned char b[3] = {(unsigned char)(v[0] << 2 | v[1] >> 4),
                                  (unsigned char)(v[1] << 4 | v[2] >> 2),
                                  (unsigned char)(v[2] << 6 | v[3])};
            for (int k = 0; k < bytes; k++) output[n++] = (char)b[k];
            // The whole group is consumed even when the count needs fewer bytes: a count of 4
            // reads 8 characters and writes 3 bytes, then 1.
            used += chars;
        }
    }
    output[n] = 0;
    *consumed = used;
    *written = n;
}

int Base64Encode(const char *input, int length, char *output, int outputSize, int mode)
{
    return RunLines(Base64EncodeLine, false, input, length, output, outputSize, mode);
}

int Base64Decode(const char *input, int length, char *output, int outputSize, int mode)
{
    return RunLines(Base64DecodeLine, false, input, length, output, outputSize, mode);
}

int UuencodeBuffer(const char *input, int length, char *output, int outputSize, int mode)
{
    // Passing true is what gives empty input its one line.
    return RunLines(UuencodeLine, true, input, length, output, outputSize, mode);
}

int UudecodeBuffer(const char *input, int length, char *output, int outputSize, int mode)
{
    return RunLines(UudecodeLine, false, input, length, output, outputSize, mode);
}

uint32_t FileCrc32(const char *fileName)
{
    // The table is built on the first call and kept for later ones.
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    if (!fileName) return 0;
    FILE *f = fopen(fileName, "rb");
    if (!f) return 0;
    uint32_t crc = 0xFFFFFFFFu;
    unsigned char block[512];
    size_t got;
    do {
        // A short read ends the loop, so a file of exactly 512 bytes takes a second read that
        // returns 0.
        got = fread(block, 1, sizeof block, f);
        for (size_t i = 0; i < got; i++) crc = table[(crc ^ block[i]) & 255] ^ (crc >> 8);
    } while (got == sizeof block);
    // The error state has to be read before fclose ends the stream's life.
    bool failed = ferror(f) != 0;
    fclose(f);
    // The final inversion makes an empty file give 0, the same result as a failure.
    return failed ? 0 : ~crc;
}
