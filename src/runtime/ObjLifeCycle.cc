/*
 * Computes an object's modification and expiry times from its seed and the clock, so nothing is
 * stored per object. After configure has taken the distributions, calcTimes draws the object's
 * traits, finds the cycle that holds the present moment and gets the ends of that cycle from
 * modTime. Both methods share theRng, so the order of their draws matters.
 */
#include "runtime/ObjLifeCycle.h"

#include "base/ObjTimes.h"
#include "runtime/Comment.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/RndDistr.h"
#include "xstd/RndPermut.h"
#include "xstd/saturated.h"

#include <algorithm>
#include <iostream>

namespace {

// a drawn time in whole seconds, truncated toward zero
int64_t DrawSecs(RndDistr &d, RndGen &gen) {
    return SaturatedInt32(ClampedInt64(d.trialWith(gen)));
}

Time SecsTime(const int64_t secs) {
    return Time(SaturatedInt32(secs), 0);
}

} // namespace

void ObjLifeCycle::configure(const LifeCycleCfg &cfg) {
    theBday = cfg.birthday();
    cfg.variance(theVariance);
    cfg.withLmt(theWithLmt);
    theLength = cfg.length();
    if (theLength && !theBday) {
        Comment(0) << cfg.loc() << "life cycle `length' requires a `birthday'" << endc;
        exitOnCfgError();
    }

    Array<RndDistr *> distrs;
    Array<LifeCycleCfg::Qualif> qualifs;
    if (!cfg.expires(distrs, theExpSel, qualifs))
        return;
    Assert(theExpSel);
    Assert(distrs.count() == qualifs.count());
    // The selector draws from theRng too, so seeding that one generator also fixes which expires
    // item an object gets.
    theExpSel->rndGen(&theRng);
    for (int i = 0; i < distrs.count(); ++i) {
        if (distrs[i] && qualifs[i] == LifeCycleCfg::qfNone) {
            std::cerr << cfg.loc() << "expire distribution (at position " << (i + 1)
                      << ") does not have a qualifier (e.g., `lmt' or `now')" << std::endl;
            exitOnFatalError();
        }
        // Empty items stay in the list as null, which keeps the selector's index in step with the
        // configured items.
        theExpires.append(distrs[i]);
        theQualifs.append(distrs[i] ? qualifs[i] : LifeCycleCfg::qfNone);
    }
}

void ObjLifeCycle::calcTimes(const int32_t seed, ObjTimes &times) {
    times.reset();
    if (!theLength)
        return;

    theRng.seed(seed);
    const Time now = TheClock.time();

    // the order of the draws is what every process agrees on
    const int expIdx = theExpSel ? static_cast<int>(theExpSel->trial()) : -1;
    times.showLmt(theRng.unitTrial() < theWithLmt);
    int64_t b = DrawSecs(*theBday, theRng);
    // a length under a second would divide by zero; the shortest cycle is one second
    const int64_t len = std::max<int64_t>(DrawSecs(*theLength, theRng), 1);
    RndDistr *const expDistr =
        0 <= expIdx && expIdx < theExpires.count() ? theExpires[expIdx] : nullptr;
    // Drawn before the first modTime call, which reseeds theRng and would change this value.
    const int64_t d = expDistr ? DrawSecs(*expDistr, theRng) : 0;

    // A birthday of zero or less counts from the start of the run: -3600 is an hour before
    // TheStartTime.
    if (b <= 0)
        b += TheStartTime.tv_sec;

    // Half a cycle is taken off because a variance of 1 can move a change that far. With b 1000,
    // len 100 and now 1270, c is 220 / 100 = 2; if change 3 falls early, at 1250, the loop steps
    // on to it.
    int64_t c = (now.tv_sec - len / 2 - b) / len;
    int64_t lmt = modTime(c, seed, b, len);
    int64_t nmt = modTime(c + 1, seed, b, len);
    while (nmt <= now.tv_sec) {
        lmt = nmt;
        ++c;
        nmt = modTime(c + 1, seed, b, len);
    }
    times.lmt(SecsTime(lmt));

    if (!expDistr)
        return;
    switch (theQualifs[expIdx]) {
    case LifeCycleCfg::qfNow:
        times.exp(Time(SaturatedInt32(now.tv_sec + d), now.tv_usec));
        break;
    case LifeCycleCfg::qfNmt:
        times.exp(SecsTime(nmt + d));
        break;
    default:
        times.exp(SecsTime(lmt + d));
        break;
    }
}

int64_t ObjLifeCycle::modTime(const int64_t c, const int32_t seed, const int64_t b,
                              const int64_t len) {
    if (c <= 0)
        return b;
    theRng.seed(GlbPermut().permute(SaturatedInt32(c), seed));
    const double r = theRng.unitTrial();
    // The shift is centred on the cycle's nominal start: with variance 0.5, len 100 and r 0.9 the
    // change comes 0.5 * (90 - 50) = 20 seconds late.
    return b + c * len + ClampedInt64(theVariance * (r * len - len / 2));
}
