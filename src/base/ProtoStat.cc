/*
 * Counts query replies and time-outs and turns them into rates, report lines and log entries.
 * Time-outs are kept apart from the hit ratio, so requests are replies plus time-outs, while
 * replies are the hit ratio's total alone. Since store and load share no field names, both must go
 * through the fields in the same order.
 */
#include "base/ProtoStat.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "base/reportLine.h"
#include "xstd/saturated.h"

#include <ostream>

void ProtoStat::reset() {
    theHitRatio.reset();
    theTimeouts = 0;
}

ProtoStat &ProtoStat::merge(const ProtoStat &s) {
    theHitRatio.merge(s.theHitRatio);
    theTimeouts = SaturatedSum(theTimeouts, s.theTimeouts);
    return *this;
}

double ProtoStat::reqRate(const Time &duration) const {
    if (!(duration > Time(0, 0)))
        return -1;
    // The sum is made in double, as two large 32-bit counts could overflow an integer. 6 replies
    // and 4 time-outs over 5 seconds give 2 requests per second.
    const double cnt = static_cast<double>(theHitRatio.total().count()) + theTimeouts;
    return cnt == 0 ? 0 : cnt / duration.secd();
}

double ProtoStat::repRate(const Time &duration) const {
    if (!(duration > Time(0, 0)))
        return -1;
    const int32_t cnt = theHitRatio.total().count();
    return cnt == 0 ? 0 : cnt / duration.secd();
}

void ProtoStat::store(OLog &log) const {
    theHitRatio.store(log);
    log.putInt(theTimeouts);
}

void ProtoStat::load(ILog &log) {
    theHitRatio.load(log);
    theTimeouts = log.getInt();
}

std::ostream &ProtoStat::report(std::ostream &os, const String &prefix,
                                const Time &duration) const {
    reportLine(os, prefix, "req.rate:", reqRate(duration));
    reportLine(os, prefix, "rep.rate:", repRate(duration));
    reportLine(os, prefix, "timeout.count:", theTimeouts);
    theHitRatio.total().report(os, prefix + "rep.");
    return theHitRatio.report(os, prefix, "hit", "miss");
}
