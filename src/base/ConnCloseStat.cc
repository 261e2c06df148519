/*
 * Keeps one item per close kind in an array indexed by the kind, and spreads recording, merging,
 * storing and reporting over the items. Callers pass the kind as an index, which is asserted to be
 * in range. A stored record is the item count followed by the items in kind order.
 */
#include "base/ConnCloseStat.h"

#include "base/Histogram.h"
#include "base/ILog.h"
#include "base/OLog.h"
#include "base/reportLine.h"
#include "xstd/Assert.h"

#include <ostream>

// a stored item is its kind and two histograms
static constexpr int32_t TheMinItemSize = 4 + 2 * Histogram::TheMinStoreSize;
// busy, idle_local and idle_foreign
static constexpr int32_t TheKindCount = 3;

ConnCloseStat::ConnCloseStat() : theStats(TheKindCount) {
    // Appending in kind order makes theStats[ck] the item of kind ck. Both merging, which pairs
    // items by index, and loading, which checks the stored kind, depend on this match.
    for (int32_t ck = 0; ck < TheKindCount; ++ck)
        theStats.append(ConnCloseStatItem(ck));
}

const ConnCloseStatItem &ConnCloseStat::item(const int32_t ck) const {
    Assert(0 <= ck && ck < theStats.count());
    return theStats[ck];
}

void ConnCloseStat::record(const int32_t ck, const Time &ttl, const int32_t uses) {
    Assert(0 <= ck && ck < theStats.count());
    theStats[ck].record(ttl, uses);
}

const Log2Hist &ConnCloseStat::useHist(const int32_t ck) const {
    return item(ck).useHist();
}

const TimeHist &ConnCloseStat::ttlHist(const int32_t ck) const {
    return item(ck).ttlHist();
}

void ConnCloseStat::addUseHists(Histogram &hist) const {
    // The sums go on top of what hist already holds, so a caller that wants the total of this
    // record alone passes an empty histogram.
    for (int32_t ck = 0; ck < theStats.count(); ++ck)
        hist += theStats[ck].useHist();
}

void ConnCloseStat::addTtlHists(Histogram &hist) const {
    for (int32_t ck = 0; ck < theStats.count(); ++ck)
        hist += theStats[ck].ttlHist();
}

ConnCloseStat &ConnCloseStat::merge(const ConnCloseStat &s) {
    Assert(theStats.count() == s.theStats.count());
    for (int32_t ck = 0; ck < theStats.count(); ++ck)
        theStats[ck] += s.theStats[ck];
    return *this;
}

void ConnCloseStat::store(OLog &log) const {
    log.putInt(theStats.count());
    for (int32_t ck = 0; ck < theStats.count(); ++ck) {
        theStats[ck].store(log);
    }
}

void ConnCloseStat::load(ILog &log) {
    log.getArray(theStats, TheMinItemSize);
}

std::ostream &ConnCloseStat::report(std::ostream &os, const String &prefix) const {
    reportLine(os, prefix, "categories:", theStats.count());
    for (int32_t ck = 0; ck < theStats.count(); ++ck)
        theStats[ck].report(os, prefix);
    return os;
}
