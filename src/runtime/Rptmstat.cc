/*
 * Steers the load by response time: transaction lifetimes are gathered for one sample, their mean
 * is held against the configured bounds, and the phase's load factor is scaled when it falls
 * outside. configure() has to come first, then enable() starts listening and sets the alarm; each
 * alarm decides and starts the next sample until disable() ends the cycle.
 */
#include "runtime/Rptmstat.h"

#include "runtime/BcastChannel.h"
#include "runtime/Comment.h"
#include "runtime/StatPhase.h"
#include "runtime/Xaction.h"
#include "xstd/Assert.h"
#include "xstd/saturated.h"

#include <cmath>
#include <ios>
#include <ostream>

bool Rptmstat::IsEnabled = false;

// ends the program after a configuration message at the record's position
[[noreturn]] static void CfgError(const RptmstatCfg &cfg, const char *message) {
    Comment(0) << cfg.loc << message << endc;
    exitOnCfgError();
}

Rptmstat::Rptmstat() {
    theChannels.append(TheXactEndChannel);
}

void Rptmstat::configure(const RptmstatCfg &cfg) {
    theSampleDur = cfg.sampleDur;
    theRptmMin = cfg.rptmMin;
    theRptmMax = cfg.rptmMax;
    // A delta that was not given becomes 0 and is refused by the next check.
    theLoadDelta = cfg.loadDelta.value_or(0);
    if (theLoadDelta == 0)
        CfgError(cfg, "must specify non-zero load delta for rptmstat");
    // a factor scaled by 1 - 1 or less would stop the load for good or turn negative
    if (std::fabs(theLoadDelta) >= 1)
        CfgError(cfg, "load delta for rptmstat must be between -1 and 1");
    if (theSampleDur.negative())
        CfgError(cfg, "must specify the sample duration for rptmstat");
    // a zero sample would ring at every step of the loop
    if (theSampleDur == Time(0, 0))
        CfgError(cfg, "sample duration for rptmstat must be positive");
    if (theRptmMin.negative() && theRptmMax.negative())
        CfgError(cfg, "must specify at least one rptm bound for rptmstat");
    // An unset minimum is negative and so cannot exceed a set maximum. Equal bounds are allowed.
    if (!theRptmMax.negative() && theRptmMax < theRptmMin)
        CfgError(cfg, "rptm_min must not exceed rptm_max");
}

void Rptmstat::enable(StatPhase *aPhase) {
    Assert(!thePhase && aPhase);
    // Remembered even when the control is off, so that disable() can check that it is paired with
    // the same phase.
    thePhase = aPhase;
    if (!IsEnabled)
        return;
    Comment(6) << "fyi: rptmstat is on;"
               << " rptm goal: [" << theRptmMin << ", " << theRptmMax << "] "
               << " sample_dur: " << theSampleDur << " load factor: " << theLoadDelta * 100 << '%'
               << endc;
    startListen();
    startSample();
}

void Rptmstat::disable(StatPhase *aPhase) {
    Assert(thePhase && aPhase == thePhase);
    if (IsEnabled) {
        stopListen();
        Comment(6) << "fyi: rptmstat is off" << endc;
    }
    thePhase = nullptr;
    // An alarm left pending would reach decide(), which asserts that there is a phase.
    cancelAlarms();
}

void Rptmstat::startSample() {
    theRptmAggr.reset();
    sleepFor(theSampleDur);
}

void Rptmstat::wakeUp(const Alarm &alarm) {
    AlarmUser::wakeUp(alarm);
    // The decision must come before the new sample, which clears the measurements it reads.
    decide();
    startSample();
}

void Rptmstat::noteXactEvent(BcastChannel *, const Xaction *x) {
    theRptmAggr.record(SaturatedInt32(x->lifeTime().msec()));
}

void Rptmstat::decide() {
    Assert(IsEnabled && thePhase);
    const double mean = theRptmAggr.mean();
    // A sample in which no transaction ended says nothing about the load, so the factor stays and
    // the next sample follows.
    if (!theRptmAggr.count() || mean < 0) {
        Comment(7) << "fyi: rptmstat: got no usable measurements" << endc;
        return;
    }
    // The mean loses its fraction before the comparison: with a minimum of 200 ms, 199.8 counts as
    // 199 and changes the load.
    const Time rptm = Time::Msec(SaturatedInt32(static_cast<int64_t>(mean)));
    // The bounds themselves count as good. With bounds of 200 and 400 ms and a delta of 0.1, a
    // mean of 150 passes +0.1 and one of 450 passes -0.1. A negative delta turns both directions
    // round.
    if (!theRptmMin.negative() && rptm < theRptmMin)
        changeLoad(+theLoadDelta, rptm);
    else if (!theRptmMax.negative() && rptm > theRptmMax)
        changeLoad(-theLoadDelta, rptm);
    else
        Comment(8) << "fyi: rptmstat: " << rptm << " rptm requires no load adjustment" << endc;
}

void Rptmstat::changeLoad(const double delta, const Time &rptm) {
    thePhase->loadFactor().scale(delta);
    // showpos stays set on a stream until it is cleared, so it is switched off again to keep later
    // numbers free of a plus sign.
    Comment(7) << "fyi: rptmstat: " << rptm << " rptm changes load by " << std::showpos
               << delta * 100 << std::noshowpos << '%' << endc;
}
