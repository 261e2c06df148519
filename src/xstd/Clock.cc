#include "xstd/Clock.h"

#include "xstd/AlarmClock.h"
#include "xstd/Assert.h"

#include <new>

namespace {

// Room for an object that ClockInit builds and destroys by hand. The constructor is
// constexpr, so the storage and the references into it are set up before any dynamic
// initialisation, and the empty destructor leaves the object to ClockInit.
template <class Object> union Storage {
    constexpr Storage() : none() {}
    ~Storage() {}

    char none;
    Object object;
};

Storage<Array<Clock *>> TheClocksStore;
Storage<Clock> TheClockStore;
Storage<AlarmClock> TheAlarmClockStore;

} // namespace

int ClockInit::TheUseCount = 0;

Array<Clock *> *TheClocks = nullptr;
Clock &TheClock = TheClockStore.object;
AlarmClock &TheAlarmClock = TheAlarmClockStore.object;
Time TheStartTime;

ClockInit::ClockInit() {
    if (TheUseCount++ == 0) {
        TheClocks = new (&TheClocksStore.object) Array<Clock *>();
        new (&TheClockStore.object) Clock();
        new (&TheAlarmClockStore.object) AlarmClock();
    }
}

ClockInit::~ClockInit() {
    if (--TheUseCount == 0) {
        TheAlarmClock.~AlarmClock();
        TheClock.~Clock();
        Assert(TheClocks);
        Assert(!TheClocks->count());
        TheClocks->~Array<Clock *>();
        TheClocks = nullptr;
    }
}

void Clock::Register(Clock *clock) {
    Assert(clock);
    TheClocks->append(clock);
}

void Clock::Unregister(Clock *clock) {
    for (int i = TheClocks->count() - 1; i >= 0; --i) {
        if ((*TheClocks)[i] == clock) {
            (*TheClocks)[i] = TheClocks->last();
            TheClocks->pop(1);
            return;
        }
    }
    Assert(false);
}

void Clock::Update(const bool ring) {
    // the base update, so that TheClock never goes backward
    TheClock.Clock::update(Time::Now());

    if (TheStartTime.negative())
        TheStartTime = TheClock.time();

    if (ring) {
        // a clock's update may add or remove clocks; recheck the bound every time
        for (int i = TheClocks->count() - 1; i >= 0; --i) {
            if (i >= TheClocks->count())
                continue;
            Clock *const clock = (*TheClocks)[i];
            if (clock && clock != &TheClock)
                clock->update(TheClock.time());
        }
    }
}

Clock::Clock() {
    Register(this);
}

Clock::~Clock() {
    Unregister(this);
}

void Clock::update(const Time t) {
    if (t > theTime && t.tv_usec >= 0)
        theTime = t;
}
