/*
 * Appends the groups that have members and adds up their sizes, so an address in two groups counts
 * twice.
 */
#include "runtime/AddrSubsts.h"

Global<AddrSubsts> TheAddrSubsts;

void AddrSubsts::configure(const Array<Array<NetAddr>> &groups) {
    for (int i = 0; i < groups.count(); ++i) {
        if (groups[i].empty())
            continue;
        theGroups.append(groups[i]);
        theCount += groups[i].count();
    }
}

AddrSubstsIter AddrSubsts::iter(const NetAddr &addr) const {
    return AddrSubstsIter(*this, addr);
}
