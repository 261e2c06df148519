// What the popularity model reads from its configuration record.
#ifndef TYXA_RUNTIME_POPMODELCFG_H
#define TYXA_RUNTIME_POPMODELCFG_H

#include "xstd/FileLoc.h"

#include <optional>

class PopDistr;

// The application fills it from a PopModel record; members the record does not give stay empty.
struct PopModelCfg {
    FileLoc loc;                        // of the record, the prefix of its configuration messages
    const PopDistr *popDistr = nullptr; // shared with the record, which keeps it for the run
    std::optional<double> hotSetFrac;
    std::optional<double> hotSetProb;
};

#endif
