// Count, extremes, sum and square sum of a stream of integer samples.
#ifndef TYXA_BASE_AGGRSTAT_H
#define TYXA_BASE_AGGRSTAT_H

#include "xstd/String.h"

#include <cstdint>
#include <iosfwd>

class ILog;
class OLog;

class AggrStat {
public:
    AggrStat() { reset(); }

    void reset();
    void record(int32_t v);
    AggrStat &merge(const AggrStat &s);
    AggrStat &operator+=(const AggrStat &s) { return merge(s); }

    int32_t count() const { return theCount; }
    int32_t min() const { return theMin; }
    int32_t max() const { return theMax; }
    double sum() const { return theSum; }
    double sqSum() const { return theSqSum; }

    // -1 when empty
    double mean() const;
    // -1 below two samples
    double stdDev() const;
    // the standard deviation in percent of the mean; -1 below two samples
    double relDevp() const;

    bool sane() const;

    // the extremes and sums follow only when the count is not 0; a loaded
    // record that samples cannot give breaks the entry and loads as empty
    void store(OLog &log) const;
    void load(ILog &log);

    // seven lines: count, mean, min, max, std_dev, rel_dev, sum
    std::ostream &report(std::ostream &os, const String &prefix) const;

    int32_t theCount;
    int32_t theMax; // -1 when empty
    int32_t theMin; // -1 when empty
    double theSum;
    double theSqSum;
};

#endif
