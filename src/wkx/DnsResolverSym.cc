/*
 * Declares two typed members on a fresh record and reads them back by name through the record's
 * typed getters, so the names in the constructor and in the accessors must stay the same.
 */
#include "wkx/DnsResolverSym.h"

#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

DnsResolverSym::DnsResolverSym() : WkxRecSym("DnsResolver") {
    theRec->add("addr[]", "servers");
    theRec->add("time", "timeout");
}

// Adds no members: aRec has to bring servers and timeout itself.
DnsResolverSym::DnsResolverSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool DnsResolverSym::isA(const String &type) const {
    return type == "DnsResolver" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> DnsResolverSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

bool DnsResolverSym::servers(Array<NetAddr> &addrs) const {
    return getNetAddrs("servers", addrs);
}

Time DnsResolverSym::timeout() const {
    return getTime("timeout");
}
