/*
 * Keeps a count and an interval as given, and derives from them on demand both the rate and its
 * inverse, the time between arrivals.
 */
#include "base/RateOpt.h"

#include "xstd/TimeUnit.h"
#include "xstd/gadgets.h"

#include <cmath>
#include <ostream>

RateOpt::RateOpt(OptGrp *aGroup, const String &aDef, const String &aHelp)
    : Opt(aGroup, aDef, aHelp) {}

bool RateOpt::parse(const String &name, const String &value) {
    const char *const slash = value ? value.chr('/') : nullptr;
    double count = 0;
    Time interval;
    if (!slash || !isNum(value(0, static_cast<int>(slash - value.cstr())).cstr(), count) ||
        !std::isfinite(count) || count < 0 || !ParseTimeValue(slash + 1, interval))
        return BadValue("rate value (e.g. `5/sec') expected for the `", name, value);
    // Both parts were read into locals first, so a refused value leaves the earlier pair
    // untouched.
    theCount = count;
    theInterval = interval;
    return true;
}

std::ostream &RateOpt::report(std::ostream &os) const {
    return os << rate() << "/sec";
}

double RateOpt::rate() const {
    return theInterval > Time(0, 0) ? theCount / theInterval.secd() : -1;
}

Time RateOpt::interArrival() const {
    // 5/sec gives 0.2 seconds; the test keeps a zero count from being a divisor.
    return theCount > 0 ? theInterval / theCount : Time();
}
