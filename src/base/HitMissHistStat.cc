/*
 * Keeps hits and misses in two separate records and passes each operation on to both, hits first.
 * load reads in the order in which store writes, so the two must change together.
 */
#include "base/HitMissHistStat.h"

void HitMissHistStat::reset() {
    theHits.reset();
    theMisses.reset();
}

HitMissHistStat &HitMissHistStat::merge(const HitMissHistStat &s) {
    theHits.merge(s.theHits);
    theMisses.merge(s.theMisses);
    return *this;
}

void HitMissHistStat::store(OLog &log) const {
    theHits.store(log);
    theMisses.store(log);
}

void HitMissHistStat::load(ILog &log) {
    theHits.load(log);
    theMisses.load(log);
}

std::ostream &HitMissHistStat::report(std::ostream &os, const String &prefix, const String &hitName,
                                      const String &missName) const {
    theHits.report(os, prefix + hitName + ".");
    return theMisses.report(os, prefix + missName + ".");
}
