// Runs the configured phases in order, then a "cold" phase that never ends by itself.
#ifndef TYXA_RUNTIME_STATPHASEMGR_H
#define TYXA_RUNTIME_STATPHASEMGR_H

#include "runtime/PhaseRecSource.h"
#include "runtime/StatPhase.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

// Answers CurPhaseRec once it has started.
class StatPhaseMgr : public PhaseRecSource {
public:
    StatPhaseMgr();
    ~StatPhaseMgr() override;

    void add(std::unique_ptr<StatPhase> ph);
    void start();
    // the current phase ended
    void noteDone(StatPhase *ph);

    // the position that X-Phase-Sync-Pos advertises: the phase index, one more
    // once the phase waits at its synchronisation point; the number of phases in the
    // cold phase
    int32_t phaseSyncPos() const;
    // the current phase waits for its peers to reach its synchronisation point
    bool waitsForPeers() const;

    // closes and stores every phase that ran beyond its start
    void reportAll();
    // the phase table of the configuration report
    std::ostream &reportCfgHeader(std::ostream &os) const;

    // null before start
    StatPhase *phase() const { return thePhase; }
    int32_t phaseCount() const { return static_cast<int32_t>(thePhases.size()); }

    PhaseStatsRec *curPhaseRec(int logCat) override;

protected:
    void nextPhase();

    std::vector<std::unique_ptr<StatPhase>> thePhases;
    std::unique_ptr<StatPhase> theColdPhase; // after the configured ones
    StatPhase *thePhase = nullptr;
    int32_t thePhaseIdx = -1;
};

// Every source file that includes this header holds a use of the manager.
extern GlobalLife &TheStatPhaseMgrLife;
static GlobalUse TheStatPhaseMgrUse(TheStatPhaseMgrLife);

extern StatPhaseMgr &TheStatPhaseMgr;

#endif
