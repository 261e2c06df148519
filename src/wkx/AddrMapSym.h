// Visible server names mapped to real addresses: the "AddrMap" record.
#ifndef TYXA_WKX_ADDRMAPSYM_H
#define TYXA_WKX_ADDRMAPSYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/Array.h"
#include "xstd/NetAddr.h"
#include "xstd/String.h"

#include <memory>

// Members: addresses (addr[]), names (addr[]).
class AddrMapSym : public WkxRecSym {
public:
    AddrMapSym();
    AddrMapSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "AddrMap", besides what a record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    // each appends its list; false when unset
    bool addresses(Array<NetAddr> &addrs) const;
    bool names(Array<NetAddr> &addrs) const;
};

#endif
