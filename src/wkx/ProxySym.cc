#include "wkx/ProxySym.h"

#include "wkx/CacheSym.h"
#include "wkx/RobotSym.h"
#include "wkx/ServerSym.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

ProxySym::ProxySym() : AgentSym("Proxy") {
    theRec->add("Robot", "client");
    theRec->add("Server", "server");
    // Starts as an empty record, so a value being present does not yet mean that the cache was
    // configured; cache() makes that distinction.
    theRec->add("Cache", "cache", std::make_unique<CacheSym>());
}

ProxySym::ProxySym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : AgentSym(aType, std::move(aRec)) {}

bool ProxySym::isA(const String &type) const {
    return type == "Proxy" || AgentSym::isA(type);
}

std::unique_ptr<SynSym> ProxySym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

RobotSym *ProxySym::client() const {
    SymTblItem *const ci = ownedRec()->declared("client");
    return memberValue<RobotSym>(*ci);
}

ServerSym *ProxySym::server() const {
    SymTblItem *const si = ownedRec()->declared("server");
    return memberValue<ServerSym>(*si);
}

CacheSym *ProxySym::cache() const {
    SymTblItem *const ci = ownedRec()->declared("cache");
    return requiredRecord<CacheSym>(*this, *ci, "must configure cache for each proxy");
}
