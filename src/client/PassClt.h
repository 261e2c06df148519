// A passive robot: launches nothing by itself and runs the transactions handed to it,
// such as a proxy's cache misses.
#ifndef TYXA_CLIENT_PASSCLT_H
#define TYXA_CLIENT_PASSCLT_H

#include "client/Client.h"

class PassClt : public Client {
public:
    PassClt();

    void scheduleLaunch(const Time &) override {}
    void dropXact(CltXact *x) override { abandonXact(x); }
    void wakeUp(const Alarm &) override {}
};

#endif
