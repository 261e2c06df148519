#include "xstd/ZipfDistr.h"

#include <cmath>
#include <ostream>

bool ZipfDistr::ValidParams(int32_t aN) {
    return aN >= 1;
}

ZipfDistr::ZipfDistr(RndGen *aGen, int32_t aN) : RndDistr(aGen), theN(aN) {}

double ZipfDistr::trial() {
    // n + 1 in double: it would overflow int32 for the largest n.
    return std::floor(std::pow(theN + 1.0, unitTrial()));
}

std::ostream &ZipfDistr::print(std::ostream &os) const {
    return os << pdfName() << '(' << theN << ')';
}
