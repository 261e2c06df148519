// The base of the records placed on a list of addresses.
#ifndef TYXA_WKX_HOSTSBASEDSYM_H
#define TYXA_WKX_HOSTSBASEDSYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/Array.h"
#include "xstd/String.h"

#include <memory>

class WkxNetAddrSym;

// Member: addresses (addr[]). The type name is the creator's.
class HostsBasedSym : public WkxRecSym {
public:
    explicit HostsBasedSym(const String &aType);
    HostsBasedSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "HostsBased", besides what a record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    // 0 when unset or empty
    int hostCount() const;
    // item idx of addresses; null when unset or empty
    WkxNetAddrSym *host(int idx) const;
    // appends every item; false when unset or empty
    bool addresses(Array<WkxNetAddrSym *> &addrs) const;
};

#endif
