/*
 * Keeps a run of integers as a low end, an exclusive high end and a cursor. Text shows the last
 * value rather than the exclusive end, so 1 and 251 print as 1-250.
 */
#include "wkx/WkxRangeAddrBlock.h"

#include "xstd/Assert.h"
#include "xstd/String.h"

#include <algorithm>
#include <ostream>

WkxRangeAddrBlock::WkxRangeAddrBlock(const int32_t aLo, const int32_t aHi)
    : theLo(aLo), theHi(aHi), theCur(aLo) {
    Assert(theLo < theHi);
}

bool WkxRangeAddrBlock::isA(const String &kind) const {
    return kind == "WkxRangeAddrBlock";
}

std::unique_ptr<WkxNetAddrBlock> WkxRangeAddrBlock::clone() const {
    return std::make_unique<WkxRangeAddrBlock>(*this);
}

std::ostream &WkxRangeAddrBlock::print(std::ostream &os) const {
    os << theLo;
    if (theHi != theLo + 1)
        os << '-' << theHi - 1;
    return os;
}

std::ostream &WkxRangeAddrBlock::printCurrent(std::ostream &os) const {
    return os << theCur;
}

// A gap between the runs is filled: 1-3 merged with 7-9 gives 1-9. The cursor is not moved.
void WkxRangeAddrBlock::merge(const WkxRangeAddrBlock &other) {
    theLo = std::min(theLo, other.theLo);
    theHi = std::max(theHi, other.theHi);
}
