/*
 * Keeps an IPv4 host as text, as a number in network byte order, or both, and derives the missing
 * form on demand. addrN parses the text into theAddr, and syncName writes the number out as
 * theHost. Both change mutable members, so even a const call such as print can alter the object. A
 * theAddr of -1 means that no number is known.
 */
#include "xstd/NetAddr.h"

#include "xstd/Assert.h"

#include <arpa/inet.h>

#include <cctype>
#include <ostream>

NetAddr::NetAddr(const String &aHost, int aPort) : theHost(aHost), thePort(aPort) {}

NetAddr::NetAddr(const in_addr &anAddr, int aPort)
    : theAddr(static_cast<int32_t>(anAddr.s_addr)), thePort(aPort) {}

NetAddr::NetAddr(int32_t net, int32_t host, int aPort) : thePort(aPort) {
    // unsigned like the platform's in_addr_t, so a negative net takes the last rule
    const uint32_t n = static_cast<uint32_t>(net);
    const uint32_t h = static_cast<uint32_t>(host);
    uint32_t addr;
    if (n < 128)
        addr = (n << 24) | (h & 0x00FFFFFFu);
    else if (n < 65536)
        addr = (n << 16) | (h & 0x0000FFFFu);
    else if (n < 16777216)
        addr = (n << 8) | (h & 0x000000FFu);
    else
        addr = n | h;
    theAddr = static_cast<int32_t>(htonl(addr));
}

int32_t NetAddr::addrN() const {
    if (theAddr == -1 && theHost) {
        in_addr addr;
        // inet_aton reads what inet_addr reads: octal, hex and short forms
        if (inet_aton(theHost.cstr(), &addr))
            theAddr = static_cast<int32_t>(addr.s_addr);
    }
    return theAddr;
}

in_addr NetAddr::addrIn() const {
    in_addr addr;
    addr.s_addr = static_cast<in_addr_t>(addrN());
    return addr;
}

void NetAddr::syncName() const {
    // Looks at theAddr alone, so host text not yet parsed would be erased; the callers here first
    // check that theHost is unset.
    if (theAddr == -1) {
        theHost = String();
        return;
    }
    in_addr addr;
    addr.s_addr = static_cast<in_addr_t>(theAddr);
    char buf[INET_ADDRSTRLEN];
    theHost = String(inet_ntop(AF_INET, &addr, buf, sizeof(buf)));
}

int32_t NetAddr::hostPart() const {
    const uint32_t a = ntohl(static_cast<uint32_t>(addrN()));
    if ((a & 0x80000000u) == 0)
        return static_cast<int32_t>(a & 0x00FFFFFFu);
    if ((a & 0xC0000000u) == 0x80000000u)
        return static_cast<int32_t>(a & 0x0000FFFFu);
    return static_cast<int32_t>(a & 0x000000FFu);
}

int32_t NetAddr::netPart() const {
    const uint32_t a = ntohl(static_cast<uint32_t>(addrN()));
    if ((a & 0x80000000u) == 0)
        return static_cast<int32_t>(a >> 24);
    if ((a & 0xC0000000u) == 0x80000000u)
        return static_cast<int32_t>(a >> 16);
    return static_cast<int32_t>(a >> 8);
}

bool NetAddr::sameAddr(const NetAddr &other) const {
    if (theAddr != -1 && other.theAddr != -1)
        return theAddr == other.theAddr;
    if (!theHost)
        syncName();
    if (!other.theHost)
        other.syncName();
    return theHost == other.theHost;
}

bool NetAddr::operator==(const NetAddr &other) const {
    return thePort == other.thePort && sameAddr(other);
}

bool NetAddr::isDomainName() const {
    if (!theHost)
        syncName();
    if (!theHost)
        return false;
    return !std::isdigit(static_cast<unsigned char>(theHost.cstr()[0]));
}

std::ostream &NetAddr::print(std::ostream &os) const {
    if (!theHost)
        syncName();
    if (theHost)
        os << theHost;
    else
        os << (thePort < 0 ? "<none>" : "*");
    if (thePort >= 0)
        os << ':' << thePort;
    return os;
}

in_addr netMaskN(int n) {
    Assert(0 <= n && n <= 32);
    // For n = 24 the shift is 8, giving 255.255.255.0.
    in_addr mask;
    // a shift by 32 is undefined, so no bits is its own case
    mask.s_addr = n == 0 ? 0 : htonl(~uint32_t(0) << (32 - n));
    return mask;
}
