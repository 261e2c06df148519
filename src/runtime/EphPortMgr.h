// Lets the system choose the local port of each connection.
#ifndef TYXA_RUNTIME_EPHPORTMGR_H
#define TYXA_RUNTIME_EPHPORTMGR_H

#include "runtime/PortMgr.h"

class EphPortMgr : public PortMgr {
public:
    // the port of addr is ignored
    explicit EphPortMgr(const NetAddr &addr);

protected:
    int allocPort(Socket &sock) override;
    void freePort(int, bool) override {}
};

#endif
