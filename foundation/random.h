// The program's random numbers: one Marsaglia-Zaman universal generator
// (RANMAR) in single precision, seeded once at start-up from the local clock.
// It serves port picks and the script language's random choices. It is NOT a
// secure generator: never use it for tokens, keys, passwords or nonces.
#pragma once
#include <ctime>

// Derives the two RANMAR seeds from a broken-down local time (the clock
// seeding rule; RandomSeedFromClock passes the current local time).
void RandomSeedFromTime(const struct tm &local, int *ij, int *kl);
// The two seeds from the current local time (ij in 0..31328, kl in 0..30081).
void RandomSeedFromClock(int *ij, int *kl);
// Initialises the generator from two seeds; 0 (generator left as it was)
// when ij is outside 0..31328 or kl outside 0..30081, else 1.
int SeedRandomWith(int ij, int kl);
// Seeds the generator from the clock; called once during start-up.
void SeedRandom();
// The next number, uniform in [0, 10^12); 0 while the generator is unseeded.
// A random integer in [0, n) is trunc(fmodl(DrawRandom(), n)).
long double DrawRandom();
