/*
 * Tracks how often one error number occurred and when it is due to be printed again, by count or
 * by time. A caller raises theCount, asks needReport(), and calls noteReport() after printing to
 * move both limits. load() reads the fields in the order store() wrote them, so the two must
 * change together.
 */
#include "base/ErrorRec.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/saturated.h"

#include <algorithm>
#include <cstdint>

ErrorRec::ErrorRec(const Error &e) : theNo(e.no()), theText(e.str()) {}

ErrorRec::ErrorRec(const ErrorRec &e)
    : theNo(e.theNo), theCount(e.theCount), theRepCount(e.theRepCount), theRepTime(e.theRepTime),
      theText(e.theText) {}

bool ErrorRec::needReport() const {
    return theCount >= theRepCount || TheClock.time() >= theRepTime;
}

void ErrorRec::noteReport() {
    // Doubles the count for the next report: printed at 5, due again at 10. A count of 0 gives 1.
    theRepCount = SaturatedSum(theCount, std::max(theCount, 1));
    theRepTime = TheClock.time() + Time(60, 0);
}

void ErrorRec::merge(const ErrorRec &e) {
    Assert(theNo == e.theNo);
    theCount = SaturatedSum(theCount, e.theCount);
    // saturates: records merged over and over must not overflow into "due"
    theRepCount = SaturatedSum(theRepCount, theRepCount);
    theRepTime = std::max(theRepTime, e.theRepTime);
}

void ErrorRec::store(OLog &log) const {
    log.putInt(theNo);
    log.putInt(theCount);
    log.putInt(theRepCount);
    log.putTime(theRepTime);
    log.puts(theText);
}

void ErrorRec::load(ILog &log) {
    theNo = log.getInt();
    theCount = log.getInt();
    theRepCount = log.getInt();
    theRepTime = log.getTime();
    theText = log.gets();
}
