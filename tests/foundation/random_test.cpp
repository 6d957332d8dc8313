#include "foundation/random.h"

#include <gtest/gtest.h>

#include <cmath>

// Declared first in the file so it runs before any test seeds the generator
// (GoogleTest runs tests in the order they are defined).
TEST(Random, DrawBeforeSeedingIsZero)
{
    for (int i = 0; i < 200; i++) ASSERT_EQ(DrawRandom(), 0.0L);
    // Every pick then takes the first value of its range.
    EXPECT_EQ(std::trunc(std::fmod((double)DrawRandom(), 6.0)), 0.0);
}

// The published test sequence of the generator: seeds 1802 and 9373, then
// after 20,000 numbers the next six, times 4096 * 4096.
TEST(Random, ReferenceSequence)
{
    ASSERT_EQ(SeedRandomWith(1802, 9373), 1);
    for (int i = 0; i < 20000; i++) DrawRandom();
    const long long expected[6] = {6533892, 14220222, 7275067, 6172232, 8354498, 10633180};
    for (long long e : expected) {
        long double v = DrawRandom();
        EXPECT_GE(v, 0.0L);
        EXPECT_LT(v, 1e12L);
        EXPECT_EQ(std::llround((double)(v / 1e12L * 4096.0L * 4096.0L)), e);
    }
}

TEST(Random, SeedsOutOfRangeAreRefused)
{
    ASSERT_EQ(SeedRandomWith(1802, 9373), 1);
    long double first = DrawRandom();
    EXPECT_EQ(SeedRandomWith(-1, 0), 0);
    EXPECT_EQ(SeedRandomWith(31329, 0), 0);
    EXPECT_EQ(SeedRandomWith(0, 30082), 0);
    // The refused seeds left the running sequence alone.
    ASSERT_EQ(SeedRandomWith(1802, 9373), 1);
    EXPECT_EQ(DrawRandom(), first);
    EXPECT_EQ(SeedRandomWith(31328, 30081), 1);
    EXPECT_EQ(SeedRandomWith(0, 0), 1);
}

TEST(Random, ClockSeedsCoverBothRanges)
{
    // The first moment of a year gives the smallest seeds, its last moment
    // the ends of both ranges.
    struct tm first = {};
    int ij = -1, kl = -1;
    RandomSeedFromTime(first, &ij, &kl);
    EXPECT_EQ(ij, 522); // f = 1 + 1/60 + 1/3600 + 1/86400
    EXPECT_EQ(kl, 85);  // g = 1 + 60 + 3600 + 86400

    struct tm last = {};
    last.tm_sec = 59; last.tm_min = 59; last.tm_hour = 23; last.tm_yday = 365;
    RandomSeedFromTime(last, &ij, &kl);
    EXPECT_EQ(ij, 31328);
    EXPECT_EQ(kl, 30081);

    RandomSeedFromClock(&ij, &kl);
    EXPECT_EQ(SeedRandomWith(ij, kl), 1);
}
