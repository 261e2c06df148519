// The proxy's robot as the fetcher of its cache's misses.
#ifndef TYXA_PROXY_ROBOTFETCHER_H
#define TYXA_PROXY_ROBOTFETCHER_H

#include "proxy/CacheFetcher.h"

class Client;

class RobotFetcher : public CacheFetcher {
public:
    explicit RobotFetcher(Client *aRobot);

    Xaction *fetchForCache(const ObjId &oid, DistrPoint *dp) override;

private:
    Client *theRobot;
};

#endif
