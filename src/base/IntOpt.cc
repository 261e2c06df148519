/*
 * Turns option text into a 32-bit integer, trying the two special words before the number. A
 * refused text leaves the earlier value in force.
 */
#include "base/IntOpt.h"

#include "xstd/gadgets.h"

#include <climits>
#include <ostream>

IntOpt::IntOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, const int32_t aDefVal)
    : Opt(aGroup, aDef, aHelp), theValue(aDefVal) {}

bool IntOpt::parse(const String &name, const String &value) {
    if (value == "none") {
        theValue = -1;
        return true;
    }
    if (value == "max") {
        theValue = INT32_MAX;
        return true;
    }
    int v = 0;
    // end shows where the number stopped; for "12k" it points at the k, so the text is refused.
    const char *end = nullptr;
    // isInt refuses what does not fit, so nothing wraps
    if (!value || !isInt(value.cstr(), v, &end) || *end)
        return BadValue("integer value expected for the `", name, value);
    theValue = v;
    return true;
}

std::ostream &IntOpt::report(std::ostream &os) const {
    return os << theValue;
}
