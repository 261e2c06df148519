// Base of every object that sleeps on TheAlarmClock.
#ifndef TYXA_XSTD_ALARMUSER_H
#define TYXA_XSTD_ALARMUSER_H

#include "xstd/Alarm.h"
#include "xstd/AlarmClock.h"
#include "xstd/Time.h"

#include <cstdint>

// A destroyed user is never woken: the destructor cancels its pending alarms.
class AlarmUser {
public:
    AlarmUser() = default;
    AlarmUser(const AlarmUser &) = delete;
    AlarmUser &operator=(const AlarmUser &) = delete;
    virtual ~AlarmUser();

    // Overrides call this body; the pending count is already lowered by the
    // time it runs, so an override may cancel or re-arm before calling it.
    virtual void wakeUp(const Alarm &alarm) = 0;
    virtual void alarmCancelled(const Alarm &alarm);

    void sleepTill(Time t);
    void sleepFor(Time delay);
    void cancelAlarms();

    // alarms queued and neither rung nor cancelled
    int32_t pendAlarmCount() const { return thePendAlarmCnt; }

protected:
    friend class Alarm;

    // the rung alarm no longer counts
    void noteRung();

    int32_t thePendAlarmCnt = 0;
};

#endif
