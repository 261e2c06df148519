// The clock that rings alarms: a binary heap of due times and sleepers.
#ifndef TYXA_XSTD_ALARMCLOCK_H
#define TYXA_XSTD_ALARMCLOCK_H

#include "xstd/Alarm.h"
#include "xstd/Array.h"
#include "xstd/Clock.h"
#include "xstd/Time.h"

#include <cstdint>

class AlarmUser;

// The earliest alarm is on top. Cancelled alarms stay in the heap as placeholders
// until they reach the top, so that cancelling never reshapes the heap.
class AlarmClock : public Clock {
public:
    AlarmClock();
    ~AlarmClock() override;

    // takes the time, then rings the alarms due by it
    void update(Time t) override;

    // queues an alarm; one without a sleeper is ignored
    void add(const Alarm &alarm);
    // cancels every queued alarm of the user
    void cancelAll(AlarmUser *user);
    // drops placeholders from the top; true when a live alarm remains
    bool hasAlarms();
    // the top alarm's due time less the clock's time; ask hasAlarms() first
    Time timeLeft() const;

    // queued entries, placeholders included
    int32_t count() const { return theQueue.size; }

protected:
    // slots 1..size of an array whose slot 0 is never used
    struct Heap {
        bool empty() const { return size == 0; }

        Array<Alarm> slots;
        int32_t size = 0;
    };

    void ring();
    void popTop();
    void siftUp(int32_t pos, const Alarm &alarm);
    void siftDown(int32_t pos, const Alarm &alarm);

    Heap theQueue;
};

// the one alarm clock of the process, built after TheClock and destroyed before it
extern AlarmClock &TheAlarmClock;

#endif
