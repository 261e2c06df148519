/*
 * Takes server and proxy addresses from their own bench sides through one base routine, with the
 * same offset of 128 for both.
 */
#include "wkx/Saltire4AsSym.h"

Saltire4AsSym::Saltire4AsSym() : VerFourAsSym("Saltire4As") {
    kind("Saltire-4");
}

std::unique_ptr<SynSym> Saltire4AsSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<Saltire4AsSym>(*this) : nullptr;
}

String Saltire4AsSym::servers(Addrs &addrs) const {
    return addresses(benchSide("server"), 128, addrs);
}

String Saltire4AsSym::proxies(Addrs &addrs) const {
    return addresses(benchSide("proxy"), 128, addrs);
}
