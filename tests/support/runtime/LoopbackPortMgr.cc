#include "support/runtime/LoopbackPortMgr.h"

#include "xstd/NetAddr.h"
#include "xstd/Socket.h"

LoopbackPortMgr::LoopbackPortMgr() : PortMgr(NetAddr("127.0.0.1", 0)) {}

int LoopbackPortMgr::allocPort(Socket &sock) {
    if (!sock.bind(NetAddr("127.0.0.1", 0)))
        return -1;
    ++binds;
    return sock.lport();
}

void LoopbackPortMgr::freePort(int, const bool good) {
    ++releases;
    if (!good)
        ++badReleases;
}
