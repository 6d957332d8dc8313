// RANMAR (Marsaglia, Zaman and Tsang, as published by F. James): a lagged
// Fibonacci generator over 97 single-precision values combined with an
// arithmetic sequence. Every step is single precision (the build uses SSE
// arithmetic), so a given seed pair always yields the same sequence.
#include "foundation/random.h"

#include "foundation/local_time.h"

namespace {

// Generator state; all zero until seeded, which makes DrawRandom return 0.
float u[97];
int i97, j97;     // lag indices, 96 and 32 after seeding
float c, cd, cm;  // the arithmetic sequence and its step and modulus

} // namespace

void RandomSeedFromTime(const struct tm &local, int *ij, int *kl)
{
    float s = (float)(local.tm_sec + 1);
    float m = (float)(local.tm_min + 1);
    float h = (float)(local.tm_hour + 1);
    float d = (float)(local.tm_yday + 1);
    // 61.010902 and 31712460 are the largest values the two sums can take.
    float f = s + m / 60.0f + h / 3600.0f + d / 86400.0f;
    float g = s + 60.0f * m + 3600.0f * h + 86400.0f * d;
    *ij = (int)(f / 61.010902f * 31328.0f);
    *kl = (int)(g / 31712460.0f * 30081.0f);
}

void RandomSeedFromClock(int *ij, int *kl)
{
    *ij = 0;
    *kl = 0;
    const struct tm *local = ToLocalTime(time(nullptr));
    if (local) RandomSeedFromTime(*local, ij, kl);
}

int SeedRandomWith(int ij, int kl)
{
    if (ij < 0 || ij > 31328 || kl < 0 || kl > 30081) return 0;
    int i = (ij / 177) % 177 + 2;
    int j = ij % 177 + 2;
    int k = (kl / 169) % 178 + 1;
    int l = kl % 169;
    for (int ii = 0; ii < 97; ii++) {
        float s = 0.0f, t = 0.5f;
        for (int jj = 0; jj < 24; jj++) {
            int m = (((i * j) % 179) * k) % 179;
            i = j;
            j = k;
            k = m;
            l = (53 * l + 1) % 169;
            if ((l * m) % 64 >= 32) s += t;
            t *= 0.5f;
        }
        u[ii] = s;
    }
    c = 362436.0f / 16777216.0f;
    cd = 7654321.0f / 16777216.0f;
    cm = 16777213.0f / 16777216.0f;
    i97 = 96;
    j97 = 32;
    return 1;
}

void SeedRandom()
{
    int ij, kl;
    RandomSeedFromClock(&ij, &kl);
    SeedRandomWith(ij, kl);
}

long double DrawRandom()
{
    float uni = u[i97] - u[j97];
    if (uni < 0.0f) uni += 1.0f;
    u[i97] = uni;
    if (--i97 < 0) i97 = 96;
    if (--j97 < 0) j97 = 96;
    c -= cd;
    if (c < 0.0f) c += cm;
    uni -= c;
    if (uni < 0.0f) uni += 1.0f;
    return (long double)uni * 1e12L;
}
