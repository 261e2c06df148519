/*
 * Gets robot and server addresses from one base routine, which is given the bench side and an
 * offset for the third octet (0 or 128).
 */
#include "wkx/Saltire3AsSym.h"

Saltire3AsSym::Saltire3AsSym() : VerThreeAsSym("Saltire3As") {
    kind("Saltire-3");
}

std::unique_ptr<SynSym> Saltire3AsSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<Saltire3AsSym>(*this) : nullptr;
}

String Saltire3AsSym::robots(Addrs &addrs) const {
    return addresses(benchSide("client"), 0, addrs);
}

String Saltire3AsSym::servers(Addrs &addrs) const {
    return addresses(benchSide("server"), 128, addrs);
}
