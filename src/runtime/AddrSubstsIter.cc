/*
 * Finds substitutes by going through the groups in order. The constructor and operator++ both
 * finish in next, which rests on a substitute or runs past the last group; addr may be called only
 * in the first case.
 */
#include "runtime/AddrSubstsIter.h"

#include "runtime/AddrSubsts.h"

namespace {

bool Holds(const Array<NetAddr> &group, const NetAddr &addr) {
    for (int i = 0; i < group.count(); ++i) {
        if (group[i] == addr)
            return true;
    }
    return false;
}

} // namespace

AddrSubstsIter::AddrSubstsIter(const AddrSubsts &aSubsts, const NetAddr &anAddr)
    : theSubsts(aSubsts), theAddr(anAddr) {
    next();
}

bool AddrSubstsIter::atEnd() const {
    return theGroupIdx >= theSubsts.groupCount();
}

const NetAddr &AddrSubstsIter::addr() const {
    return theSubsts.group(theGroupIdx)[theMemberIdx];
}

AddrSubstsIter &AddrSubstsIter::operator++() {
    ++theMemberIdx;
    next();
    return *this;
}

void AddrSubstsIter::next() {
    // With groups {A,B}, {C,D} and {C,A}, the walk for A stops on B, passes over the second group
    // and stops on C.
    while (theGroupIdx < theSubsts.groupCount()) {
        const Array<NetAddr> &group = theSubsts.group(theGroupIdx);
        if (theMemberIdx >= group.count()) {
            theMemberIdx = 0;
            // Cleared so that the next group is searched for the address before its members are
            // offered.
            theGroupHoldsAddr = false;
            ++theGroupIdx;
        } else if (!theGroupHoldsAddr) {
            theGroupHoldsAddr = Holds(group, theAddr);
            if (!theGroupHoldsAddr) {
                theMemberIdx = 0;
                ++theGroupIdx;
            }
        } else if (group[theMemberIdx] == theAddr) {
            ++theMemberIdx;
        } else {
            return;
        }
    }
}
