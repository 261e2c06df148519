// Reproducible pseudo-random numbers: the minimal standard multiplicative generator.
#ifndef TYXA_XSTD_RND_H
#define TYXA_XSTD_RND_H

#include <cstdint>

class String;

// Park-Miller generator: state' = 16807 * state mod 2147483647.
// A stream of its own for one concern of the process is a static RndGen built without a
// seed, so that it takes the default seed that start-up sets at its first draw; the
// streams that configured distributions draw from come from GetNamedRndGen.
class RndGen {
public:
    // seeds generators built with a negative seed, at their first trial
    static int32_t TheDefSeed;

    // whether seed() accepts the value; lets option checks refuse bad seeds
    static bool ValidSeed(int64_t aSeed) { return 0 <= aSeed && aSeed < 2147483647; }

    // a negative seed defers seeding to the first trial (with TheDefSeed)
    explicit RndGen(int32_t aSeed = -1);

    int32_t seed() const { return theSeed; }
    // 0 stands for 0x3FFFFFFF, the state must never be 0
    void seed(int32_t aSeed);

    // the next state, from 1 to 2147483646
    int32_t trial();
    // the next state scaled by 2^-31 into (0, 1)
    double unitTrial() { return trial() * (1.0 / 2147483648.0); }

private:
    int32_t theSeed;
    int32_t theState;
};

// The generator registered under the name, made on first request with a seed
// from TheLclPermut's permute of (registered count, name length).
RndGen *GetNamedRndGen(const String &name);

#endif
