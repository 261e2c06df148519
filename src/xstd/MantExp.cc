#include "xstd/MantExp.h"

#include <cmath>

static constexpr double MantScale = 2147483647.0;

MantExp::MantExp(const double x) {
    // NaN and infinities have no int mantissa; an out-of-range exponent reads back as -1.0
    if (!std::isfinite(x)) {
        theExp = 2000;
        return;
    }
    int e = 0;
    const double m = std::frexp(x, &e);
    theMant = static_cast<int32_t>(std::floor(m * MantScale));
    theExp = e;
}

double MantExp::value() const {
    if (theExp > 1024 || theExp < -1024)
        return -1.0;
    return std::ldexp(theMant * (1 / MantScale), theExp);
}
