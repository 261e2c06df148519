// Log2 histogram of times in milliseconds, up to 2147483647 ms.
#ifndef TYXA_BASE_TIMEHIST_H
#define TYXA_BASE_TIMEHIST_H

#include "base/Log2Hist.h"
#include "xstd/Time.h"

class TimeHist : public Log2Hist {
public:
    TimeHist();

    // times above theTmMax count as theTmMax
    void record(const Time &tm);

    const Time &tmMax() const { return theTmMax; }

protected:
    Time theTmMax; // theValMax milliseconds
};

#endif
