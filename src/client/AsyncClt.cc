#include "client/AsyncClt.h"

#include "runtime/ErrorMgr.h"
#include "runtime/LogCat.h"
#include "runtime/StatPhaseMgr.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/Rnd.h"
#include "xstd/RndDistr.h"

#include <algorithm>

namespace {

// process-wide, seeded with the default seed at its first draw
RndGen TheGapRng;

// how often a robot at load factor 0 looks at the factor again
const Time TheRecheckGap(1, 0);

// how far a robot's launches may fall behind their plan and still catch up
const Time TheCatchUpLimit(1, 0);

} // namespace

Time AsyncClt::Gap(RndDistr &interArrival, const double lf, const bool lfChanges, RndGen &gen) {
    Assert(lf > 0);
    if (!lfChanges)
        return Time::Secd(interArrival.trial() / lf);
    // With a mean of 1 s, a load factor of 2 and a trial of 0.5, the gap is 0.5 * 2 * 1 / 2 = 0.5
    // s.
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
    // a later phase, or response-time control, may raise a factor of 0 again
    isRechecking = lf == 0;
    thePlannedLaunch =
        t + (isRechecking ? TheRecheckGap : Gap(*theThinkDistr, lf, lfChanges, TheGapRng));
    // a launch planned in the past rings at the next loop step, in order with the others
    sleepTill(std::max(thePlannedLaunch, TheClock.time()));
}

void AsyncClt::dropXact(CltXact *x) {
    abandonXact(x);
    // Reports the error when neither an alarm nor a running transaction is left to carry the robot
    // on.
    if (!thePendAlarmCnt && !theCcXactLvl)
        TheErrorMgr.reportError(SrcLoc(), Error::Last(), lgcCltSide);
}

void AsyncClt::wakeUp(const Alarm &) {
    const bool launches = !isRechecking;
    // gaps run from the planned launch, so that waking late does not lower the rate;
    // after a longer stall, or a look at the factor, they run from now
    const Time now = TheClock.time();
    const bool onPlan = launches && thePlannedLaunch >= now - TheCatchUpLimit;
    scheduleLaunch(onPlan ? thePlannedLaunch : now);
    if (launches && !writeOffLaunch())
        launch(genOid());
}
