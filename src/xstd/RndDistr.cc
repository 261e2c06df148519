#include "xstd/RndDistr.h"

#include "xstd/Assert.h"
#include "xstd/Rnd.h"

#include <ostream>

RndDistr::RndDistr(RndGen *aGen) : theGen(aGen) {
    if (!theGen) {
        theOwnGen = std::make_unique<RndGen>(-1);
        theGen = theOwnGen.get();
    }
}

RndDistr::~RndDistr() = default;

void RndDistr::rndGen(RndGen *aGen) {
    Assert(aGen);
    theGen = aGen;
}

std::ostream &RndDistr::print(std::ostream &os) const {
    return os << pdfName() << '(' << mean() << ')';
}

double RndDistr::unitTrial() {
    // 2^-31 scales the generator's 1 .. 2^31-2 into (0, 1).
    return theGen->trial() * (1.0 / 2147483648.0);
}
