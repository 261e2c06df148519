#include "runtime/StatPhase.h"

#include "base/OLogTimeStamp.h"
#include "runtime/BcastChannel.h"
#include "runtime/Comment.h"
#include "runtime/CommonOpts.h"
#include "runtime/Connection.h"
#include "runtime/IcpMsg.h"
#include "runtime/IcpXaction.h"
#include "runtime/PhaseCfg.h"
#include "runtime/StatPhaseMgr.h"
#include "runtime/StatsSampleMgr.h"
#include "runtime/TyxaOLog.h"
#include "runtime/Xaction.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"

#include <iomanip>
#include <iostream>
#include <optional>
#include <ostream>

int32_t TheWssState = 0;

namespace {

// -1 tells a factor that the value was not given
double GivenOr(const std::optional<double> &value) {
    return value ? *value : -1;
}

bool GivenNegative(const std::optional<double> &value) {
    return value && *value < 0;
}

} // namespace

StatPhase::StatPhase() : theLoadFactor(this), theRecurFactor(this), theSpecReqFactor(this) {
    theChannels.append(TheInfoChannel);
}

StatPhase::~StatPhase() = default;

void StatPhase::configure(const PhaseCfg &cfg, const StatPhase *prev) {
    setName(cfg.name);
    theGoal.configure(cfg.goal);
    for (PhaseStatsRec &r : theRecs)
        r.theGoal = theGoal;
    if (cfg.logStats)
        theLogStats = *cfg.logStats;
    if (cfg.waitWssFreeze)
        theWaitWssFreeze = *cfg.waitWssFreeze;

    const struct {
        TransFactor StatPhase::*factor;
        const char *label;
        const std::optional<double> &beg;
        const std::optional<double> &end;
    } factors[] = {
        {&StatPhase::theLoadFactor, "load", cfg.loadFactorBeg, cfg.loadFactorEnd},
        {&StatPhase::theRecurFactor, "recurrence", cfg.recurFactorBeg, cfg.recurFactorEnd},
        {&StatPhase::theSpecReqFactor, "special_req", cfg.specialMsgFactorBeg,
         cfg.specialMsgFactorEnd},
    };
    for (const auto &f : factors) {
        (this->*f.factor)
            .configure(GivenOr(f.beg), GivenOr(f.end), prev ? &(prev->*f.factor) : nullptr);
        if ((f.beg || f.end) && !theGoal.isSet()) {
            std::cerr << "phase named `" << theName << "' has " << f.label
                      << " factors but has no positive goal" << std::endl;
            exitOnFatalError();
        }
    }
    // robots cannot launch at a negative rate
    if (GivenNegative(cfg.loadFactorBeg) || GivenNegative(cfg.loadFactorEnd)) {
        std::cerr << "phase named `" << theName << "' has a negative load factor" << std::endl;
        exitOnCfgError();
    }

    if (cfg.rptmstat) {
        theRptmstat = std::make_unique<Rptmstat>();
        theRptmstat->configure(*cfg.rptmstat);
    }

    for (StatsSampleCfg sample : cfg.statsSamples) {
        if (!sample.name)
            sample.name = theName;
        // Checked here because a sample without a start reaches the manager's own check only when
        // the phase starts, possibly well into the run.
        if (sample.capacity <= 0)
            StatsSampleMgr::Malformed(sample);
        // A negative start means that none was given. Such a sample waits in theSamples until
        // start() can compute its time; the others go to the manager at once.
        if (!sample.start.negative()) {
            TheStatsSampleMgr.add(sample);
            continue;
        }
        if (!theSamples.empty()) {
            std::cerr << "phase named `" << theName
                      << "' has more than one stats sample without a start" << std::endl;
            exitOnCfgError();
        }
        theSamples.push_back(sample);
        TheStatsSampleMgr.noteStaticSample();
    }
}

