/*
 * Reports the single value as both bounds, each closed, and prints it with its probability in
 * percent.
 */
#include "xstd/ValDistrBin.h"

#include <ostream>

DistrBinBound ValDistrBin::minBound() const {
    return DistrBinBound(theValue, DistrBinBound::bkClosed);
}

DistrBinBound ValDistrBin::supBound() const {
    return DistrBinBound(theValue, DistrBinBound::bkClosed);
}

std::ostream &ValDistrBin::print(std::ostream &os) const {
    return os << "\t " << theValue << "\t " << probability() * 100 << '\n';
}
