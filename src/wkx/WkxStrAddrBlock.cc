/*
 * A one-value block keeps no position, so printing the whole and printing the current value give
 * the same text.
 */
#include "wkx/WkxStrAddrBlock.h"

#include "xstd/Assert.h"

#include <ostream>

bool WkxStrAddrBlock::isA(const String &kind) const {
    return kind == "WkxStrAddrBlock";
}

std::unique_ptr<WkxNetAddrBlock> WkxStrAddrBlock::clone() const {
    return std::make_unique<WkxStrAddrBlock>(theText);
}

void WkxStrAddrBlock::next() {
    // atLast() is always true, so iteration must end before reaching here.
    Assert(false);
}

std::ostream &WkxStrAddrBlock::print(std::ostream &os) const {
    return os << theText;
}

std::ostream &WkxStrAddrBlock::printCurrent(std::ostream &os) const {
    return os << theText;
}