void StatPhase::start(StatPhaseMgr *aMgr, const StatPhase *prev) {
    Assert(!theMgr);
    theMgr = aMgr;
    if (prev) {
        // Connections and transactions that began in the previous phase may end in this one.
        // Without the copied levels, their end would lower a level that was never raised here.
        for (int cat = 0; cat < lgcEnd; ++cat)
            theRecs[cat].copyLevels(prev->theRecs[cat]);
    }
    // The fill event has already passed, so the lock it would have taken is taken here; otherwise
    // the freeze would unlock a phase that holds no lock.
    if (theWaitWssFreeze && TheWssState == 1)
        lock();
    if (theRptmstat)
        theRptmstat->enable(this);
    logName(lgStatPhaseBeg);
    startListen();
    theIntvlStart = TheClock.time();

    const bool timed = theGoal.theDuration > Time(0, 0);
    for (StatsSampleCfg sample : theSamples) {
        // A timed phase puts its sample in the middle. With a 10-minute goal and a phase start 30
        // minutes into the run, the sample starts at 30 + 5 = 35 minutes, relative to TheStartTime
        // because add() adds that back.
        const Time delay = timed ? theGoal.theDuration / 2 : Time(0, 0);
        sample.start = theIntvlStart + delay - TheStartTime;
        TheStatsSampleMgr.add(sample);
    }

    // A goal that is met from the outset ends the phase here, and later phases may have started by
    // the time this returns. theUsed then stays false, so reportAll() skips the phase.
    if (checkpoint())
        return;
    theUsed = true;
    if (timed)
        sleepFor(theGoal.theDuration);
}

void StatPhase::unlock() {
    if (!locked()) {
        Comment(0) << "internal error: attempt to unlock an unlocked phase (salvaged)" << endc;
        return;
    }
    // Goal checks made under a lock returned false, so the last unlock has to repeat them. With
    // two locks held, the first unlock only lowers the count to 1.
    if (--theLockCnt == 0)
        checkpoint();
}

void StatPhase::unlockSync() {
    // every peer message that shows the peers caught up asks again
    if (!theSyncLocked)
        return;
    theSyncLocked = false;
    unlock();
}

bool StatPhase::checkpoint() {
    // a closed phase ended already
    if (theClosed || locked() || !theGoal.reached(*this))
        return false;
    // ending at load factor 0, the robots send nothing that could bring the peers' positions
    const bool silent = theLoadFactor.end() == 0;
    if (!TheOpts->syncPhases.value() || theSyncReached || silent) {
        closeIntvl();
        printLine();
        Assert(theMgr);
        StatPhaseMgr *const mgr = theMgr;
        theMgr = nullptr;
        mgr->noteDone(this);
        return true;
    }
    Comment(5) << "fyi: local phase `" << theName << "' reached synchronization point" << endc;
    lock();
    theSyncReached = true;
    theSyncLocked = true;
    return false;
}

void StatPhase::wakeUp(const Alarm &alarm) {
    AlarmUser::wakeUp(alarm);
    if (locked())
        return;
    // The alarm was set for the full goal duration and is not repeated, so by now the goal must be
    // met or the synchronisation lock just taken.
    if (!checkpoint() && !locked())
        assertFailed(__FILE__, __LINE__, "locked() || checkpoint() || locked()");
}

void StatPhase::closeIntvl() {
    Assert(theIntvlStart >= Time(0, 0));
    // report() may come after the phase has ended, and a second pass would stretch the duration up
    // to the time of the report.
    if (theClosed)
        return;
    theClosed = true;
    if (theRptmstat)
        theRptmstat->disable(this);
    setDuration(theIntvlStart);
    stopListen();
    cancelAlarms();
    logName(lgStatPhaseEnd);
}

void StatPhase::report() {
    closeIntvl();
    if (theLogStats)
        storeRecs(TheOLog, lgStatPhaseRec);
}

void StatPhase::setName(const String &aName) {
    theName = aName ? aName : String("");
    for (PhaseStatsRec &r : theRecs)
        r.theName = theName;
}

const PhaseStatsRec &StatPhase::rec(const int cat) const {
    Assert(0 < cat && cat < lgcEnd);
    return theRecs[cat];
}

PhaseStatsRec &StatPhase::rec(const int cat) {
    Assert(0 < cat && cat < lgcEnd);
    return theRecs[cat];
}

void StatPhase::noteConnEvent(BcastChannel *ch, const Connection *c) {
    StatIntvl::noteConnEvent(ch, c);
    if (ch == TheConnCloseChannel && !c->bad())
        rec(c->logCat())
            .theConnClose.record(c->closeKind(), TheClock.time() - c->openTime(), c->useCnt());
    // This comes last since it may end the phase and start the next; anything recorded after it
    // would go to a closed interval.
    checkpoint();
}

void StatPhase::noteXactEvent(BcastChannel *ch, const Xaction *x) {
    StatIntvl::noteXactEvent(ch, x);
    if (ch == TheXactEndChannel)
        noteXactEnd(rec(x->logCat()), *x);
    checkpoint();
}

