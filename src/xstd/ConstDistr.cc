/*
 * Takes a finite value and returns it unchanged from every trial.
 */
#include "xstd/ConstDistr.h"

#include <cmath>

bool ConstDistr::ValidParams(double aValue) {
    return std::isfinite(aValue);
}

ConstDistr::ConstDistr(RndGen *aGen, double aValue) : RndDistr(aGen), theValue(aValue) {}
