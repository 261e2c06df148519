// A closed-loop robot: a new transaction when one ends.
#ifndef TYXA_CLIENT_SYNCCLT_H
#define TYXA_CLIENT_SYNCCLT_H

#include "client/Client.h"

class SyncClt : public Client {
public:
    void noteXactDone(CltXact *x) override;
    void scheduleLaunch(const Time &t) override;
    void dropXact(CltXact *x) override;
    void wakeUp(const Alarm &alarm) override;
};

#endif
