#include "runtime/AddrMapListItem.h"

#include "xstd/Assert.h"
#include "xstd/Rnd.h"

AddrMapListItem::AddrMapListItem(const NetAddr &aName, const Array<NetAddr> &addrs)
    : AddrMapItem(aName), theAddrs(addrs) {
    for (int i = 0; i < theAddrs.count(); ++i) {
        const NetAddr &addr = theAddrs[i];
        Assert(!addr.isDomainName());
    }
}

const NetAddr &AddrMapListItem::selectAddr() const {
    // seeded with the default seed at its first draw, apart from other generators
    static RndGen TheRng;
    Assert(!theAddrs.empty());
    return theAddrs[TheRng.trial() % theAddrs.count()];
}
