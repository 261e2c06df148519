// A double as an int32 mantissa and an int32 binary exponent, the form doubles travel in.
#ifndef TYXA_XSTD_MANTEXP_H
#define TYXA_XSTD_MANTEXP_H

#include <cstdint>

class MantExp {
public:
    MantExp(double x = 0);
    MantExp(int32_t aMant, int32_t anExp) : theMant(aMant), theExp(anExp) {}

    int32_t mant() const { return theMant; }
    int32_t exp() const { return theExp; }

    // -1.0 for an exponent beyond +-1024
    double value() const;

private:
    int32_t theMant = 0;
    int32_t theExp = 0;
};

#endif
