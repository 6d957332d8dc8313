// Number-base conversion: the text of a number in one base from 2 to 36,
// with an optional fraction, rewritten in another base. Digits are 0-9 and
// A-Z (upper case); the value goes through extended precision (long double).
// No window system here.
#pragma once

// Converts the number text input (changed in place: its letters are
// upper-cased) from inputBase into output (at least kLineBuffer bytes; at
// most 949 characters are written). Leading blanks and any run of '+' and
// '-' are skipped (each '-' flips the sign), and a "0X" prefix below base 36.
// A digit may exceed the base ("9Z" in base 10 is 125); every '.' is
// skipped, the first one marks the end of the integer digits. The result is
// the sign ("-0" is kept), the integer digits and, for a fraction, a '.'
// and exactly (40 - outputBase) / 2 fraction digits (trailing zeros kept):
// "12.5" from 10 to 16 is "C.800000000000". 1 converted; 0 refused (a base
// outside 2-36, nothing after the signs, a character that is no digit, a
// value too large for a long double), output unchanged.
int ConvertNumberBase(char *input, int inputBase, char *output, int outputBase);

// The digit character of a digit value 0-35 ('0'-'9', 'A'-'Z'); '?' outside.
char BaseDigitCharacter(int value);

// Writes the digits of the whole number part (>= 0) in base at out + *length,
// most significant first, while *length stays below limit; *length grows.
void WriteIntegerDigits(long double part, int base, char *out, int *length, int limit);

// Writes count digits of the fraction (0 <= fraction < 1) in base at
// out + *length while *length stays below limit; *length grows.
void WriteFractionDigits(long double fraction, int base, int count, char *out, int *length, int limit);

// The value of the $base identifier: number converted from base `from` to
// base `to` (number itself is not changed); with width >= 0 the integer
// digits are padded on the left with '0' up to that many digits (after a
// '-', so "-FF" with width 4 is "-00FF"); with decimals >= 0 the fraction is
// cut after that many digits (0 drops it with its point); then trailing
// zeros of the fraction and a bare point are removed. out holds kLineBuffer
// bytes. 1 with a value; 0 (out empty) when the conversion is refused.
int FormatNumberInBase(const char *number, int from, int to, int width, int decimals, char *out);
