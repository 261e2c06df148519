// What a phase reads from its configuration record.
#ifndef TYXA_RUNTIME_PHASECFG_H
#define TYXA_RUNTIME_PHASECFG_H

#include "base/GoalRec.h"
#include "runtime/RptmstatCfg.h"
#include "runtime/StatsSampleCfg.h"
#include "xstd/String.h"

#include <optional>
#include <vector>

// The application fills it from a Phase record; what the record does not give stays empty.
struct PhaseCfg {
    String name;
    GoalRec goal;
    std::optional<RptmstatCfg> rptmstat; // only when the record asks for load control
    std::optional<double> loadFactorBeg;
    std::optional<double> loadFactorEnd;
    std::optional<double> recurFactorBeg;
    std::optional<double> recurFactorEnd;
    std::optional<double> specialMsgFactorBeg;
    std::optional<double> specialMsgFactorEnd;
    std::vector<StatsSampleCfg> statsSamples;
    std::optional<bool> logStats;
    std::optional<bool> waitWssFreeze;
};

#endif
