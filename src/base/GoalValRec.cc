/*
 * Holds the error limit of a goal as a ratio, a count or both, and merges, logs and prints it. In
 * a merge, counts add up while the smaller ratio wins: 10 errors at 0.05 and 5 errors at 0.02 give
 * 15 errors at 0.02.
 */
#include "base/GoalValRec.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "base/reportLine.h"
#include "xstd/saturated.h"

#include <algorithm>
#include <ostream>

GoalValRec &GoalValRec::merge(const GoalValRec &g) {
    if (!countSet())
        theCount = g.theCount;
    else if (g.countSet())
        theCount = SaturatedSum(theCount, g.theCount);

    if (!ratioSet())
        theRatio = g.theRatio;
    else if (g.ratioSet())
        theRatio = std::min(theRatio, g.theRatio);
    return *this;
}

void GoalValRec::store(OLog &log) const {
    log.putDouble(theRatio);
    log.putInt(theCount);
}

void GoalValRec::load(ILog &log) {
    theRatio = log.getDouble();
    theCount = log.getInt();
}

std::ostream &GoalValRec::print(std::ostream &os) const {
    // Zero counts as set but is not printed here; a ratio of 0.05 shows as 5%.
    if (theRatio > 0)
        return os << 100 * theRatio << '%';
    if (theCount > 0)
        return os << theCount;
    return os << "<none>";
}

std::ostream &GoalValRec::report(std::ostream &os, const String &prefix) const {
    if (theRatio > 0)
        reportLine(os, prefix, "ratio:", 100 * theRatio);
    if (theCount > 0)
        reportLine(os, prefix, "count:", theCount);
    return os;
}
