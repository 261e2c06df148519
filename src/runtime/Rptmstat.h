// Response-time load control: raises or lowers the phase's load factor after each sample.
#ifndef TYXA_RUNTIME_RPTMSTAT_H
#define TYXA_RUNTIME_RPTMSTAT_H

#include "base/AggrStat.h"
#include "runtime/BcastRcver.h"
#include "runtime/RptmstatCfg.h"
#include "xstd/AlarmUser.h"
#include "xstd/Time.h"

class StatPhase;

// Only the client program enables sampling; elsewhere the control is
// configured and checked but never acts.
class Rptmstat : public AlarmUser, public BcastRcver {
public:
    static bool IsEnabled;

    Rptmstat();

    // a configuration that cannot control the load ends the program with -1
    void configure(const RptmstatCfg &cfg);

    void enable(StatPhase *aPhase);
    void disable(StatPhase *aPhase);

    void wakeUp(const Alarm &alarm) override;
    void noteXactEvent(BcastChannel *ch, const Xaction *x) override;

protected:
    void startSample();
    void decide();
    void changeLoad(double delta, const Time &rptm);

    Time theSampleDur;
    Time theRptmMin; // unset when negative
    Time theRptmMax; // unset when negative
    double theLoadDelta = -1;
    StatPhase *thePhase = nullptr;
    AggrStat theRptmAggr; // response times of the sample, milliseconds
};

#endif
