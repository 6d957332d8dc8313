// Bounded copy and format helpers: every copy of a text into a fixed buffer
// in the program goes through these, so a long value is cut, never overrun.
// Each returns the destination, always terminated (when size > 0).
#pragma once
#include <cstddef>

// Copies at most size-1 bytes of src (null counts as empty) into dst.
char *CopyText(char *dst, size_t size, const char *src);
// Appends src to the text in dst, cut to fit size bytes in all.
char *AppendText(char *dst, size_t size, const char *src);
// printf-style formatting into dst, cut to fit size bytes.
char *FormatText(char *dst, size_t size, const char *format, ...)
    __attribute__((format(gnu_printf, 3, 4)));

template <size_t N> inline char *CopyText(char (&dst)[N], const char *src) { return CopyText(dst, N, src); }
template <size_t N> inline char *AppendText(char (&dst)[N], const char *src) { return AppendText(dst, N, src); }
