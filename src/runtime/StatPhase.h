// A phase of the test: an interval with a goal, factors, locks and synchronisation with peers.
#ifndef TYXA_RUNTIME_STATPHASE_H
#define TYXA_RUNTIME_STATPHASE_H

#include "base/PhaseStatsRec.h"
#include "runtime/Goal.h"
#include "runtime/Rptmstat.h"
#include "runtime/StatIntvl.h"
#include "runtime/StatsSampleCfg.h"
#include "runtime/TransFactor.h"
#include "xstd/BigSize.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

struct PhaseCfg;
class StatPhaseMgr;

// Every event it counts ends with a goal check, so a phase may end, and the
// next one start, inside a broadcast.
class StatPhase : public StatIntvl {
public:
    StatPhase();
    ~StatPhase() override;

    // A change of factors without a goal, or a malformed sample, ends the program with -2;
    // a negative load factor, or more than one sample without a start, with -1.
    void configure(const PhaseCfg &cfg, const StatPhase *prev);
    void start(StatPhaseMgr *aMgr, const StatPhase *prev);

    void lock() { ++theLockCnt; }
    void unlock();
    bool locked() const { return theLockCnt > 0; }
    // lifts the lock of the synchronisation point, once
    void unlockSync();
    // the local goal is met and the peers have not caught up yet
    bool waitsForPeers() const { return theSyncLocked; }

    // True when the phase ended. A phase whose load factor ends at 0 ends without
    // waiting at its synchronisation point.
    bool checkpoint();

    // closes the interval; stores the records unless told not to
    void report();
    void logStats(bool on) { theLogStats = on; }
    void setName(const String &aName);

    void wakeUp(const Alarm &alarm) override;
    const PhaseStatsRec &rec(int cat) const override;
    PhaseStatsRec &rec(int cat) override;

    void noteConnEvent(BcastChannel *ch, const Connection *c) override;
    void noteXactEvent(BcastChannel *ch, const Xaction *x) override;
    void noteIcpXactEvent(BcastChannel *ch, const IcpXaction *x) override;
    void noteInfoEvent(BcastChannel *ch, InfoEvent ev) override;

    // the phase table row of the configuration report
    std::ostream &reportCfg(std::ostream &os) const;

    const String &name() const { return theName; }
    const Goal &goal() const { return theGoal; }
    const Time &startTime() const { return theIntvlStart; }
    bool used() const { return theUsed; }
    bool syncReached() const { return theSyncReached; }
    // since the start; zero when the clock is behind it
    Time elapsed() const;
    int64_t xactCount() const;
    int64_t errCount() const;
    // -1 before any transaction ended
    double errRatio() const;
    BigSize fillSize() const;
    int64_t fillCount() const;

    TransFactor &loadFactor() { return theLoadFactor; }
    TransFactor &recurFactor() { return theRecurFactor; }
    TransFactor &specReqFactor() { return theSpecReqFactor; }
    const TransFactor &loadFactor() const { return theLoadFactor; }
    const TransFactor &recurFactor() const { return theRecurFactor; }
    const TransFactor &specReqFactor() const { return theSpecReqFactor; }

protected:
    void closeIntvl();
    void noteXactEnd(PhaseStatsRec &r, const Xaction &x);
    // the console line at the end of the phase
    void printLine() const;
    void logName(int32_t tag) const;

    PhaseStatsRec theRecs[lgcEnd];
    std::vector<StatsSampleCfg> theSamples; // static: they start when the phase does
    StatPhaseMgr *theMgr = nullptr;
    String theName;
    Goal theGoal;
    std::unique_ptr<Rptmstat> theRptmstat;
    TransFactor theLoadFactor;
    TransFactor theRecurFactor;
    TransFactor theSpecReqFactor;
    int32_t theLockCnt = 0;
    bool theUsed = false;
    bool theLogStats = true;
    bool theWaitWssFreeze = false;
    bool theSyncReached = false;
    bool theSyncLocked = false; // the synchronisation point's lock is held
    bool theClosed = false;
};

// 0 until the working set is being filled (1), then frozen (2)
extern int32_t TheWssState;

#endif
