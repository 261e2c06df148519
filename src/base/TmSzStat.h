// Aggregates of response times (milliseconds) and sizes (bytes) of replies.
#ifndef TYXA_BASE_TMSZSTAT_H
#define TYXA_BASE_TMSZSTAT_H

#include "base/AggrStat.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <cstdint>
#include <iosfwd>

class ILog;
class OLog;

class TmSzStat {
public:
    TmSzStat() { reset(); }

    void reset();
    // a negative (unknown) time or size is left out of its aggregate
    void record(const Time &tm, int32_t size);
    TmSzStat &merge(const TmSzStat &s);
    TmSzStat &operator+=(const TmSzStat &s) { return merge(s); }

    const AggrStat &rptm() const { return theRptm; }
    const AggrStat &size() const { return theSize; }
    // the number of replies: the count of the size aggregate
    int32_t count() const { return theSize.count(); }

    void store(OLog &log) const;
    void load(ILog &log);

    // the time aggregate under prefix + "rptm.", the size one under prefix + "size."
    std::ostream &report(std::ostream &os, const String &prefix) const;

    AggrStat theRptm;
    AggrStat theSize;
};

#endif
