#include "base/OLogTimeStamp.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "xstd/Clock.h"
#include "xstd/Global.h"

#include <ostream>

OLogTimeStamp TheOLogTimeStamp;
static_assert(IsConstantInitialised<OLogTimeStamp>());

void OLogTimeStamp::store(OLog &log) const {
    log.putTime(TheClock.time());
    log.putInt(theXactCount);
    log.putInt(theErrCount);
}

// Must read in the order store() writes: time, transactions, errors. The loaded time then replaces
// the clock in time() and print().
void OLogTimeStamp::load(ILog &log) {
    theTime = log.getTime();
    theXactCount = log.getInt();
    theErrCount = log.getInt();
}

// a negative second count is no moment a stamp can hold
Time OLogTimeStamp::time() const {
    return theTime.tv_sec >= 0 ? theTime : TheClock.time();
}

std::ostream &OLogTimeStamp::print(std::ostream &os) const {
    return os << theXactCount << ':' << (time() - TheStartTime) << ':' << theErrCount;
}
