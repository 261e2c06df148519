/*
 * Declares the cache's capacity and port and reads each back with the record getter for its type.
 */
#include "wkx/CacheSym.h"

#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

CacheSym::CacheSym() : WkxRecSym("Cache") {
    // Neither member is given a default symbol, so both start unset in a new cache.
    theRec->add("size", "capacity");
    theRec->add("int", "icp_port");
}

CacheSym::CacheSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool CacheSym::isA(const String &type) const {
    return type == "Cache" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> CacheSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

bool CacheSym::capacity(BigSize &cap) const {
    return getSize("capacity", cap);
}

bool CacheSym::icpPort(int &port) const {
    return getInt("icp_port", port);
}
