/*
 * Counts errors in a hash of records, one per error number, beside a total over all of them.
 * record() finds the error's entry and raises both counts, and merge(), reset() and load()
 * likewise treat hash and total together, since report() prints each record as a share of that
 * total. Copying and assignment are built on merge().
 */
#include "base/ErrorStat.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "base/reportLine.h"
#include "xstd/Assert.h"
#include "xstd/Error.h"
#include "xstd/gadgets.h"
#include "xstd/saturated.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <vector>

ErrorStat::ErrorStat() : theHash(std::make_unique<ErrorHash>()) {}

// Delegates to the default constructor first because merge() needs an existing hash to merge into.
ErrorStat::ErrorStat(const ErrorStat &s) : ErrorStat() {
    merge(s);
}

ErrorStat &ErrorStat::operator=(const ErrorStat &s) {
    // Without this test, assigning an object to itself would empty it in reset() before merge()
    // could read it.
    if (this != &s) {
        reset();
        merge(s);
    }
    return *this;
}

ErrorStat::~ErrorStat() = default;

int32_t ErrorStat::count(const Error &e) const {
    const ErrorRec *const rec = theHash->find(e);
    return rec ? rec->theCount : 0;
}

bool ErrorStat::record(const Error &e, const int32_t count, ErrorRec *&rec) {
    Assert(count);
    rec = theHash->add(e);
    Assert(rec);
    rec->theCount = SaturatedSum(rec->theCount, count);
    theCount = SaturatedSum(theCount, count);
    // Asked after the count was raised, so this occurrence takes part in the decision. A record
    // whose report count is still 0 is due at once.
    return rec->needReport();
}

void ErrorStat::reset() {
    theHash = std::make_unique<ErrorHash>();
    theCount = 0;
}

ErrorStat &ErrorStat::merge(const ErrorStat &s) {
    theCount = SaturatedSum(theCount, s.theCount);
    theHash->merge(*s.theHash);
    return *this;
}

void ErrorStat::store(OLog &log) const {
    theHash->store(log);
    log.putInt(theCount);
}

void ErrorStat::load(ILog &log) {
    reset();
    theHash->load(log);
    theCount = log.getInt();
}

std::ostream &ErrorStat::report(std::ostream &os, const String &prefix) const {
    reportLine(os, prefix, "count:", theCount);
    if (prefix)
        os << prefix;
    os << "tbl:" << std::endl;
    os << "#count    count% explanation" << std::endl;

    std::vector<const ErrorRec *> recs;
    for (ErrorHash::Iter i = theHash->iter(); i; ++i)
        recs.push_back(&*i);
    // Equal counts are ordered by error number, so the table does not depend on the order in which
    // the hash is walked.
    std::sort(recs.begin(), recs.end(), [](const ErrorRec *a, const ErrorRec *b) {
        return a->theCount != b->theCount ? a->theCount > b->theCount : a->theNo < b->theNo;
    });
    for (const ErrorRec *rec : recs) {
        os << std::setw(9) << rec->theCount << ' ' << std::setw(6)
           << Percent(rec->theCount, theCount) << ' ' << '"';
        rec->error().print(os, rec->theText.cstr());
        os << '"' << '\n';
    }
    return os << std::endl;
}
