/*
 * Turns text such as a number with a unit into a Time, using UnitNumber to split it and a fixed
 * table to find the unit. The output is written only on success.
 */
#include "xstd/TimeUnit.h"

#include "xstd/Time.h"
#include "xstd/UnitNumber.h"
#include "xstd/gadgets.h"

#include <cstring>

static const TimeUnit TheTimeUnits[] = {
    {"msec", 0},    {"ms", 0},    {"sec", 1},     {"s", 1},           {"min", 60},
    {"hour", 3600}, {"hr", 3600}, {"day", 86400}, {"year", 31536000},
};

const TimeUnit *TimeUnit::Find(const char *name) {
    for (const TimeUnit &u : TheTimeUnits) {
        if (std::strcmp(u.name, name) == 0)
            return &u;
    }
    return nullptr;
}

bool ParseTimeValue(const char *text, Time &t) {
    if (!text)
        return false;
    const UnitNumber num(text);
    if (!num.isDouble() && num.integer() == 0 && !*num.unit()) {
        t = Time(0, 0);
        return true;
    }

    const TimeUnit *const u = TimeUnit::Find(num.unit());
    if (!u)
        return false;

    if (num.isDouble()) {
        // Milliseconds have 0 in the table and are scaled apart; "1.5min" gives 1.5 * 60 = 90
        // seconds.
        const double secs = u->secs ? num.value() * u->secs : num.value() * 0.001;
        // beyond the int32 seconds Time::Secd would abort
        if (!fitsInt32(secs))
            return false;
        t = Time::Secd(secs);
        return true;
    }

    if (!u->secs) {
        t = Time::Msec(num.integer());
        return true;
    }
    // The 64-bit product keeps the range check meaningful: "100year" is 3153600000 seconds, which
    // is refused.
    const int64_t secs = static_cast<int64_t>(num.integer()) * u->secs;
    if (!fitsInt32(secs))
        return false;
    t = Time(static_cast<int32_t>(secs), 0);
    return true;
}
