// Small text helpers that need no window system: a case-insensitive search,
// the bit-folding string hash, and the completion of a partial address mask
// to the nick!user@host form.
#pragma once
#include <cstddef>
#include <cstdint>

// The first place in text where pattern occurs, letters compared without
// regard to case; null for an empty pattern or when there is none.
const char *FindTextNoCase(const char *text, const char *pattern);
inline char *FindTextNoCase(char *text, const char *pattern)
{
    return const_cast<char *>(FindTextNoCase(static_cast<const char *>(text), pattern));
}

// A hash of the text folded to the given number of bits (1-32; values
// outside that range are taken as 0 or 32).
uint32_t HashStringBits(const char *text, int bits);

// Completes a partial address mask in place to nick!user@host, each missing
// or empty part becoming '*': 'nick' gives 'nick!*@*', 'a.b' gives
// '*!*@a.b', 'a!b' gives 'a!b@*', 'a@b' gives '*!a@b'. The result is cut to
// fit size bytes. Returns mask.
char *CompleteAddressMask(char *mask, size_t size);
template <size_t N> inline char *CompleteAddressMask(char (&mask)[N]) { return CompleteAddressMask(mask, N); }
