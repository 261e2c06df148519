// One queued wake-up: a due time and the sleeper to wake.
#ifndef TYXA_XSTD_ALARM_H
#define TYXA_XSTD_ALARM_H

#include "xstd/Time.h"

class AlarmUser;

// An alarm without a sleeper has rung or been cancelled; queued, it is a placeholder.
class Alarm {
public:
    Alarm() = default;
    Alarm(Time aTime, AlarmUser *aSleeper);

    const Time &time() const { return theTime; }
    AlarmUser *sleeper() const { return theSleeper; }

    // wakes the sleeper and forgets it
    void ring();
    // tells the sleeper the alarm is off and forgets it
    void cancel();

private:
    Time theTime;
    AlarmUser *theSleeper = nullptr;
};

#endif
