/*
 * Passes times and sizes to two independent histograms and applies every other operation to both,
 * time first.
 */
#include "base/TmSzHistStat.h"

void TmSzHistStat::reset() {
    theRptm.reset();
    theSize.reset();
}

void TmSzHistStat::record(const Time &tm, const int32_t size) {
    // Each part is tested alone, so the two counts may differ: a valid time with size -1 adds to
    // theRptm only.
    if (tm >= Time(0, 0))
        theRptm.record(tm);
    if (size >= 0)
        theSize.record(size);
}

TmSzHistStat &TmSzHistStat::merge(const TmSzHistStat &s) {
    theRptm.add(s.theRptm);
    theSize.add(s.theSize);
    return *this;
}

void TmSzHistStat::store(OLog &log) const {
    theRptm.store(log);
    theSize.store(log);
}

void TmSzHistStat::load(ILog &log) {
    theRptm.load(log);
    theSize.load(log);
}

std::ostream &TmSzHistStat::report(std::ostream &os, const String &prefix) const {
    theRptm.report(os, prefix + "rptm.");
    return theSize.report(os, prefix + "size.");
}
