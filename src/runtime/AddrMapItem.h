// A visible name of the address map and the real addresses behind it.
#ifndef TYXA_RUNTIME_ADDRMAPITEM_H
#define TYXA_RUNTIME_ADDRMAPITEM_H

#include "xstd/NetAddr.h"

class AddrMapItem {
public:
    explicit AddrMapItem(const NetAddr &aName);
    virtual ~AddrMapItem();

    const NetAddr &name() const { return theName; }

    virtual int addrCount() const = 0;
    virtual const NetAddr &addrAt(int idx) const = 0;
    // the address for one request
    virtual const NetAddr &selectAddr() const = 0;

protected:
    NetAddr theName; // may be a domain name
};

#endif
