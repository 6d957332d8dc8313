// Bounded copy and format helpers (see bounded_text.h).
#include "foundation/bounded_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Keeps text inside fixed buffers by cutting it to size: appending finds the end of the existing
// text and passes the remaining room to the copy, so both share one cutting rule.
char *CopyText(char *dst, size_t size, const char *src)
{
    if (!dst || size == 0) return dst;
    size_t n = src ? strlen(src) : 0;
    // Leaves a byte for the terminator: with size 4, "abcdef" becomes "abc".
    if (n >= size) n = size - 1;
    if (n) memmove(dst, src, n);
    dst[n] = 0;
    return dst;
}

char *AppendText(char *dst, size_t size, const char *src)
{
    if (!dst || size == 0) return dst;
    size_t used = strnlen(dst, size);
    // Without a terminator inside size bytes, nothing is appended.
    if (used >= size) { dst[size - 1] = 0; return dst; }
    CopyText(dst + used, size - used, src);
    return dst;
}

char *FormatText(char *dst, size_t size, const char *format, ...)
{
    if (!dst || size == 0) return dst;
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(dst, size, format, ap);
    va_end(ap);
    if (n < 0) dst[0] = 0;
    dst[size - 1] = 0;
    return dst;
}
