#include "xstd/FileLoc.h"

#include <ostream>

bool FileLoc::operator==(const FileLoc &loc) const {
    return theName && theName == loc.theName && theLine == loc.theLine;
}

std::ostream &FileLoc::print(std::ostream &os) const {
    if (theName)
        os << theName << ':' << theLine << ": ";
    return os;
}
