#include "base/TimeHist.h"

#include "xstd/Assert.h"

#include <cstdint>

TimeHist::TimeHist() : theTmMax(Time::Msec(theValMax)) {
    if (!(theTmMax > Time(0, 0)))
        assertFailed(__FILE__, __LINE__, "theTmMax > 0");
}

void TimeHist::record(const Time &tm) {
    const Time t = tm > theTmMax ? theTmMax : tm;
    // 64 bits: very negative times go below the range, not around it
    const int64_t ms = static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_usec / 1000;
    Histogram::record(ms < INT32_MIN ? INT32_MIN : static_cast<int32_t>(ms));
}
