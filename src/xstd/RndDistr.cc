/*
 * Builds distributions from a kind name and supplies the sampling base they share. A table gives
 * each name its parameter count, whether the parameters must be whole numbers, and a maker. Make()
 * checks count and wholeness, then the maker checks the values and may return null. Sampling goes
 * through theGen, which points either to a generator passed in or to one the object owns, and
 * rndGen() can redirect it later.
 */
#include "xstd/RndDistr.h"

#include "xstd/Assert.h"
#include "xstd/ConstDistr.h"
#include "xstd/ExpDistr.h"
#include "xstd/LognDistr.h"
#include "xstd/NormDistr.h"
#include "xstd/Rnd.h"
#include "xstd/SeqDistr.h"
#include "xstd/String.h"
#include "xstd/UnifDistr.h"
#include "xstd/ZipfDistr.h"
#include "xstd/gadgets.h"

#include <cmath>
#include <ostream>

namespace {

using Maker = std::unique_ptr<RndDistr> (*)(double a, double b);

// Makers take two doubles whatever the kind needs, so one pointer type serves the whole table;
// one-parameter kinds ignore b.
struct Kind {
    const char *name;
    int paramCount;
    bool integers;
    Maker make; // null for parameters that fit no distribution of the kind
};

const Kind TheKinds[] = {
    {"const", 1, false,
     [](double a, double) -> std::unique_ptr<RndDistr> {
         return ConstDistr::ValidParams(a) ? std::make_unique<ConstDistr>(nullptr, a) : nullptr;
     }},
    {"unif", 2, false,
     [](double a, double b) -> std::unique_ptr<RndDistr> {
         return UnifDistr::ValidParams(a, b) ? std::make_unique<UnifDistr>(nullptr, a, b) : nullptr;
     }},
    {"exp", 1, false,
     [](double a, double) -> std::unique_ptr<RndDistr> {
         return ExpDistr::ValidParams(a) ? std::make_unique<ExpDistr>(nullptr, a) : nullptr;
     }},
    {"norm", 2, false,
     [](double a, double b) -> std::unique_ptr<RndDistr> {
         return NormDistr::ValidParams(a, b) ? std::make_unique<NormDistr>(nullptr, a, b) : nullptr;
     }},
    {"logn", 2, false,
     [](double a, double b) -> std::unique_ptr<RndDistr> {
         return LognDistr::ValidParams(a, b) ? LognDistr::ViaMean(nullptr, a, b) : nullptr;
     }},
    {"zipf", 1, true,
     [](double a, double) -> std::unique_ptr<RndDistr> {
         // Make() has already refused fractions and values outside int32, so the cast changes
         // nothing.
         return ZipfDistr::ValidParams(static_cast<int32_t>(a))
                    ? std::make_unique<ZipfDistr>(nullptr, static_cast<int32_t>(a))
                    : nullptr;
     }},
    {"seq", 1, true,
     [](double a, double) -> std::unique_ptr<RndDistr> {
         // Any int32 can start a sequence, so this kind has no null case.
         return std::make_unique<SeqDistr>(nullptr, static_cast<int32_t>(a));
     }},
};

const Kind *findKind(const String &name) {
    for (const Kind &k : TheKinds) {
        if (name == k.name)
            return &k;
    }
    return nullptr;
}

} // namespace

int RndDistr::ParamCount(const String &kind) {
    const Kind *const k = findKind(kind);
    return k ? k->paramCount : -1;
}

bool RndDistr::IntegerParams(const String &kind) {
    const Kind *const k = findKind(kind);
    return k && k->integers;
}

std::unique_ptr<RndDistr> RndDistr::Make(const String &kind, const Array<double> &params) {
    const Kind *const k = findKind(kind);
    // An unknown kind or a wrong count is a caller's error, which ParamCount() lets callers rule
    // out beforehand; only unfit values are answered with null.
    Assert(k);
    Assert(params.count() == k->paramCount);
    for (int i = 0; i < params.count(); ++i) {
        if (k->integers && !(fitsInt32(params[i]) && params[i] == std::trunc(params[i])))
            return nullptr;
    }
    // A one-parameter array has no params[1], so it is read only for the kinds that need it.
    return k->make(params[0], k->paramCount > 1 ? params[1] : 0);
}

RndDistr::RndDistr(RndGen *aGen) : theGen(aGen) {
    if (!theGen) {
        theOwnGen = std::make_unique<RndGen>(-1);
        theGen = theOwnGen.get();
    }
}

RndDistr::~RndDistr() = default;

void RndDistr::rndGen(RndGen *aGen) {
    Assert(aGen);
    // A generator made by the constructor is kept, so theGen can be pointed back to it, as
    // trialWith() does.
    theGen = aGen;
}

double RndDistr::trialWith(RndGen &gen) {
    RndGen *const before = theGen;
    // Switching through the virtual rndGen(), not by setting theGen, lets an override see both the
    // change and the return.
    rndGen(&gen);
    const double v = trial();
    rndGen(before);
    return v;
}

std::ostream &RndDistr::print(std::ostream &os) const {
    return os << pdfName() << '(' << mean() << ')';
}

double RndDistr::unitTrial() {
    return theGen->unitTrial();
}

// Twelve uniform values sum to a mean of 6 with variance 1, so no further scaling is needed before
// dev. A sum of 7.5 with mean 100 and dev 10 gives 115. Results stay within 6 deviations of the
// mean, and each call uses up twelve draws.
double RndDistr::normalTrial(const double mean, const double dev) {
    double sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += unitTrial();
    return mean + dev * (sum - 6);
}
