// Freezes the working set once the current phase has counted a given number of fills.
#ifndef TYXA_CLIENT_WSSFILLFREEZER_H
#define TYXA_CLIENT_WSSFILLFREEZER_H

#include "client/WssFreezer.h"
#include "runtime/BcastRcver.h"
#include "runtime/StatPhaseMgr.h"

#include <cstdint>

// Listens on xact_end from its start until it freezes. The count is the current
// phase's, so it starts again from zero when a new phase begins.
class WssFillFreezer : public WssFreezer, public BcastRcver {
public:
    explicit WssFillFreezer(int32_t cap, const StatPhaseMgr &phases = TheStatPhaseMgr);
    ~WssFillFreezer() override;

    void start() override;
    std::ostream &printGoal(std::ostream &os) const override;

    void noteXactEvent(BcastChannel *ch, const Xaction *x) override;

protected:
    const StatPhaseMgr &thePhases;
    int32_t theCap;
};

#endif
