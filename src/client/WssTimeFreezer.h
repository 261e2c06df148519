// Freezes the working set once a given time of the test has passed.
#ifndef TYXA_CLIENT_WSSTIMEFREEZER_H
#define TYXA_CLIENT_WSSTIMEFREEZER_H

#include "client/WssFreezer.h"
#include "xstd/AlarmUser.h"
#include "xstd/Time.h"

// The time counts from the start of the services, after the phases have started.
class WssTimeFreezer : public WssFreezer, public AlarmUser {
public:
    explicit WssTimeFreezer(const Time &length);
    ~WssTimeFreezer() override;

    void start() override;
    std::ostream &printGoal(std::ostream &os) const override;

    void wakeUp(const Alarm &alarm) override;

protected:
    Time theLength;
};

#endif
