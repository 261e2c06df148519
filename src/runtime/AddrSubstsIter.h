// Walks the substitutes of one address: every other member of every group holding it.
#ifndef TYXA_RUNTIME_ADDRSUBSTSITER_H
#define TYXA_RUNTIME_ADDRSUBSTSITER_H

#include "xstd/NetAddr.h"

class AddrSubsts;

// A member of two groups that hold the address is visited twice.
class AddrSubstsIter {
public:
    // on the first substitute
    AddrSubstsIter(const AddrSubsts &aSubsts, const NetAddr &anAddr);

    bool atEnd() const;
    const NetAddr &addr() const;

    AddrSubstsIter &operator++();

private:
    // from the current member on, to the next one that stands in for the address
    void next();

    const AddrSubsts &theSubsts;
    NetAddr theAddr; // whose substitutes are walked
    int theGroupIdx = 0;
    int theMemberIdx = 0;
    bool theGroupHoldsAddr = false; // the current group is known to hold the address
};

#endif
