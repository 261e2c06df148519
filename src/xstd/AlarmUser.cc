/*
 * Keeps a count of each user's queued alarms, raised on sleeping and lowered on ringing or
 * cancelling, so that cancelling with none pending skips the heap scan.
 */
#include "xstd/AlarmUser.h"

#include "xstd/AlarmClock.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"

AlarmUser::~AlarmUser() {
    // Derived overrides of alarmCancelled no longer run at this point; the base body does the
    // counting.
    cancelAlarms();
}

void AlarmUser::wakeUp(const Alarm &) {}

void AlarmUser::alarmCancelled(const Alarm &) {
    --thePendAlarmCnt;
    Assert(thePendAlarmCnt >= 0);
}

void AlarmUser::noteRung() {
    --thePendAlarmCnt;
    Assert(thePendAlarmCnt >= 0);
}

void AlarmUser::sleepTill(const Time t) {
    TheAlarmClock.add(Alarm(t, this));
    ++thePendAlarmCnt;
}

void AlarmUser::sleepFor(const Time delay) {
    sleepTill(TheClock.time() + delay);
}

void AlarmUser::cancelAlarms() {
    if (thePendAlarmCnt)
        TheAlarmClock.cancelAll(this);
    Assert(!thePendAlarmCnt);
}
