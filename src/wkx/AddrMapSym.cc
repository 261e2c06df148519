/*
 * Declares the two address lists of the record and reads both through the same record getter.
 */
#include "wkx/AddrMapSym.h"

#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

AddrMapSym::AddrMapSym() : WkxRecSym("AddrMap") {
    theRec->add("addr[]", "addresses");
    theRec->add("addr[]", "names");
}

// No members are declared here, so aRec is expected to bring addresses and names with it.
AddrMapSym::AddrMapSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool AddrMapSym::isA(const String &type) const {
    return type == "AddrMap" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> AddrMapSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

bool AddrMapSym::addresses(Array<NetAddr> &addrs) const {
    return getNetAddrs("addresses", addrs);
}

bool AddrMapSym::names(Array<NetAddr> &addrs) const {
    return getNetAddrs("names", addrs);
}
