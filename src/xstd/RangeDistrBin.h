// A table-distribution bin of a range [min, sup), drawn uniformly.
#ifndef TYXA_XSTD_RANGEDISTRBIN_H
#define TYXA_XSTD_RANGEDISTRBIN_H

#include "xstd/DistrBin.h"

class RndGen;

class RangeDistrBin : public DistrBin {
public:
    RangeDistrBin(double aMin, double aSup);

    DistrBinBound minBound() const override;
    DistrBinBound supBound() const override;
    // Draws from one generator shared by all range bins of the process, not the table's.
    double trial() override;
    std::ostream &print(std::ostream &os) const override;

private:
    static RndGen &TheGen();

    double theMin;
    double theSup;
};

#endif
