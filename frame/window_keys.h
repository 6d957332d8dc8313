// INI keys made from window names. Channel names, nicks and custom window
// names come from servers and scripts, so they can hold anything an INI line
// cannot: '=' ends a key, a leading '[' starts a section, a leading ';' a
// comment, line breaks end the line and the profile functions trim blanks.
// EncodeWindowKey turns any name into a key that keeps its line intact and
// never meets a fixed key. Every store that keeps values per window name
// (placements, fonts, per-window options, member lists, logs) uses it.
#pragma once
#include <cstddef>

// Room for the key of any window name (each byte may become three).
constexpr int kWindowKeyBuffer = 3 * 260 + 1;

// Writes the key of name into out: bytes that could break the line or start
// one ('%', '=', ';', '[', ']', '"', control bytes, DEL, and a blank at
// either end) become '%' and two upper-case hex digits; all else is kept,
// so ordinary names stay readable ("#chat" stays "#chat"). Keys compare
// without case in the profile functions, as window names do.
// Returns out, or null (out empty) when name is null or empty or the key
// does not fit.
char *EncodeWindowKey(const char *name, char *out, size_t size);

// Fixed keys begin with kFixedKeyMark followed by two characters that are
// not both hex digits ("%status", "%channels"), a form EncodeWindowKey never
// produces: no window name can take the key of the status window or of a
// kind default.
constexpr char kFixedKeyMark = '%';
// 1 when key has the fixed-key form.
int IsFixedWindowKey(const char *key);
