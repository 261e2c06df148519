#include "xstd/FileLoc.h"

#include <ostream>

bool FileLoc::operator==(const FileLoc &loc) const {
    return theName.len() > 0 && theName == loc.theName && theLine == loc.theLine;
}

std::ostream &FileLoc::print(std::ostream &os) const {
    // an empty name is no location either
    if (theName.len() > 0)
        os << theName << ':' << theLine << ": ";
    return os;
}
