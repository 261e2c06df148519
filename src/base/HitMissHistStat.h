// Response-time and size histograms of hits and of misses.
#ifndef TYXA_BASE_HITMISSHISTSTAT_H
#define TYXA_BASE_HITMISSHISTSTAT_H

#include "base/TmSzHistStat.h"
#include "xstd/String.h"

#include <iosfwd>

class ILog;
class OLog;

// The same shape serves other two-way splits (status 200 and 304 replies).
class HitMissHistStat {
public:
    void reset();
    HitMissHistStat &merge(const HitMissHistStat &s);
    HitMissHistStat &operator+=(const HitMissHistStat &s) { return merge(s); }

    void store(OLog &log) const;
    void load(ILog &log);

    // the hits under prefix + hitName + ".", the misses under prefix + missName + "."
    std::ostream &report(std::ostream &os, const String &prefix, const String &hitName,
                         const String &missName) const;

    TmSzHistStat theHits;
    TmSzHistStat theMisses;
};

#endif
