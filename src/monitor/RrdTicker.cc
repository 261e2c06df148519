/*
 * Runs the feeder's expiry and update from an alarm that each wake-up sets again for ThePeriod.
 */
#include "monitor/RrdTicker.h"

#include "monitor/RrdFeeder.h"

const Time RrdTicker::ThePeriod(60, 0);

RrdTicker::RrdTicker(RrdFeeder &aFeeder) : theFeeder(aFeeder) {
    sleepFor(ThePeriod);
}

void RrdTicker::wakeUp(const Alarm &alarm) {
    AlarmUser::wakeUp(alarm);
    theFeeder.expireAgents();
    theFeeder.rrdUpdate();
    sleepFor(ThePeriod);
}
