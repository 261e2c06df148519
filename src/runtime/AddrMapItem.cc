/*
 * Asserts that an item has a name, be it an IP address or a domain name.
 */
#include "runtime/AddrMapItem.h"

#include "xstd/Assert.h"

AddrMapItem::AddrMapItem(const NetAddr &aName) : theName(aName) {
    Assert(theName);
}

AddrMapItem::~AddrMapItem() = default;
