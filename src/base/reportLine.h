// The report line of every statistics record: prefix, label, a tab, a blank, the value.
#ifndef TYXA_BASE_REPORTLINE_H
#define TYXA_BASE_REPORTLINE_H

#include "xstd/String.h"

#include <ostream>

// An unset prefix prints nothing; values print in the stream's current format.
template <class Value>
std::ostream &reportLine(std::ostream &os, const String &prefix, const char *label,
                         const Value &value) {
    if (prefix)
        os << prefix;
    return os << label << "\t " << value << std::endl;
}

#endif
