/*
 * Wraps allocPort and freePort to keep TheBoundPorts level: a negative port is a failed bind,
 * neither counted nor released.
 */
#include "runtime/PortMgr.h"

#include "xstd/Assert.h"

Global<LevelStat> TheBoundPorts;

PortMgr::~PortMgr() = default;

int PortMgr::bind(Socket &sock) {
    const int port = allocPort(sock);
    if (port >= 0)
        TheBoundPorts->incr();
    return port;
}

void PortMgr::release(const int port, const bool good) {
    Assert(port >= 0);
    freePort(port, good);
    TheBoundPorts->decr();
}
