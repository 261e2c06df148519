// The hosts and loads of one side of the test bench: the "BenchSide" record.
#ifndef TYXA_WKX_BENCHSIDESYM_H
#define TYXA_WKX_BENCHSIDESYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/Array.h"
#include "xstd/NetAddr.h"
#include "xstd/String.h"

#include <memory>

class BenchSym;
class WkxArraySym;
class WkxNetAddrSym;

// Members: hosts (addr[]), max_host_load (rate), max_agent_load (rate),
// addr_mask (addr). Also refers to its bench (not owned): null in a new or
// copied side until the bench hands the side out.
class BenchSideSym : public WkxRecSym {
public:
    BenchSideSym();
    BenchSideSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "BenchSide", besides what a record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members, without a bench
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    const BenchSym *bench() const { return theBench; }
    void bench(const BenchSym *aBench) { theBench = aBench; }

    // null when unset or empty
    WkxArraySym *hosts() const;
    // appends every host address; false when unset or empty
    bool hostAddrs(Array<NetAddr> &addrs) const;
    // requests per second
    bool maxHostLoad(double &load) const;
    bool maxAgentLoad(double &load) const;
    NetAddr addrMask() const;
    // null when unset
    WkxNetAddrSym *addrMaskSym() const;

private:
    const BenchSym *theBench = nullptr;
};

#endif
