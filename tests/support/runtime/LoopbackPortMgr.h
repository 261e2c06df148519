// Binds outgoing connections to ephemeral loopback ports and counts what it was asked.
#ifndef TYXA_TESTS_SUPPORT_RUNTIME_LOOPBACKPORTMGR_H
#define TYXA_TESTS_SUPPORT_RUNTIME_LOOPBACKPORTMGR_H

#include "runtime/PortMgr.h"

class LoopbackPortMgr : public PortMgr {
public:
    LoopbackPortMgr();

    int binds = 0;
    int releases = 0;
    // releases of ports that turned out unusable
    int badReleases = 0;

protected:
    int allocPort(Socket &sock) override;
    void freePort(int port, bool good) override;
};

#endif
