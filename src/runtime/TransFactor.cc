/*
 * Derives a rate of change from the phase's goal in configure and evaluates the factor from it in
 * current; scale adjusts the result of configure in place.
 */
#include "runtime/TransFactor.h"

#include "runtime/StatPhase.h"
#include "xstd/Assert.h"

#include <algorithm>
#include <cmath>

TransFactor::TransFactor(const StatPhase *aPhase) : thePhase(aPhase) {
    Assert(thePhase);
}

void TransFactor::configure(const double beg, const double end, const TransFactor *prev) {
    if (beg >= 0)
        theBeg = beg;
    else if (prev)
        theBeg = prev->theEnd;
    theEnd = end >= 0 ? end : theBeg;

    const Goal &goal = thePhase->goal();
    // the phase refuses a change without a goal
    if (theEnd != theBeg && !goal.isSet())
        return;
    if (goal.theDuration > Time(0, 0))
        theRate = (theEnd - theBeg) / goal.theDuration.secd();
    else if (goal.theXactCount > 0)
        theRate = (theEnd - theBeg) / goal.theXactCount;
    else
        theRate = 0;
}

double TransFactor::current(const Time &now, const int64_t count) const {
    double x = static_cast<double>(count);
    if (thePhase->goal().theDuration > Time(0, 0))
        x = std::max(0.0, (now - thePhase->startTime()).secd());
    const double y = x * theRate + theBeg;
    // The larger root of v * v - y * v - theRate = 0. From 1 to 3 over 10 seconds the rate is 0.2:
    // at 5 seconds y is 2 and v about 2.10; at 10 seconds v is about 3.07 and is clamped to 3.
    const double radicand = y * y + 4 * theRate;
    const double v = radicand >= 0 ? (y + std::sqrt(radicand)) / 2 : y / 2;
    return std::clamp(v, std::min(theBeg, theEnd), std::max(theBeg, theEnd));
}

void TransFactor::scale(const double delta) {
    // The end values stay, so a positive delta makes current reach theEnd sooner.
    if (theRate != 0) {
        theRate *= 1 + delta;
        return;
    }
    theBeg *= 1 + delta;
    theEnd = theBeg;
}
