// The "Kestrel-4" address scheme: robots, servers and proxies in host blocks.
#ifndef TYXA_WKX_KESTREL4ASSYM_H
#define TYXA_WKX_KESTREL4ASSYM_H

#include "wkx/VerFourAsSym.h"
#include "xstd/String.h"

#include <memory>

// Servers and proxies take the upper half of the third octet of their sides.
class Kestrel4AsSym : public VerFourAsSym {
public:
    Kestrel4AsSym();
    Kestrel4AsSym(const Kestrel4AsSym &other) = default;

    std::unique_ptr<SynSym> dupe(const String &type) const override;

    // server side, third octets from 128
    String servers(Addrs &addrs) const override;
    // proxy side, third octets from 128
    String proxies(Addrs &addrs) const override;
};

#endif
