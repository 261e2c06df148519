#include "base/TimeOpt.h"

#include "xstd/gadgets.h"

#include <cmath>
#include <cstdint>
#include <cstring>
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
    theValue = t;
    return true;
}

std::ostream &TimeOpt::report(std::ostream &os) const {
    return os << theValue;
}

namespace {

struct TimeUnit {
    const char *name;
    int32_t secs; // 0 for milliseconds
};

const TimeUnit TheTimeUnits[] = {
    {"msec", 0},    {"ms", 0},    {"sec", 1},     {"s", 1},           {"min", 60},
    {"hour", 3600}, {"hr", 3600}, {"day", 86400}, {"year", 31536000},
};

const TimeUnit *findTimeUnit(const char *name) {
    for (const TimeUnit &u : TheTimeUnits) {
        if (std::strcmp(u.name, name) == 0)
            return &u;
    }
    return nullptr;
}

bool fitsInt32(const int64_t v) {
    return INT32_MIN <= v && v <= INT32_MAX;
}

} // namespace

bool ParseTimeValue(const char *text, Time &t) {
    if (!text)
        return false;
    double d = 0;
    int n = 1;
    const char *unit = text;
    const bool isDouble = isDbl(text, d, &unit);
    if (!isDouble && !isInt(text, n, &unit)) {
        n = 1;
        unit = text;
    }

    if (!isDouble && n == 0 && !*unit) {
        t = Time(0, 0);
        return true;
    }

    const TimeUnit *const u = findTimeUnit(unit);
    if (!u)
        return false;

    if (isDouble) {
        const double secs = u->secs ? d * u->secs : d * 0.001;
        // beyond the int32 seconds Time::Secd would abort
        if (!(secs >= INT32_MIN && secs <= INT32_MAX))
            return false;
        t = Time::Secd(secs);
        return true;
    }

    if (!u->secs) {
        t = Time::Msec(n);
        return true;
    }
    const int64_t secs = static_cast<int64_t>(n) * u->secs;
    if (!fitsInt32(secs))
        return false;
    t = Time(static_cast<int32_t>(secs), 0);
    return true;
}
