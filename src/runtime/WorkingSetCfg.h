// The run's working-set limits, without depending on the language.
#ifndef TYXA_RUNTIME_WORKINGSETCFG_H
#define TYXA_RUNTIME_WORKINGSETCFG_H

#include "xstd/Time.h"

#include <cstdint>

// The application fills it from the configuration's working_set_length() and
// working_set_cap() calls.
struct WorkingSetCfg {
    Time length;      // unset when not called
    int32_t cap = -1; // -1 when not called
};

#endif
