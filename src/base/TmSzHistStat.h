// Histograms of response times and sizes, side by side.
#ifndef TYXA_BASE_TMSZHISTSTAT_H
#define TYXA_BASE_TMSZHISTSTAT_H

#include "base/Log2Hist.h"
#include "base/TimeHist.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <cstdint>
#include <iosfwd>

class ILog;
class OLog;

class TmSzHistStat {
public:
    void reset();
    // a negative time or size is left out of its histogram
    void record(const Time &tm, int32_t size);
    TmSzHistStat &merge(const TmSzHistStat &s);
    TmSzHistStat &operator+=(const TmSzHistStat &s) { return merge(s); }

    const TimeHist &rptm() const { return theRptm; }
    const Log2Hist &size() const { return theSize; }

    void store(OLog &log) const;
    void load(ILog &log);

    // the time histogram under prefix + "rptm.", the size one under prefix + "size."
    std::ostream &report(std::ostream &os, const String &prefix) const;

    TimeHist theRptm;
    Log2Hist theSize;
};

#endif
