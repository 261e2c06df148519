/*
 * Asks the map anew at each step, so the map must outlive the iterator; addr past the end fails an
 * assertion.
 */
#include "runtime/AddrMapIter.h"

#include "runtime/AddrMap.h"

bool AddrMapIter::atEnd() const {
    return thePos >= theMap.addrCount(theNameIdx);
}

const NetAddr &AddrMapIter::addr() const {
    return theMap.addrAt(theNameIdx, thePos);
}

const NetAddr &AddrMapIter::name() const {
    return theMap.name(theNameIdx);
}
