/*
 * Draws n scaled trials and records each as an int32 in an aggregate returned by value; with n
 * zero or negative it stays empty.
 */
#include "base/rndDistrStat.h"

#include "xstd/Assert.h"
#include "xstd/RndDistr.h"

#include <cmath>
#include <cstdint>

AggrStat rndDistrStat(RndDistr *d, const double factor, const int n) {
    Assert(d);
    AggrStat stats;
    for (int i = 0; i < n; ++i) {
        const double v = d->trial() * factor;
        // a NaN has no int32 to truncate to
        int32_t sample = 0;
        // Casting an out-of-range double is undefined, so the bounds come first. A NaN fails all
        // three tests and is recorded as 0.
        if (v >= INT32_MAX)
            sample = INT32_MAX;
        else if (v <= INT32_MIN)
            sample = INT32_MIN;
        else if (!std::isnan(v))
            sample = static_cast<int32_t>(v);
        stats.record(sample);
    }
    return stats;
}
