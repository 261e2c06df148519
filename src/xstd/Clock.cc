#include "xstd/Clock.h"

#include "xstd/Assert.h"
#include "xstd/Global.h"

namespace {

// The registry of live clocks; every clock is gone by the time it goes.
class ClockRegistry : public Array<Clock *> {
public:
    ~ClockRegistry() {
        Assert(TheClocks);
        Assert(!TheClocks->count());
    }
};

// TheClocks is cleared only after the registry is destroyed, for the check above
Global<ClockRegistry> TheClocksStore([](ClockRegistry *registry) { TheClocks = registry; });
Global<Clock> TheClockStore;

} // namespace

Array<Clock *> *TheClocks = nullptr;
Clock &TheClock = TheClockStore.place();
Time TheStartTime;
static_assert(IsConstantInitialised<Time>());

GlobalLife &TheClocksLife = TheClocksStore;
GlobalLife &TheClockLife = TheClockStore;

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
