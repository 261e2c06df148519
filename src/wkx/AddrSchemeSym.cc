#include "wkx/AddrSchemeSym.h"

#include "wkx/BenchSym.h"
#include "wkx/StringSym.h"
#include "wkx/WkxNetAddrSym.h"
#include "wkx/wkxLiterals.h"
#include "xstd/Assert.h"
#include "xstd/gadgets.h"

#include <arpa/inet.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <sstream>

namespace {

void printOctet(std::ostream &os, const int start, const int count) {
    os << start;
    // The last octet is inclusive: start 1 and count 250 print as 1-250.
    if (count != 1)
        os << '-' << (start + count - 1);
}

} // namespace

AddrSchemeSym::AddrSchemeSym(const String &type) : WkxRecSym(type) {
    theRec->add("string", "kind");
}

AddrSchemeSym::AddrSchemeSym(const AddrSchemeSym &other)
    : WkxRecSym(other.type(), other.recForCopy()) {}

AddrSchemeSym::~AddrSchemeSym() = default;

bool AddrSchemeSym::isA(const String &type) const {
    return type == "AddrScheme" || WkxRecSym::isA(type);
}

String AddrSchemeSym::robotAddrs(const BenchSym &aBench, Addrs &addrs) {
    return attached(aBench, &AddrSchemeSym::robots, addrs);
}

String AddrSchemeSym::serverAddrs(const BenchSym &aBench, Addrs &addrs) {
    return attached(aBench, &AddrSchemeSym::servers, addrs);
}

String AddrSchemeSym::proxyAddrs(const BenchSym &aBench, Addrs &addrs) {
    return attached(aBench, &AddrSchemeSym::proxies, addrs);
}

// The member pointers name virtual functions, so the call reaches the derived scheme's override.
// The bench is detached before returning because theBench is not owned and could otherwise outlive
// the caller's object.
String AddrSchemeSym::attached(const BenchSym &aBench,
                               String (AddrSchemeSym::*operation)(Addrs &) const, Addrs &addrs) {
    setBench(&aBench);
    const String error = (this->*operation)(addrs);
    setBench(nullptr);
    return error;
}

String AddrSchemeSym::proxies(Addrs &) const {
    return "address scheme does not support proxy-side addresses";
}

void AddrSchemeSym::setBench(const BenchSym *const aBench) {
    theBench = aBench;
}

BenchSideSym *AddrSchemeSym::benchSide(const String &name) const {
    return theBench ? theBench->side(name) : nullptr;
}

String AddrSchemeSym::kind() const {
    return getString("kind");
}

void AddrSchemeSym::kind(const String &aKind) {
    SymTblItem *const ki = rec()->declared("kind");
    Assert(!ki->sym());
    ki->sym(std::make_unique<StringSym>(aKind));
}

const char *AddrSchemeSym::maskFault(const WkxNetAddrSym &mask) {
    const NetAddr addr = mask.val();
    in_addr parsed;
    // inet_pton() wants all four decimal octets, so a host name or a short form such as 10.1 is
    // refused.
    if (!addr.host() || inet_pton(AF_INET, addr.host().cstr(), &parsed) != 1)
        return "addr_mask must be a dotted IPv4 address";
    int bits = -1;
    // A mask without a subnet passes, while /0 and /33 do not.
    if (mask.subnet(bits) && (bits < 1 || bits > 32))
        return "addr_mask subnet must be 1 to 32 bits";
    return nullptr;
}

bool AddrSchemeSym::positive(const double x) {
    // Infinity would pass x > 0 alone, hence the separate finite test; NaN fails both.
    return std::isfinite(x) && x > 0;
}

String AddrSchemeSym::rangeText(const WkxNetAddrSym &mask, const int third, const int thirdCount,
                                const int fourth, const int fourthCount) {
    const NetAddr addr = mask.val();
    std::ostringstream hostPort;
    hostPort << addr;
    const String image = Stream2String(hostPort);

    const char *const dot1 = image.chr('.');
    Assert(dot1);
    const char *const dot2 = std::strchr(dot1 + 1, '.');
    Assert(dot2);

    std::ostringstream os;
    os << image(0, static_cast<int>(dot2 + 1 - image.cstr()));
    printOctet(os, third, thirdCount);
    os << '.';
    printOctet(os, fourth, fourthCount);
    if (addr.port() >= 0)
        os << ':' << addr.port();
    int subnet = -1;
    if (mask.subnet(subnet))
        os << '/' << subnet;
    return Stream2String(os);
}

void AddrSchemeSym::addAddr(const WkxNetAddrSym &mask, const int third, const int fourth,
                            const int bits, WkxNetAddrSym &addrSym) {
    String ifName;
    String host;
    int port = -1;
    int textBits = -1;
    // Both counts are 1, so the text holds a single address and no range. textBits goes unused
    // because the subnet is settled below.
    const bool addr =
        wkxIsNetAddr(rangeText(mask, third, 1, fourth, 1), ifName, host, port, textBits);
    Assert(addr);
    addrSym.setVal(NetAddr(host, port));

    int maskBits = -1;
    if (!mask.subnet(maskBits)) {
        if (bits > 0)
            addrSym.setSubnet(bits);
        return;
    }
    // With /16 in the mask and 22 computed, this warns and keeps 16.
    if (bits > 0 && bits != maskBits) {
        std::clog << mask.loc() << "warning: subnet in side's addr_mask (/" << maskBits
                  << ") differs from computed subnet (/" << bits << "); using /" << maskBits
                  << '\n';
    }
    addrSym.setSubnet(maskBits);
}

double AddrSchemeSym::agentCount(const double hosts, const double load, const double agentLoad) {
    // With 3 hosts, load 1000 and agent load 150, 7 agents carry the load; 7 agents need 3 on each
    // host, which gives 9.
    const double agents = nearestMultiple(load, agentLoad);
    return nearestMultiple(agents, hosts) * hosts;
}
