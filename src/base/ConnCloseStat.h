// Connection lifetimes and uses by the way the connections were closed.
#ifndef TYXA_BASE_CONNCLOSESTAT_H
#define TYXA_BASE_CONNCLOSESTAT_H

#include "base/ConnCloseStatItem.h"
#include "base/LogStorable.h"
#include "xstd/Array.h"
#include "xstd/String.h"

#include <cstdint>
#include <iosfwd>

class Histogram;
class Log2Hist;
class Time;
class TimeHist;

// One item per close kind: busy, idle_local and idle_foreign.
class ConnCloseStat : public LogStorable {
public:
    ConnCloseStat();

    int32_t count() const { return theStats.count(); }

    void record(int32_t ck, const Time &ttl, int32_t uses);
    const Log2Hist &useHist(int32_t ck) const;
    const TimeHist &ttlHist(int32_t ck) const;
    // adds the histograms of every kind into hist
    void addUseHists(Histogram &hist) const;
    void addTtlHists(Histogram &hist) const;

    ConnCloseStat &merge(const ConnCloseStat &s);
    ConnCloseStat &operator+=(const ConnCloseStat &s) { return merge(s); }

    void store(OLog &log) const override;
    // more kinds than this record has break the entry
    void load(ILog &log) override;

    std::ostream &report(std::ostream &os, const String &prefix) const;

private:
    const ConnCloseStatItem &item(int32_t ck) const;

    Array<ConnCloseStatItem> theStats; // by close kind
};

#endif
