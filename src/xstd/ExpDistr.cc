/*
 * Inverts the exponential distribution: a unit draw of 0.5 with mean 10 gives about 6.93.
 */
#include "xstd/ExpDistr.h"

#include <cmath>

bool ExpDistr::ValidParams(double aMean) {
    return std::isfinite(aMean);
}

ExpDistr::ExpDistr(RndGen *aGen, double aMean) : RndDistr(aGen), theMean(aMean) {}

double ExpDistr::trial() {
    return -std::log(unitTrial()) * theMean;
}
