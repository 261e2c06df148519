/*
 * Ends working-set growth by the clock: start() announces the goal and sets one alarm for the
 * given length, and its ring freezes.
 */
#include "client/WssTimeFreezer.h"

#include <ostream>

WssTimeFreezer::WssTimeFreezer(const Time &length) : theLength(length) {}

// the AlarmUser part cancels a pending alarm
WssTimeFreezer::~WssTimeFreezer() = default;

void WssTimeFreezer::start() {
    // The base start comes first, so its one-start check is passed before an alarm is set.
    WssFreezer::start();
    sleepFor(theLength);
}

std::ostream &WssTimeFreezer::printGoal(std::ostream &os) const {
    return os << "first " << theLength << " of the test";
}

void WssTimeFreezer::wakeUp(const Alarm &alarm) {
    AlarmUser::wakeUp(alarm);
    freeze();
}
