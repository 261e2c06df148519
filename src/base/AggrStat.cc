#include "base/AggrStat.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "base/reportLine.h"
#include "xstd/saturated.h"

#include <cmath>
#include <ostream>

void AggrStat::reset() {
    theCount = 0;
    theMax = theMin = -1;
    theSum = theSqSum = 0;
}

void AggrStat::record(const int32_t v) {
    // squared in double: an int32 square overflows
    const double dv = v;
    if (!theCount) {
        theCount = 1;
        theMax = theMin = v;
        theSum = dv;
        theSqSum = dv * dv;
        return;
    }
    if (v > theMax)
        theMax = v;
    else if (v < theMin)
        theMin = v;
    // at the count's limit the sums stop too, so that the mean stays that of the counted
    const int32_t count = SaturatedSum(theCount, 1);
    if (count == theCount)
        return;
    theCount = count;
    theSum += dv;
    theSqSum += dv * dv;
}

AggrStat &AggrStat::merge(const AggrStat &s) {
    if (!s.theCount)
        return *this;
    // Copying keeps this side's -1 extremes out of the comparisons below.
    if (!theCount)
        return *this = s;
    theCount = SaturatedSum(theCount, s.theCount);
    theSum += s.theSum;
    theSqSum += s.theSqSum;
    if (s.theMax > theMax)
        theMax = s.theMax;
    if (s.theMin < theMin)
        theMin = s.theMin;
    return *this;
}

double AggrStat::mean() const {
    return theCount ? theSum / theCount : -1;
}

double AggrStat::stdDev() const {
    if (theCount < 2)
        return -1;
    // The sum of squared deviations from the mean: 2, 4 and 6 give 56 - 144 / 3 = 8, then sqrt(8 /
    // 2) = 2. Rounding can leave it slightly negative, so that case yields 0.
    const double diff = theSqSum - theSum * theSum / theCount;
    return diff < 0 ? 0 : std::sqrt(diff / (theCount - 1));
}

double AggrStat::relDevp() const {
    if (theCount < 2)
        return -1;
    const double m = mean();
    return m == 0 ? -100 : 100 * stdDev() / m;
}

bool AggrStat::sane() const {
    return !theCount || (theCount > 0 && theMax >= theMin && theSqSum >= 0);
}

void AggrStat::store(OLog &log) const {
    log.putInt(theCount);
    if (theCount) {
        log.putInt(theMin);
        log.putInt(theMax);
        log.putDouble(theSum);
        log.putDouble(theSqSum);
    }
}

// what samples of int32 can give
static bool Possible(const AggrStat &s) {
    if (!s.theCount)
        return true;
    // the margin covers rounding in long sums; NaN fails every comparison
    const double maxSum = s.theCount * 2147483648.0 * (1 + 1e-9);
    return s.theCount > 0 && s.theMin <= s.theMax && std::fabs(s.theSum) <= maxSum &&
           0 <= s.theSqSum && s.theSqSum <= maxSum * 2147483648.0;
}

void AggrStat::load(ILog &log) {
    // an empty record keeps nothing of what this one held before
    reset();
    theCount = log.getInt();
    if (theCount) {
        theMin = log.getInt();
        theMax = log.getInt();
        theSum = log.getDouble();
        theSqSum = log.getDouble();
    }
    if (!Possible(*this)) {
        log.breakEntry();
        reset();
    }
}

std::ostream &AggrStat::report(std::ostream &os, const String &prefix) const {
    reportLine(os, prefix, "count:  ", theCount);
    reportLine(os, prefix, "mean:   ", mean());
    reportLine(os, prefix, "min:    ", theMin);
    reportLine(os, prefix, "max:    ", theMax);
    reportLine(os, prefix, "std_dev:", stdDev());
    reportLine(os, prefix, "rel_dev:", relDevp());
    return reportLine(os, prefix, "sum:    ", theSum);
}
