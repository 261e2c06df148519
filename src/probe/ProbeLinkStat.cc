/*
 * Counts one link's transfers, connections and errors, and keeps the times of its first and last
 * activity. Every note method ends in touch(), so the span covers errors as well as traffic, and
 * the rates divide byte sums by that span. Copies are joined with operator+=. The calls in store()
 * and load() must keep the same order.
 */
#include "probe/ProbeLinkStat.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "xstd/Clock.h"
#include "xstd/saturated.h"

#include <cstdint>

double ProbeLinkStat::Mbps(const Histogram &sizes, const Time &span) {
    if (!span.known() || span <= Time(0, 0))
        return -1;
    // 131072 bytes are 2^20 bits, so 262144 bytes over 2 seconds give 1.
    return sizes.stats().sum() / 131072.0 / span.secd();
}

void ProbeLinkStat::touch() {
    const Time &now = TheClock.time();
    if (!firstActivity.known())
        firstActivity = now;
    lastActivity = now;
}

void ProbeLinkStat::noteConn() {
    connCount = SaturatedSum(connCount, 1);
    touch();
}

void ProbeLinkStat::noteError() {
    errCount = SaturatedSum(errCount, 1);
    touch();
}

void ProbeLinkStat::noteRead(const int32_t size) {
    readSizes.record(size);
    touch();
}

void ProbeLinkStat::noteWrite(const int32_t size) {
    writeSizes.record(size);
    touch();
}

ProbeLinkStat &ProbeLinkStat::operator+=(const ProbeLinkStat &other) {
    readSizes += other.readSizes;
    writeSizes += other.writeSizes;
    connCount = SaturatedSum(connCount, other.connCount);
    errCount = SaturatedSum(errCount, other.errCount);
    // Unset times are kept out of the comparison. Activity from 5 to 20 joined with 3 to 12
    // becomes 3 to 20.
    if (other.firstActivity.known() &&
        (!firstActivity.known() || other.firstActivity < firstActivity))
        firstActivity = other.firstActivity;
    if (other.lastActivity.known() && (!lastActivity.known() || lastActivity < other.lastActivity))
        lastActivity = other.lastActivity;
    return *this;
}

Time ProbeLinkStat::span() const {
    // A single event gives a known span of zero, for which Mbps() returns -1.
    if (!firstActivity.known() || !lastActivity.known())
        return Time();
    return lastActivity - firstActivity;
}

void ProbeLinkStat::store(OLog &log) const {
    readSizes.store(log);
    writeSizes.store(log);
    log.putInt(connCount);
    log.putInt(errCount);
    log.putTime(firstActivity);
    log.putTime(lastActivity);
}

void ProbeLinkStat::load(ILog &log) {
    readSizes.load(log);
    writeSizes.load(log);
    connCount = log.getInt();
    errCount = log.getInt();
    firstActivity = log.getTime();
    lastActivity = log.getTime();
}
