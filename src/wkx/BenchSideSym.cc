#include "wkx/BenchSideSym.h"

#include "wkx/WkxArraySym.h"
#include "wkx/WkxNetAddrSym.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

BenchSideSym::BenchSideSym() : WkxRecSym("BenchSide") {
    theRec->add("addr[]", "hosts");
    theRec->add("rate", "max_host_load");
    theRec->add("rate", "max_agent_load");
    theRec->add("addr", "addr_mask");
}

// The members come with aRec, and the bench pointer starts null.
BenchSideSym::BenchSideSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool BenchSideSym::isA(const String &type) const {
    return type == "BenchSide" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> BenchSideSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

WkxArraySym *BenchSideSym::hosts() const {
    return getArraySym("hosts");
}

bool BenchSideSym::hostAddrs(Array<NetAddr> &addrs) const {
    const WkxArraySym *const items = hosts();
    // The array is left untouched on failure, and earlier contents are kept on success.
    if (!items)
        return false;
    for (int i = 0; i < items->count(); ++i)
        addrs.append(symAs<WkxNetAddrSym>(items->item(i), "addr")->val());
    return true;
}

bool BenchSideSym::maxHostLoad(double &load) const {
    return getRate("max_host_load", load);
}

bool BenchSideSym::maxAgentLoad(double &load) const {
    return getRate("max_agent_load", load);
}

NetAddr BenchSideSym::addrMask() const {
    return getNetAddr("addr_mask");
}

WkxNetAddrSym *BenchSideSym::addrMaskSym() const {
    SymTblItem *const mi = ownedRec()->declared("addr_mask");
    return memberValue<WkxNetAddrSym>(*mi);
}
