// Base64 and uuencode, line by line over the caller's buffers, and the CRC-32
// of a file. The input of every codec is a text: a zero byte ends the data
// even before the given length, so binary data with zero bytes cannot pass.
// Needs no window system.
#pragma once
#include <cstdint>

// 0-63 for a character of the Base64 alphabet, -2 for '=', -1 otherwise.
int Base64CharValue(int c);
// 0 for '-', '.', '/', the digits and the upper-case letters, else 1.
int IsOutsideUpperSafeSet(int c);

// The line codecs encode or decode one line from input (at most lengthLeft
// bytes) into output (outputSize bytes, terminated) and report the input
// bytes consumed and the output bytes written. Both counts are -1 (and
// output is empty) when the line does not fit the output.
//
// Base64: at most 45 bytes in, 60 characters out, '=' padded. Decoding reads
// at most 60 characters and stops at a line feed (taken with the line), a
// zero byte, '=' or any character outside the alphabet (not taken).
void Base64EncodeLine(const char *input, int lengthLeft, char *output, int outputSize,
                      int *consumed, int *written);
void Base64DecodeLine(const char *input, int lengthLeft, char *output, int outputSize,
                      int *consumed, int *written);
// Uuencode: a length character (byte count + 32, '`' for 0), then groups of
// four characters (6-bit value + 32, '`' for 0) for at most 45 bytes.
// Decoding refuses (-1) characters outside ' '..'`'.
void UuencodeLine(const char *input, int lengthLeft, char *output, int outputSize,
                  int *consumed, int *written);
void UudecodeLine(const char *input, int lengthLeft, char *output, int outputSize,
                  int *consumed, int *written);

// The buffer codecs run the line codec over the whole input; the lines are
// joined without separators and the output is cleared first. Modes:
//   -1  every line, joined; the result is the output length (on overflow,
//       the length of the lines completed, which stay in the output);
//    0  the output holds the number of lines as decimal text; the result is
//       that number;
//    N  the output holds only line N (from 1); the result is its length, or
//       0 with an empty output when there is no line N or it does not fit.
int Base64Encode(const char *input, int length, char *output, int outputSize, int mode);
int Base64Decode(const char *input, int length, char *output, int outputSize, int mode);
// Uuencoding no data at all gives the one line "`".
int UuencodeBuffer(const char *input, int length, char *output, int outputSize, int mode);
int UudecodeBuffer(const char *input, int length, char *output, int outputSize, int mode);

// The CRC-32 (the reflected table of zlib and PNG) of a file's contents; 0
// when the file cannot be opened or read (0 is also a possible CRC).
uint32_t FileCrc32(const char *fileName);
