// File-name rules that need no window system: the fixed device names that
// Windows reserves whatever the extension, and the replacement of the
// characters a file name may not hold. MakeSafeFileName and IsDeviceName
// (file_paths.h) build on these.
#pragma once

// 1 when the last component of the name (after any '\', '/' or ':'), cut
// at its first '.' and without trailing blanks, is a reserved device name:
// CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, CLOCK$, CONIN$ or CONOUT$, in
// any case ('con', 'Con.txt', 'nul.tar.gz', 'logs\aux.log', 'com1 .x').
int IsFixedDeviceName(const char *name);

// 1 for a character no file name may hold: \ / : * ? " < > | and the
// control characters 1-31 (among them the formatting codes 2, 3, 15, 22, 31).
int IsInvalidFileNameChar(char c);

// Makes a text usable as a file name in place: a leading '.' becomes '_';
// keepFirst keeps the first character as it is (a channel-type character)
// unless it is itself invalid; every invalid character becomes '_', and with
// strict every character that is not an ASCII letter or digit. When the
// result is a fixed device name its last character before the first '.'
// becomes '_' ('con' gives 'co_', 'com1.log' gives 'com_.log').
void ReplaceUnsafeFileNameChars(char *text, int keepFirst, int strict);
