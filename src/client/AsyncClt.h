// An open-loop robot: launches at intervals drawn from a distribution, scaled by the
// phase's load factor.
#ifndef TYXA_CLIENT_ASYNCCLT_H
#define TYXA_CLIENT_ASYNCCLT_H

#include "client/Client.h"

class RndGen;

class AsyncClt : public Client {
public:
    // The gap to the next launch at load factor lf > 0: a trial over lf when the factor
    // stays constant, else a uniform gap with the same mean (u from gen).
    static Time Gap(RndDistr &interArrival, double lf, bool lfChanges, RndGen &gen);

    // the distribution is shared with the configuration
    explicit AsyncClt(RndDistr *anInterArrival);

    void configure(const RobotCfg &cfg, const std::function<CltCfg *()> &shared,
                   const NetAddr &addr) override;

    // at load factor 0 nothing is launched: an alarm only looks at the factor again
    void scheduleLaunch(const Time &t) override;
    void dropXact(CltXact *x) override;
    void wakeUp(const Alarm &alarm) override;

private:
    bool isRechecking = false; // the pending alarm launches nothing
    Time thePlannedLaunch;     // when the pending alarm was due; it may ring later
};

#endif
