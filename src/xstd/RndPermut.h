// Tables of random values in random order, and the two process-wide tables.
#ifndef TYXA_XSTD_RNDPERMUT_H
#define TYXA_XSTD_RNDPERMUT_H

#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"

#include <cstdint>
#include <memory>

// n values drawn from one generator, then shuffled with the same generator;
// the values lie in 1 .. 2147483646 (not a permutation of 0 .. n-1).
class RndPermut {
public:
    // with n > 0, filled from seed 1
    explicit RndPermut(int32_t n = 0);

    RndPermut(const RndPermut &) = delete;
    RndPermut &operator=(const RndPermut &) = delete;

    int32_t count() const { return theCount; }

    // drops the entries; n > 0 makes n new ones from the seed
    void resize(int32_t n, int32_t aSeed);
    // refills the entries from the seed
    void reseed(int32_t aSeed);

    // an entry chosen by (a, b); the same pair always gives the same entry,
    // neighbouring pairs give unrelated ones
    int32_t permute(int32_t a, int32_t b) const;

private:
    int32_t entry(int64_t idx) const;

    std::unique_ptr<int32_t[]> theEntries;
    int32_t theCount = 0;
};

// Seeded per process (local_rng_seed) and per test (global_rng_seed); both
// hold TheRndPermutSize entries, made with seed 1 during static initialisation.
extern RndPermut *TheLclPermut;
extern RndPermut *TheGlbPermut;
constexpr int32_t TheRndPermutSize = 1048573;

RndPermut &LclPermut();
RndPermut &GlbPermut();

// Every source file that includes this header holds a use of both tables, so
// they exist before any static object of those files is built.
extern GlobalLife &TheLclPermutLife;
extern GlobalLife &TheGlbPermutLife;
static GlobalUse TheLclPermutUse(TheLclPermutLife);
static GlobalUse TheGlbPermutUse(TheGlbPermutLife);

#endif
