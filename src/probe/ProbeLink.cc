#include "probe/ProbeLink.h"

#include "base/ILog.h"
#include "base/OLog.h"

#include <arpa/inet.h>

#include <cstdint>
#include <sstream>

// The image keeps an address word with its octets last first, the bytes a
// little-endian host wrote for the number in network order; built octet by
// octet so that the bytes do not depend on this host's order.
static int32_t ReversedOctets(const uint32_t word) {
    return static_cast<int32_t>(((word & 0xFFu) << 24) | ((word & 0xFF00u) << 8) |
                                ((word >> 8) & 0xFF00u) | (word >> 24));
}

static void StoreAddr(OLog &log, const NetAddr &addr) {
    log.putInt(ReversedOctets(ntohl(static_cast<uint32_t>(addr.addrN()))));
    log.putInt(addr.port());
}

static NetAddr LoadAddr(ILog &log) {
    const uint32_t reversed = static_cast<uint32_t>(log.getInt());
    const int32_t port = log.getInt();
    in_addr addr;
    addr.s_addr = htonl(static_cast<uint32_t>(ReversedOctets(reversed)));
    return NetAddr(addr, port);
}

std::string ProbeLink::AddrText(const NetAddr &addr) {
    std::ostringstream os;
    os << addr;
    return os.str();
}

void ProbeLink::store(OLog &log) const {
    log.putInt(0);
    StoreAddr(log, clt);
    StoreAddr(log, srv);
    stats.store(log);
}

void ProbeLink::load(ILog &log) {
    log.getInt();
    clt = LoadAddr(log);
    srv = LoadAddr(log);
    stats.load(log);
}
