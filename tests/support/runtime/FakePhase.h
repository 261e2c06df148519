// A phase source with a statistics record per log category, for tests that count
// without a phase manager.
#ifndef TYXA_TESTS_SUPPORT_RUNTIME_FAKEPHASE_H
#define TYXA_TESTS_SUPPORT_RUNTIME_FAKEPHASE_H

#include "base/PhaseStatsRec.h"
#include "runtime/LogCat.h"
#include "runtime/PhaseRecSource.h"

class FakePhase : public PhaseRecSource {
public:
    PhaseStatsRec *curPhaseRec(const int logCat) override { return &theRecs[logCat]; }

    PhaseStatsRec theRecs[lgcEnd];
};

#endif
