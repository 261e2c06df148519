// Binds connections to the ports of an explicit range, kept in a port history.
#ifndef TYXA_RUNTIME_EXPPORTMGR_H
#define TYXA_RUNTIME_EXPPORTMGR_H

#include "runtime/PortHistory.h"
#include "runtime/PortMgr.h"
#include "xstd/Ring.h"

class ExpPortMgr : public PortMgr {
public:
    // the first manager scans low to high into the still empty history;
    // the port of addr is ignored
    ExpPortMgr(const NetAddr &addr, int low, int high, PortHistory &history = *TheHistory);

protected:
    // valid ports first, then void ones; -1 with EADDRNOTAVAIL when none binds
    int allocPort(Socket &sock) override;
    void freePort(int port, bool good) override;

private:
    // each port of the ring once, failures going to the void ring; -1 when none binds
    int tryRing(Ring<int> &ring, Socket &sock);

    PortHistory &theHistory;
};

#endif
