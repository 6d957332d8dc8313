// The reversible scrambling that passwords and similar texts pass through
// before they are written to the settings file, and the one-time move of a
// value stored in the older scrambled form to the current form. This only
// hides a value from a casual look at the file: anyone with the file and
// this method can read it back. It is no encryption.
#pragma once
#include <cstddef>

// Scrambles the text in place (same length; bytes change modulo 256):
// rotate right, add the cycle 1, 2, 3, ..., swap pairs, reverse. Returns 1
// when the result can be stored in the settings file and read back as it
// is, 0 when some byte became one that the file cannot keep (a zero byte,
// a line break or formatting code, or blanks or quotes the reader would
// trim); the text is scrambled either way.
int ScrambleStoredString(char *text);
// Undoes ScrambleStoredString in place.
void UnscrambleStoredString(char *text);
// The same for n scrambled bytes that may hold zero bytes (the plain text
// never does).
void UnscrambleStoredBytes(char *text, size_t n);
// Undoes the older method in place: swap pairs, reverse, then subtract the
// older key text (the kKeyOldScrambleKey setting, by default the built-in
// text) cyclically.
void UnscrambleOldStoredString(char *text);
// The same with an explicit key text (null or empty: the built-in text).
void UnscrambleOldStoredStringWithKey(char *text, const char *key);

// Reads a stored string into out (plain). A value found under oldKey is
// taken in the older form, written scrambled under key and then deleted
// from oldKey (it stays there when it cannot be stored in the current
// form); otherwise the value of key is read and unscrambled. oldKey may be
// null. Returns the length of the plain text.
int ReadStoredString(const char *section, const char *oldKey, const char *key, char *out,
                     int size, const char *file);
