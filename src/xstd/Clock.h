// The process's one notion of now, and the registry of clocks brought up to date with it.
#ifndef TYXA_XSTD_CLOCK_H
#define TYXA_XSTD_CLOCK_H

#include "xstd/Array.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"
#include "xstd/Time.h"

// A clock holds the time it was last brought to; it never goes backward.
// Every clock registers itself in TheClocks while it lives.
class Clock {
public:
    static void Register(Clock *clock);
    static void Unregister(Clock *clock);
    // reads the platform clock into TheClock; with ring, brings the other clocks up to it
    static void Update(bool ring = true);

    Clock();
    Clock(const Clock &) = delete;
    Clock &operator=(const Clock &) = delete;
    virtual ~Clock();

    // takes t only when it is later than the clock's time and has non-negative microseconds
    virtual void update(Time t);

    const Time &time() const { return theTime; }

protected:
    Time theTime;
};

// The lives of TheClocks, TheClock and TheAlarmClock. Every source file that uses
// clocks holds a use of each, taken in this order, so they outlive every static
// object that sleeps, whatever the order of static initialisation.
extern GlobalLife &TheClocksLife;
extern GlobalLife &TheClockLife;
extern GlobalLife &TheAlarmClockLife;
static GlobalUse TheClocksUse(TheClocksLife);
static GlobalUse TheClockUse(TheClockLife);
static GlobalUse TheAlarmClockUse(TheAlarmClockLife);

// every live clock, TheClock included; null outside the registry's life
extern Array<Clock *> *TheClocks;
// the time as of the last Clock::Update
extern Clock &TheClock;
// the first reading of the platform clock; unset before the first Clock::Update
extern Time TheStartTime;

#endif
