// Wildcard masks made from a user's full address (nick!user@host) for bans,
// ignores, auto-op, auto-voice, protect entries and user levels: ten mask
// shapes, each optionally with the host's digits generalised. No window
// system here.
#pragma once
#include <cstddef>

#include "foundation/text_limits.h"

// Mask types (add kMaskNumberVariant to any of them):
//   0 *!user@host        5 nick!user@host
//   1 *!*user@host       6 nick!*user@host
//   2 *!*@host           7 nick!*@host
//   3 *!*user@*.host     8 nick!*user@*.host
//   4 *!*@*.host         9 nick!*@*.host
// any other type: nick!user@host. In types 1, 3, 6 and 8 the user loses a
// leading '+', '-', '*' or '~' and keeps its last 9 characters; types 3, 4,
// 8 and 9 replace a host label holding '=' by '*' and mask the host: the last
// number of a numeric host, else the first label of a name of three or more
// labels.
constexpr int kMaskNumberVariant = 10; // digits of a host name become '?' (the last two labels keep theirs)

// The last mask built (empty until the first success).
extern char AddressMaskText[kValueBuffer + 8];

// Replaces the address in the buffer (size bytes) by its mask of that type;
// returns 1. Returns 0 when the address has no '!', nothing after it, no '@'
// in the user part or nothing after the '@', and when the mask would not fit
// the buffer; the buffer is then left cut into pieces and must not be used.
// A mask is at most four characters longer than the address.
int BuildAddressMask(char *address, size_t size, int type);
template <size_t N> inline int BuildAddressMask(char (&address)[N], int type) { return BuildAddressMask(address, N, type); }
