/*
 * Combines, logs and prints phase goals whose parts may each be unset. join() and merge() share
 * commonMerge() and differ only in how they treat two set durations: 60 s and 30 s join to 90 s
 * but merge to 60 s. An unset part takes the other goal's value, and set counts and sizes add up.
 */
#include "base/GoalRec.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "base/reportLine.h"
#include "xstd/saturated.h"

#include <ostream>

// sizes that are not negative: the sum stops at the largest size
static BigSize SaturatedSum(const BigSize &a, const BigSize &b) {
    const BigSize sum = a + b;
    // For sizes that are not negative, a sum below one of its operands can only come from
    // overflow.
    return sum < a ? BigSize(INT32_MAX, INT32_MAX) : sum;
}

GoalRec &GoalRec::join(const GoalRec &g) {
    // Durations are added before commonMerge() runs. The other way round, an unset duration would
    // first be filled from g and then have g added again, turning 30 s into 60 s.
    if (!durationSet())
        theDuration = g.theDuration;
    else if (g.durationSet())
        theDuration = SaturatedSum(theDuration, g.theDuration);
    commonMerge(g);
    return *this;
}

GoalRec &GoalRec::merge(const GoalRec &g) {
    commonMerge(g);
    return *this;
}

void GoalRec::commonMerge(const GoalRec &g) {
    if (!durationSet())
        theDuration = g.theDuration;

    // The unset mark must not enter a sum: 100 transactions plus an unset -1 would give 99.
    if (!xactCountSet())
        theXactCount = g.theXactCount;
    else if (g.xactCountSet())
        theXactCount = SaturatedSum(theXactCount, g.theXactCount);

    if (!fillSizeSet())
        theFillSize = g.theFillSize;
    else if (g.fillSizeSet())
        theFillSize = SaturatedSum(theFillSize, g.theFillSize);

    theErrors.merge(g.theErrors);
}

void GoalRec::store(OLog &log) const {
    log.putTime(theDuration);
    log.putInt(theXactCount);
    log.putInt(theFillSize.rest());
    log.putInt(theFillSize.cnt());
    theErrors.store(log);
}

void GoalRec::load(ILog &log) {
    theDuration = log.getTime();
    theXactCount = log.getInt();
    // Read into named locals because the order in which constructor arguments are evaluated is
    // unspecified, and store() wrote rest() before cnt().
    const int32_t rest = log.getInt();
    const int32_t cnt = log.getInt();
    theFillSize = BigSize(cnt, rest);
    theErrors.load(log);
}

std::ostream &GoalRec::print(std::ostream &os) const {
    bool first = true;
    // no separator before the first part, so that a field width applies to it
    const auto part = [&os, &first]() -> std::ostream & {
        if (!first)
            os << ':';
        first = false;
        return os;
    };
    if (durationSet())
        part() << theDuration;
    if (xactCountSet())
        part() << theXactCount;
    if (fillSizeSet())
        part() << theFillSize;
    if (theErrors.set())
        part() << theErrors;
    if (first)
        os << "<none>";
    return os;
}

std::ostream &GoalRec::report(std::ostream &os, const String &prefix) const {
    if (durationSet())
        reportLine(os, prefix, "duration:", theDuration.secd());
    if (xactCountSet())
        reportLine(os, prefix, "xactions:", theXactCount);
    if (fillSizeSet())
        reportLine(os, prefix, "fill.size:", theFillSize.byted());
    if (theErrors.set())
        theErrors.report(os, prefix + "errors.");
    return os;
}
