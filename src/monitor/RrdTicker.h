// Once a minute: forget silent senders, then store the client side's totals.
#ifndef TYXA_MONITOR_RRDTICKER_H
#define TYXA_MONITOR_RRDTICKER_H

#include "xstd/AlarmUser.h"

class RrdFeeder;

class RrdTicker : public AlarmUser {
public:
    static const Time ThePeriod;

    // the first tick is one period away
    explicit RrdTicker(RrdFeeder &aFeeder);

    void wakeUp(const Alarm &alarm) override;

private:
    RrdFeeder &theFeeder;
};

#endif
