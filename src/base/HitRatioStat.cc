/*
 * Splits reply counts and byte sums into hits and misses and derives the hit ratios from them when
 * asked, so no ratio is stored or merged. Merging adds up the two sides separately, which keeps
 * the ratios of a merged record weighted by its samples.
 */
#include "base/HitRatioStat.h"

#include "base/reportLine.h"
#include "xstd/gadgets.h"

#include <ostream>

void HitRatioStat::reset() {
    theHits.reset();
    theMisses.reset();
}

HitRatioStat &HitRatioStat::merge(const HitRatioStat &s) {
    theHits.merge(s.theHits);
    theMisses.merge(s.theMisses);
    return *this;
}

TmSzStat HitRatioStat::total() const {
    TmSzStat t = theHits;
    t.merge(theMisses);
    return t;
}

// The sum is formed in double, so two large counts cannot overflow an integer; 3 hits and 1 miss
// give 3 / 4 = 0.75.
double HitRatioStat::objRatio() const {
    const double all = static_cast<double>(theHits.count()) + theMisses.count();
    if (all == 0)
        return -1;
    return theHits.count() ? theHits.count() / all : 0;
}

double HitRatioStat::objPercent() const {
    return Percent(theHits.count(), static_cast<double>(theHits.count()) + theMisses.count());
}

double HitRatioStat::byteRatio() const {
    const double all = total().size().sum();
    // Tests the byte sum, not the count, so replies that carried no bytes give -1 here although
    // objRatio has a value.
    return all == 0 ? -1 : theHits.size().sum() / all;
}

double HitRatioStat::bytePercent() const {
    return Percent(theHits.size().sum(), total().size().sum());
}

void HitRatioStat::store(OLog &log) const {
    theHits.store(log);
    theMisses.store(log);
}

void HitRatioStat::load(ILog &log) {
    theHits.load(log);
    theMisses.load(log);
}

std::ostream &HitRatioStat::report(std::ostream &os, const String &prefix, const String &hitName,
                                   const String &missName) const {
    const String hitPrefix = prefix + hitName;
    reportLine(os, hitPrefix, ".ratio.obj: ", objPercent());
    reportLine(os, hitPrefix, ".ratio.byte:", bytePercent());
    theHits.report(os, hitPrefix + ".");
    return theMisses.report(os, prefix + missName + ".");
}
