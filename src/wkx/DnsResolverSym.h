// The name servers of a robot: the "DnsResolver" record.
#ifndef TYXA_WKX_DNSRESOLVERSYM_H
#define TYXA_WKX_DNSRESOLVERSYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/Array.h"
#include "xstd/NetAddr.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <memory>

// Members: servers (addr[]), timeout (time).
class DnsResolverSym : public WkxRecSym {
public:
    DnsResolverSym();
    DnsResolverSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "DnsResolver", besides what a record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    // appends the name-server addresses; false when unset
    bool servers(Array<NetAddr> &addrs) const;
    Time timeout() const;
};

#endif
