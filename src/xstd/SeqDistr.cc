#include "xstd/SeqDistr.h"

#include <ostream>

// The counter wraps at the int32 ends instead of overflowing.
static int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

SeqDistr::SeqDistr(RndGen *aGen, int32_t aN)
    : RndDistr(aGen), theN(aN), theCounter(wrapAdd(aN, -1)) {}

double SeqDistr::trial() {
    theCounter = wrapAdd(theCounter, 1);
    return theCounter;
}

std::ostream &SeqDistr::print(std::ostream &os) const {
    return os << pdfName() << '(' << theN << ')';
}
