/*
 * Asserts that the name is no domain name, since it also serves as the real address.
 */
#include "runtime/AddrMapNameItem.h"

#include "xstd/Assert.h"

AddrMapNameItem::AddrMapNameItem(const NetAddr &aName) : AddrMapItem(aName) {
    Assert(!theName.isDomainName());
}
