// Groups of addresses that may stand in for one another when connections are reused.
#ifndef TYXA_RUNTIME_ADDRSUBSTS_H
#define TYXA_RUNTIME_ADDRSUBSTS_H

#include "runtime/AddrSubstsIter.h"
#include "xstd/Array.h"
#include "xstd/Global.h"
#include "xstd/NetAddr.h"

class AddrSubsts {
public:
    // appends each group given, in order; empty groups are skipped
    void configure(const Array<Array<NetAddr>> &groups);

    // the addresses of all groups
    int count() const { return theCount; }
    int groupCount() const { return theGroups.count(); }
    const Array<NetAddr> &group(int idx) const { return theGroups[idx]; }

    // on the first substitute of addr
    AddrSubstsIter iter(const NetAddr &addr) const;

private:
    Array<Array<NetAddr>> theGroups; // none empty, members in the configured order
    int theCount = 0;
};

// the application configures it before any agent exists
extern Global<AddrSubsts> TheAddrSubsts;
static GlobalUse TheAddrSubstsUse(TheAddrSubsts);

#endif
