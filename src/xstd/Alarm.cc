#include "xstd/Alarm.h"

#include "xstd/AlarmUser.h"
#include "xstd/Assert.h"

Alarm::Alarm(const Time aTime, AlarmUser *aSleeper) : theTime(aTime), theSleeper(aSleeper) {
    Assert(aSleeper);
}

void Alarm::ring() {
    Assert(theSleeper);
    // counted off before the call, so that the wake-up may cancel, re-arm or
    // destroy its user however it calls the base body
    AlarmUser *const sleeper = theSleeper;
    sleeper->noteRung();
    sleeper->wakeUp(*this);
    theSleeper = nullptr;
}

void Alarm::cancel() {
    Assert(theSleeper);
    theSleeper->alarmCancelled(*this);
    theSleeper = nullptr;
}
