#include "client/AsyncClt.h"

#include "runtime/ErrorMgr.h"
#include "runtime/LogCat.h"
#include "runtime/StatPhaseMgr.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/Rnd.h"
#include "xstd/RndDistr.h"

namespace {

// process-wide, seeded with the default seed at its first draw
RndGen TheGapRng;

// how often a robot at load factor 0 looks at the factor again
const Time TheRecheckGap(1, 0);

} // namespace

Time AsyncClt::Gap(RndDistr &interArrival, const double lf, const bool lfChanges, RndGen &gen) {
    Assert(lf > 0);
    if (!lfChanges)
        return Time::Secd(interArrival.trial() / lf);
    return Time::Secd(gen.unitTrial() * 2 * interArrival.mean() / lf);
}

AsyncClt::AsyncClt(RndDistr *anInterArrival) {
    theThinkDistr = anInterArrival;
}

void AsyncClt::configure(const RobotCfg &cfg, const std::function<CltCfg *()> &shared,
                         const NetAddr &addr) {
    Assert(theThinkDistr);
    Client::configure(cfg, shared, addr);
}

void AsyncClt::scheduleLaunch(const Time &t) {
    Assert(!thePendAlarmCnt);
    Assert(theThinkDistr);
    double lf = 1.0;
    bool lfChanges = false;
    if (const StatPhase *phase = TheStatPhaseMgr.phase()) {
        lf = phase->loadFactor().current(t, theLaunchCount);
        lfChanges = phase->loadFactor().rate() != 0;
    }
    Assert(lf >= 0);
    if (lf == 0) {
        // a later phase, or response-time control, may raise the factor again
        isRechecking = true;
        sleepTill(t + TheRecheckGap);
        return;
    }
    sleepTill(t + Gap(*theThinkDistr, lf, lfChanges, TheGapRng));
}

void AsyncClt::dropXact(CltXact *x) {
    abandonXact(x);
    if (!thePendAlarmCnt && !theCcXactLvl)
        TheErrorMgr.reportError(SrcLoc(), Error::Last(), lgcCltSide);
}

void AsyncClt::wakeUp(const Alarm &) {
    const bool launches = !isRechecking;
    isRechecking = false;
    scheduleLaunch(TheClock.time());
    if (launches && !writeOffLaunch())
        launch(genOid());
}
