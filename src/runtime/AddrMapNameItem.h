// An IP address that is its own visible name.
#ifndef TYXA_RUNTIME_ADDRMAPNAMEITEM_H
#define TYXA_RUNTIME_ADDRMAPNAMEITEM_H

#include "runtime/AddrMapItem.h"

class AddrMapNameItem : public AddrMapItem {
public:
    explicit AddrMapNameItem(const NetAddr &aName);

    int addrCount() const override { return 1; }
    const NetAddr &addrAt(int) const override { return theName; }
    const NetAddr &selectAddr() const override { return theName; }
};

#endif
