// Byte counts as the transfer windows, prompts and scripts show them: bytes
// or 1024-based units with two decimals, ',' between thousands, and a short
// form that keeps at most three significant digits ("1.23", "123", "5.00").
// No state, no window system.
#pragma once

// Every text buffer handed to these functions holds at least this many bytes;
// a longer number (only absurd byte counts make one) is cut to fit.
constexpr int kByteSizeText = 64;

// Units of FormatByteSize: automatic, or forced.
enum ByteSizeUnit {
    kByteSizeAuto = 0,
    kByteSizeBytes = 1,
    kByteSizeKilobytes = 2,
    kByteSizeMegabytes = 3,
    kByteSizeGigabytes = 4,
    kByteSizeTerabytes = 5,
};

// Writes the byte count x into out. kind 0 keeps a count below 1024 in bytes
// and otherwise takes the first of KB, MB and GB whose value is below 1000,
// else TB; kinds 1-5 force bytes, KB, MB, GB or TB. Bytes keep their value,
// the other units are rounded to 2 decimals; trailing zeros go. plain writes
// the rounded number alone with two decimals, never in bytes (for programs
// that read it back). Otherwise four applies FitNumberToFourCharacters
// (padded above bytes), a non-null group inserts thousands separators, and
// unit appends the unit text (after a blank unless grouped). out holds
// kByteSizeText bytes; group only acts as a flag and fraction is unused
// (both are the callers' scratch buffers and may be null).
void FormatByteSize(double x, char *out, char *group, char *fraction, int unit, int four, int kind,
                    int plain);

// Puts ',' between each group of three digits of the integer part, counted
// from its right; a sign and the part from the first '.' on stay as they are.
// A text whose integer part is not all digits ("inf") is left alone. The text
// buffer holds kByteSizeText bytes. work and fraction are the callers' scratch
// buffers; the function does not need them and they may be null.
void InsertThousandsSeparators(char *text, char *work, char *fraction);

// A number with a point is cut to four characters and a trailing '.' dropped
// ("123.45" -> "123", "1.2345" -> "1.23"); with pad, a whole number of one or
// two digits gets zero decimals up to three digits ("5" -> "5.00").
void FitNumberToFourCharacters(char *text, int pad);
