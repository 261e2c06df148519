/*
 * Chooses the bench side and the starting third octet for servers and proxies, and leaves the
 * address building and the returned String to addresses().
 */
#include "wkx/Kestrel4AsSym.h"

Kestrel4AsSym::Kestrel4AsSym() : VerFourAsSym("Kestrel4As") {
    kind("Kestrel-4");
}

std::unique_ptr<SynSym> Kestrel4AsSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<Kestrel4AsSym>(*this) : nullptr;
}

String Kestrel4AsSym::servers(Addrs &addrs) const {
    return addresses(benchSide("server"), 128, addrs);
}

String Kestrel4AsSym::proxies(Addrs &addrs) const {
    return addresses(benchSide("proxy"), 128, addrs);
}
