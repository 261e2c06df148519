/*
 * Draws uniformly between two bounds by scaling a unit trial, and gives the matching mean and
 * deviation. Equal bounds are allowed and make every finite draw that one value.
 */
#include "xstd/UnifDistr.h"

#include "xstd/Assert.h"

#include <cmath>
#include <ostream>

bool UnifDistr::ValidParams(double aLo, double aHi) {
    // The finite checks matter because an infinite width would make trial() useless.
    return std::isfinite(aLo) && std::isfinite(aHi) && aHi >= aLo;
}

UnifDistr::UnifDistr(RndGen *aGen, double aLo, double aHi)
    : RndDistr(aGen), theLo(aLo), theHi(aHi) {
    Assert(theHi >= theLo);
}

double UnifDistr::trial() {
    return theLo + unitTrial() * (theHi - theLo);
}

double UnifDistr::mean() const {
    return (theLo + theHi) / 2;
}

double UnifDistr::stdDev() const {
    return (theHi - theLo) / std::sqrt(12.0);
}

std::ostream &UnifDistr::print(std::ostream &os) const {
    return os << pdfName() << '(' << theLo << ", " << theHi << ')';
}
