// What one copy of the probe counted on one link: transfer sizes, connections, errors, activity.
#ifndef TYXA_PROBE_PROBELINKSTAT_H
#define TYXA_PROBE_PROBELINKSTAT_H

#include "base/Log2Hist.h"
#include "xstd/Time.h"

#include <cstdint>

class ILog;
class OLog;

class ProbeLinkStat {
public:
    // megabits of 2^20 bits per second of the recorded byte counts over span; -1
    // when the span is not positive
    static double Mbps(const Histogram &sizes, const Time &span);

public:
    void noteConn();
    void noteError();
    void noteRead(int32_t size);
    void noteWrite(int32_t size);

    // the earlier first and the later last activity of the two
    ProbeLinkStat &operator+=(const ProbeLinkStat &other);

    // last activity less first activity; unset while either is
    Time span() const;
    double inMbps() const { return Mbps(readSizes, span()); }
    double outMbps() const { return Mbps(writeSizes, span()); }

    void store(OLog &log) const;
    void load(ILog &log);

    Log2Hist readSizes;
    Log2Hist writeSizes;
    int32_t connCount = 0;
    int32_t errCount = 0;
    Time firstActivity; // unset until the first event
    Time lastActivity;

private:
    void touch();
};

#endif