void StatPhase::noteIcpXactEvent(BcastChannel *ch, const IcpXaction *x) {
    StatIntvl::noteIcpXactEvent(ch, x);
    Assert(ch == TheIcpXactEndChannel);
    if (x->repOpcode() != IcpXaction::TheTimeoutOpcode) {
        HitMissHistStat &icp = rec(x->logCat()).theIcpHist;
        (x->repOpcode() == IcpMsg::opHit ? icp.theHits : icp.theMisses)
            .record(x->repTime(), x->repSize());
    }
    checkpoint();
}

// Not an override: the base noteXactEvent() has already run its own noteXactEnd() for the counts,
// and this one adds the histograms. Both test the branches in the same order, so that they
// classify a transaction alike.
void StatPhase::noteXactEnd(PhaseStatsRec &r, const Xaction &x) {
    const ObjId &oid = x.oid();
    const Time &tm = x.lifeTime();
    const int32_t size = x.repSize();
    if (oid.basic()) {
        (oid.hit() ? r.theBasicHist.theHits : r.theBasicHist.theMisses).record(tm, size);
        r.theContType.record(oid.type(), size);
    } else if (oid.repToRedir()) {
        r.theRepToRedirHist.record(tm, size);
    } else if (oid.rediredReq()) {
        r.theRediredReqHist.record(tm, size);
    } else if (oid.ims()) {
        // The split is by status, not by cache result: 200 goes to theHits, and any other status,
        // such as 304, to theMisses.
        HitMissHistStat &ims = r.theImsHist;
        (x.httpStatus() == 200 ? ims.theHits : ims.theMisses).record(tm, size);
    } else {
        r.theReloadHist.record(tm, size);
    }
}

void StatPhase::noteInfoEvent(BcastChannel *ch, const InfoEvent ev) {
    Assert(ch == TheInfoChannel);
    if (ev == ieWssFill) {
        if (theWaitWssFreeze)
            lock();
        TheWssState = 1;
    } else if (ev == ieWssFreeze) {
        // first: a phase that the unlock starts must not wait for the freeze again
        TheWssState = 2;
        if (theWaitWssFreeze)
            unlock();
    }
    checkpoint();
}

void StatPhase::printLine() const {
    std::ostream &os = Comment(1) << "p-" << theName << ' ' << std::setw(6)
                                  << TheOLogTimeStamp.theXactCount;
    if (TheConsoleCat > 0)
        theRecs[TheConsoleCat].linePrint(os);
    os << endc;
}

void StatPhase::logName(const int32_t tag) const {
    TheOLog.begEntry(tag);
    TheOLog.puts(theName);
    TheOLog.endEntry();
}

std::ostream &StatPhase::reportCfg(std::ostream &os) const {
    os << std::setw(10) << theName.cstr();
    for (const TransFactor *f : {&theLoadFactor, &theRecurFactor, &theSpecReqFactor})
        os << ' ' << std::setw(8) << f->beg() << ' ' << std::setw(8) << f->end();
    os << ' ' << std::setw(5) << theGoal << '\t';
    if (!theLogStats)
        os << " !log";
    if (theWaitWssFreeze)
        os << " wwss";
    return os << '\n';
}

Time StatPhase::elapsed() const {
    const Time now = TheClock.time();
    return now >= theIntvlStart ? now - theIntvlStart : Time(0, 0);
}

int64_t StatPhase::xactCount() const {
    int64_t count = 0;
    // Widened before the addition, so that two large 32-bit counts cannot overflow. Retries are
    // left out: 100 good and 5 failed transactions give 105, and errRatio() then gives 5/105,
    // about 0.048.
    for (const PhaseStatsRec &r : theRecs)
        count += static_cast<int64_t>(r.theOkXactCnt) + r.theErrXactCnt;
    return count;
}

int64_t StatPhase::errCount() const {
    int64_t count = 0;
    for (const PhaseStatsRec &r : theRecs)
        count += r.theErrXactCnt;
    return count;
}

double StatPhase::errRatio() const {
    const int64_t xacts = xactCount();
    return xacts ? static_cast<double>(errCount()) / xacts : -1;
}

BigSize StatPhase::fillSize() const {
    BigSize size(0);
    for (const PhaseStatsRec &r : theRecs)
        size += r.fillSize();
    return size;
}

int64_t StatPhase::fillCount() const {
    int64_t count = 0;
    for (const PhaseStatsRec &r : theRecs)
        count += r.fillCount();
    return count;
}
