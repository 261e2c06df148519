/*
 * Keeps two separate aggregates, one of times and one of sizes, and forwards each operation to
 * both. record may feed just one of them, so their counts can differ.
 */
#include "base/TmSzStat.h"

#include "xstd/saturated.h"

#include <cstdint>

void TmSzStat::reset() {
    theRptm.reset();
    theSize.reset();
}

void TmSzStat::record(const Time &tm, const int32_t size) {
    // saturated: an aggregate sample is an int32
    if (!tm.negative())
        theRptm.record(SaturatedInt32(tm.msec()));
    if (size >= 0)
        theSize.record(size);
}

TmSzStat &TmSzStat::merge(const TmSzStat &s) {
    theRptm.merge(s.theRptm);
    theSize.merge(s.theSize);
    return *this;
}

void TmSzStat::store(OLog &log) const {
    theRptm.store(log);
    theSize.store(log);
}

void TmSzStat::load(ILog &log) {
    // The order must match store: times first, then sizes.
    theRptm.load(log);
    theSize.load(log);
}

std::ostream &TmSzStat::report(std::ostream &os, const String &prefix) const {
    theRptm.report(os, prefix + "rptm.");
    return theSize.report(os, prefix + "size.");
}
