#include "xstd/Rnd.h"

#include "xstd/Assert.h"
#include "xstd/RndPermut.h"
#include "xstd/String.h"
#include "xstd/SymTbl.h"

#include <memory>
#include <vector>

namespace {

constexpr int32_t Modulus = 2147483647;
constexpr int32_t Multiplier = 16807;
constexpr int32_t SchrageQ = 127773; // Modulus / Multiplier
constexpr int32_t SchrageR = 2836;   // Modulus % Multiplier

// The registry and the generators it points to; SymTbl does not own values.
struct NamedRndGenTbl {
    SymTbl<RndGen *> index;
    std::vector<std::unique_ptr<RndGen>> gens;
};

NamedRndGenTbl &NamedRndGens() {
    static NamedRndGenTbl tbl;
    return tbl;
}

} // namespace

int32_t RndGen::TheDefSeed = 1;

RndGen::RndGen(int32_t aSeed) : theSeed(aSeed), theState(aSeed) {
    if (aSeed >= 0)
        seed(aSeed);
}

void RndGen::seed(int32_t aSeed) {
    Assert(aSeed >= 0);
    // the modulus itself would give state 0 after one step
    Assert(aSeed != 2147483647);
    theSeed = aSeed;
    theState = aSeed ? aSeed : 0x3FFFFFFF;
}

int32_t RndGen::trial() {
    if (theSeed < 0)
        seed(TheDefSeed);
    Assert(theState);
    // Schrage's method: no intermediate leaves int32 for states below the modulus
    const int32_t hi = theState / SchrageQ;
    const int32_t lo = theState % SchrageQ;
    int32_t t = Multiplier * lo - SchrageR * hi;
    if (t < 0)
        t += Modulus;
    theState = t;
    return theState;
}

RndGen *GetNamedRndGen(const String &name) {
    NamedRndGenTbl &tbl = NamedRndGens();
    if (RndGen **found = tbl.index.find(name))
        return *found;
    const int32_t seed = LclPermut().permute(tbl.index.count(), name.len());
    tbl.gens.push_back(std::make_unique<RndGen>(seed));
    RndGen *const gen = tbl.gens.back().get();
    tbl.index.add(name, gen);
    return gen;
}
