// A visible name standing for several real addresses, one drawn per request.
#ifndef TYXA_RUNTIME_ADDRMAPLISTITEM_H
#define TYXA_RUNTIME_ADDRMAPLISTITEM_H

#include "runtime/AddrMapItem.h"
#include "xstd/Array.h"

class AddrMapListItem : public AddrMapItem {
public:
    AddrMapListItem(const NetAddr &aName, const Array<NetAddr> &addrs);

    int addrCount() const override { return theAddrs.count(); }
    const NetAddr &addrAt(int idx) const override { return theAddrs[idx]; }
    // uniformly, from one generator that all list items share
    const NetAddr &selectAddr() const override;

private:
    Array<NetAddr> theAddrs; // in the configured order
};

#endif
