#include "support/xstd/UdpPeer.h"

#include <cstdlib>

UdpPeer::UdpPeer() {
    if (!theSock.create(AF_INET, SOCK_DGRAM, 0) || !theSock.bind(NetAddr("127.0.0.1", 0)) ||
        !theSock.blocking(false))
        std::abort();
}

void UdpPeer::send(const std::string &datagram, const NetAddr &to) {
    theSock.sendTo(datagram.data(), static_cast<int>(datagram.size()), to, 0);
}

bool UdpPeer::recv(std::string &datagram) {
    char buf[65536];
    NetAddr from;
    const int size = theSock.recvFrom(buf, sizeof(buf), from, 0);
    if (size < 0)
        return false;
    datagram.assign(buf, static_cast<size_t>(size));
    return true;
}
