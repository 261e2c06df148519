/*
 * Moves the clock forward and wakes the users whose alarms have come due, earliest first. An
 * update stores the new time before ringing, because due times are compared with it. The heap
 * stores alarms but leaves the raising of a user's pending count to AlarmUser::sleepTill.
 */
#include "xstd/AlarmClock.h"

#include "xstd/AlarmUser.h"
#include "xstd/Assert.h"
#include "xstd/Global.h"

namespace {

Global<AlarmClock> TheAlarmClockStore;

} // namespace

AlarmClock &TheAlarmClock = TheAlarmClockStore.place();
GlobalLife &TheAlarmClockLife = TheAlarmClockStore;

AlarmClock::AlarmClock() {
    // Slot 0 stays unused so that the children of pos are 2 * pos and 2 * pos + 1; the array's
    // count is therefore size + 1.
    theQueue.slots.resize(2);
    theQueue.slots.count(1);
}

AlarmClock::~AlarmClock() = default;

void AlarmClock::update(const Time t) {
    Clock::update(t);
    ring();
}

void AlarmClock::add(const Alarm &alarm) {
    if (!alarm.sleeper())
        return;
    Array<Alarm> &slots = theQueue.slots;
    if (slots.count() >= slots.capacity())
        slots.grow();
    slots.count(slots.count() + 1);
    ++theQueue.size;
    siftUp(theQueue.size, alarm);
}

void AlarmClock::cancelAll(AlarmUser *user) {
    // The pending count drops with each cancel, which ends the scan early once the user has none
    // left.
    for (int32_t pos = theQueue.size; pos >= 1 && user->pendAlarmCount() > 0; --pos) {
        Alarm &alarm = theQueue.slots[pos];
        if (alarm.sleeper() == user)
            alarm.cancel();
    }
}

bool AlarmClock::hasAlarms() {
    while (!theQueue.empty() && !theQueue.slots[1].sleeper())
        popTop();
    return !theQueue.empty();
}

Time AlarmClock::timeLeft() const {
    Assert(!theQueue.empty());
    const Alarm &top = theQueue.slots[1];
    if (!top.sleeper())
        Assert(false);
    return top.time() - theTime;
}

void AlarmClock::ring() {
    // alarms queued by the wake-ups wait for the next update once these are used up
    static Time lastRing;
    const int32_t examinations = theQueue.size;
    for (int32_t i = 0; i < examinations && !theQueue.empty(); ++i) {
        if (!theQueue.slots[1].sleeper()) {
            popTop();
            continue;
        }
        // a copy: the wake-up may add to the heap and so move its storage
        Alarm alarm = theQueue.slots[1];
        if (alarm.time() > theTime)
            break;
        // Ring times must not go backwards: an alarm queued for before the last rung one aborts
        // here.
        Assert(lastRing <= alarm.time());
        lastRing = alarm.time();
        // Removed before ringing, or a cancelAll made by the wake-up would find this entry and
        // count it off twice.
        popTop();
        alarm.ring();
    }
}

void AlarmClock::popTop() {
    Array<Alarm> &slots = theQueue.slots;
    const Alarm last = slots[theQueue.size];
    // Clears the vacated slot, so no old sleeper pointer stays behind. With one entry, last was
    // the top itself and nothing is sifted.
    slots[theQueue.size] = Alarm();
    slots.count(slots.count() - 1);
    --theQueue.size;
    if (!theQueue.empty())
        siftDown(1, last);
}

// Moves later parents down into the hole and writes alarm once at the end, so alarm must not refer
// to a heap slot.
void AlarmClock::siftUp(int32_t pos, const Alarm &alarm) {
    Array<Alarm> &slots = theQueue.slots;
    while (pos > 1 && alarm.time() < slots[pos / 2].time()) {
        slots[pos] = slots[pos / 2];
        pos /= 2;
    }
    slots[pos] = alarm;
}

void AlarmClock::siftDown(int32_t pos, const Alarm &alarm) {
    Array<Alarm> &slots = theQueue.slots;
    const int32_t size = theQueue.size;
    while (2 * pos <= size) {
        int32_t child = 2 * pos;
        // The earlier child moves up: placing 9 above 4 and 6 lifts the 4.
        if (child + 1 <= size && slots[child + 1].time() < slots[child].time())
            ++child;
        if (slots[child].time() > alarm.time())
            break;
        slots[pos] = slots[child];
        pos = child;
    }
    slots[pos] = alarm;
}
