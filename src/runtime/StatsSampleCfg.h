// One statistics sample: from when, and how many transactions to store in the sample log.
#ifndef TYXA_RUNTIME_STATSSAMPLECFG_H
#define TYXA_RUNTIME_STATSSAMPLECFG_H

#include "xstd/String.h"
#include "xstd/Time.h"

#include <cstdint>

// The application fills it from a StatsSample record; what the record does not
// give stays unset (a start of -1, -1 and a capacity of -1).
struct StatsSampleCfg {
    String name;           // unset when anonymous
    Time start;            // since the process started
    int32_t capacity = -1; // transactions
};

#endif
