// Statistics of a query protocol (ICP): replies as hits and misses, and time-outs.
#ifndef TYXA_BASE_PROTOSTAT_H
#define TYXA_BASE_PROTOSTAT_H

#include "base/HitRatioStat.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <cstdint>
#include <iosfwd>

class ILog;
class OLog;

class ProtoStat {
public:
    ProtoStat() { reset(); }

    void reset();
    ProtoStat &merge(const ProtoStat &s);
    ProtoStat &operator+=(const ProtoStat &s) { return merge(s); }

    // per second: -1 for a duration that is not positive
    double reqRate(const Time &duration) const;
    double repRate(const Time &duration) const;

    void store(OLog &log) const;
    void load(ILog &log);

    std::ostream &report(std::ostream &os, const String &prefix, const Time &duration) const;

    HitRatioStat theHitRatio;
    int32_t theTimeouts; // queries that timed out
};

#endif
