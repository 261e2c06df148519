#include "xstd/RangeDistrBin.h"

#include "xstd/Assert.h"
#include "xstd/Rnd.h"

#include <ostream>

RangeDistrBin::RangeDistrBin(double aMin, double aSup) : theMin(aMin), theSup(aSup) {
    Assert(aMin < aSup);
}

RndGen &RangeDistrBin::TheGen() {
    static RndGen gen;
    return gen;
}

DistrBinBound RangeDistrBin::minBound() const {
    return DistrBinBound(theMin, DistrBinBound::bkClosed);
}

DistrBinBound RangeDistrBin::supBound() const {
    return DistrBinBound(theSup, DistrBinBound::bkOpenAbove);
}

double RangeDistrBin::trial() {
    const double u = TheGen().unitTrial();
    // With min 10 and sup 20, a unit value of 0.25 gives 12.5.
    return theMin + u * (theSup - theMin);
}

std::ostream &RangeDistrBin::print(std::ostream &os) const {
    return os << "\t " << theMin << ':' << theSup << "\t " << probability() * 100 << '\n';
}
