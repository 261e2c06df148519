/*
 * Hands the stored mean and deviation to the inherited normalTrial for each draw; the constructor
 * stores them as given, so ValidParams is where NaN and infinities are refused.
 */
#include "xstd/NormDistr.h"

#include <cmath>
#include <ostream>

bool NormDistr::ValidParams(double aMean, double aDev) {
    return std::isfinite(aMean) && std::isfinite(aDev);
}

NormDistr::NormDistr(RndGen *aGen, double aMean, double aDev)
    : RndDistr(aGen), theMean(aMean), theDev(aDev) {}

double NormDistr::trial() {
    return normalTrial(theMean, theDev);
}

std::ostream &NormDistr::print(std::ostream &os) const {
    return os << pdfName() << '(' << theMean << ", " << theDev << ')';
}
