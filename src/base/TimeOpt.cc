/*
 * Keeps one time, parsed from text or set directly; two special words are handled before the unit
 * parser sees the text.
 */
#include "base/TimeOpt.h"

#include "xstd/TimeUnit.h"

#include <cstdint>
#include <ostream>

TimeOpt::TimeOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, const Time &aDefVal)
    : Opt(aGroup, aDef, aHelp), theValue(aDefVal) {}

bool TimeOpt::parse(const String &name, const String &value) {
    if (value == "none") {
        theValue = Time();
        return true;
    }
    if (value == "inf") {
        theValue = Time(INT32_MAX, 0);
        return true;
    }
    Time t;
    if (!value || !ParseTimeValue(value.cstr(), t))
        return BadValue("time value (e.g., '30msec') expected for the `", name, value);
    // Reached only after a successful parse into the local, so a refused text leaves the earlier
    // value.
    theValue = t;
    return true;
}

std::ostream &TimeOpt::report(std::ostream &os) const {
    return os << theValue;
}
