// Response times and sizes of hits and of misses, and the hit ratios they give.
#ifndef TYXA_BASE_HITRATIOSTAT_H
#define TYXA_BASE_HITRATIOSTAT_H

#include "base/TmSzStat.h"
#include "xstd/String.h"

#include <iosfwd>

class ILog;
class OLog;

// The same shape serves other two-way splits (cachable and uncachable).
class HitRatioStat {
public:
    void reset();
    HitRatioStat &merge(const HitRatioStat &s);
    HitRatioStat &operator+=(const HitRatioStat &s) { return merge(s); }

    // hits merged with misses
    TmSzStat total() const;

    // by replies: -1 without any, 0 without hits
    double objRatio() const;
    double objPercent() const;
    // by bytes: -1 when no bytes were counted
    double byteRatio() const;
    double bytePercent() const;

    void store(OLog &log) const;
    void load(ILog &log);

    // the two ratio lines of the hits, then the hits and the misses
    std::ostream &report(std::ostream &os, const String &prefix, const String &hitName,
                         const String &missName) const;

    TmSzStat theHits;
    TmSzStat theMisses;
};

#endif
