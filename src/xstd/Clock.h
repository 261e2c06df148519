// The process's one notion of now, and the registry of clocks brought up to date with it.
#ifndef TYXA_XSTD_CLOCK_H
#define TYXA_XSTD_CLOCK_H

#include "xstd/Array.h"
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

// One static instance per source file that uses clocks: the first one built makes
// TheClocks, TheClock and TheAlarmClock, the last one destroyed deletes them, so they
// outlive every static object that sleeps, whatever the order of static initialisation.
class ClockInit {
public:
    ClockInit();
    ~ClockInit();
    ClockInit(const ClockInit &) = delete;
    ClockInit &operator=(const ClockInit &) = delete;

private:
    static int TheUseCount;
};

static ClockInit TheClockInit;

// every live clock, TheClock included; null between the last ClockInit and the first
extern Array<Clock *> *TheClocks;
// the time as of the last Clock::Update
extern Clock &TheClock;
// the first reading of the platform clock; unset before the first Clock::Update
extern Time TheStartTime;

#endif
