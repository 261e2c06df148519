// What response-time load control reads from its configuration record.
#ifndef TYXA_RUNTIME_RPTMSTATCFG_H
#define TYXA_RUNTIME_RPTMSTATCFG_H

#include "xstd/FileLoc.h"
#include "xstd/Time.h"

#include <optional>

// The application fills it from a configured Rptmstat record; times not given stay unset.
struct RptmstatCfg {
    FileLoc loc; // of the record, the prefix of its configuration messages
    Time sampleDur;
    std::optional<double> loadDelta;
    Time rptmMin;
    Time rptmMax;
};

#endif
