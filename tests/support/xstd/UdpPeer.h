// A loopback UDP socket that stands for a peer of the code under test.
#ifndef TYXA_TESTS_SUPPORT_XSTD_UDPPEER_H
#define TYXA_TESTS_SUPPORT_XSTD_UDPPEER_H

#include "xstd/NetAddr.h"
#include "xstd/Socket.h"

#include <string>

// Bound to a port of 127.0.0.1 that the kernel picks; it never blocks.
class UdpPeer {
public:
    // aborts when the host has no socket to give
    UdpPeer();

    NetAddr addr() const { return NetAddr("127.0.0.1", theSock.lport()); }

    void send(const std::string &datagram, const NetAddr &to);
    // the next datagram waiting; false when none is
    bool recv(std::string &datagram);

private:
    Socket theSock;
};

#endif
