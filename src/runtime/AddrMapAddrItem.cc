/*
 * Asserts that the one real address is set and is no domain name.
 */
#include "runtime/AddrMapAddrItem.h"

#include "xstd/Assert.h"

AddrMapAddrItem::AddrMapAddrItem(const NetAddr &aName, const NetAddr &anAddr)
    : AddrMapItem(aName), theAddr(anAddr) {
    Assert(theAddr);
    Assert(!theAddr.isDomainName());
}
