#include "runtime/TyxaOLog.h"

#include "base/OLogTimeStamp.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/Global.h"

namespace {

Global<TyxaOLog> TheOLogStore;

} // namespace

TyxaOLog &TheOLog = TheOLogStore.place();
// samples composed before the application decides go where the program log goes
TyxaOLog *TheSmplOLog = &TheOLogStore.place();
GlobalLife &TheOLogLife = TheOLogStore;

TyxaOLog::TyxaOLog() {
    theDir.stretch(lgEntryTagEnd);
}

TyxaOLog::~TyxaOLog() {
    cancelAlarms();
    // here, not in the base, so that the trailer still gets the magic words
    close();
}

void TyxaOLog::begEntry(const int32_t tag) {
    const Time &now = TheClock.time();
    // a clock never updated is one tick, like any other: entries share its stamp
    if (theStampDue || now != theLastStamp) {
        theStampDue = false;
        theLastStamp = now;
        OLog::begEntry(lgTimeStamp); // the base's: a stamp needs no stamp
        TheOLogTimeStamp.store(*this);
        endEntry();
    }
    OLog::begEntry(tag);
}

void TyxaOLog::period(const Time &aPeriod) {
    Assert(aPeriod > Time(0, 0));
    Assert(opened());
    thePeriod = aPeriod;
    // one flush alarm at a time, however often the period changes
    cancelAlarms();
    sleepFor(thePeriod);
}

void TyxaOLog::wakeUp(const Alarm &alarm) {
    AlarmUser::wakeUp(alarm);
    if (!opened())
        return;
    // small writes per period keep the event loop from stalling on the log
    if (theSize >= TheFlushUnit)
        flush(theSize >= 2 * TheFlushUnit ? 2 * TheFlushUnit : TheFlushUnit);
    sleepTill(TheClock.time() + thePeriod);
}

void TyxaOLog::putHeader() {
    // a log opened later in the same clock tick still starts with a stamp
    theStampDue = true;
    putInt(TheMagic1);
    putInt(TheMagic2);
    putInt(0);
    OLog::putHeader();
}

void TyxaOLog::putTrailer() {
    OLog::putTrailer();
    putInt(0);
    putInt(TheMagic2);
    putInt(TheMagic1);
}
