// A table-distribution bin of one value.
#ifndef TYXA_XSTD_VALDISTRBIN_H
#define TYXA_XSTD_VALDISTRBIN_H

#include "xstd/DistrBin.h"

// Holds one fixed number, so every trial returns it without drawing anything random, and its lower
// and upper bounds coincide.
class ValDistrBin : public DistrBin {
public:
    explicit ValDistrBin(double aValue) : theValue(aValue) {}

    DistrBinBound minBound() const override;
    DistrBinBound supBound() const override;
    double trial() override { return theValue; }
    std::ostream &print(std::ostream &os) const override;

private:
    double theValue;
};

#endif
