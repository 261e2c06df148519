// Histogram with 512 bins of width 1, then 256 bins per power of two.
#ifndef TYXA_BASE_LOG2HIST_H
#define TYXA_BASE_LOG2HIST_H

#include "base/Histogram.h"

#include <cstdint>

class Log2Hist : public Histogram {
public:
    static int32_t ValIdx(int32_t v);
    static int32_t IdxVal(int32_t i);

public:
    // the values 0 to 2147483647: 6145 slots
    Log2Hist();
    // the values aMin to aMax
    Log2Hist(int32_t aMin, int32_t aMax);

    const char *kind() const override { return "log2"; }
    int32_t valIdx(int32_t v) const override { return ValIdx(v); }
    int32_t idxVal(int32_t i) const override { return IdxVal(i); }
};

#endif
