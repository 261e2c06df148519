// A visible name standing for one real address.
#ifndef TYXA_RUNTIME_ADDRMAPADDRITEM_H
#define TYXA_RUNTIME_ADDRMAPADDRITEM_H

#include "runtime/AddrMapItem.h"

// With a single address there is nothing to choose: addrAt ignores its index, leaving the range
// check to AddrMap::addrAt, and selectAddr gives the same address.
class AddrMapAddrItem : public AddrMapItem {
public:
    AddrMapAddrItem(const NetAddr &aName, const NetAddr &anAddr);

    int addrCount() const override { return 1; }
    const NetAddr &addrAt(int) const override { return theAddr; }
    const NetAddr &selectAddr() const override { return theAddr; }

private:
    NetAddr theAddr;
};

#endif
