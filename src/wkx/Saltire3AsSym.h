// The "Saltire-3" address scheme: robot and server ranges sized by the bench's loads.
#ifndef TYXA_WKX_SALTIRE3ASSYM_H
#define TYXA_WKX_SALTIRE3ASSYM_H

#include "wkx/VerThreeAsSym.h"
#include "xstd/String.h"

#include <memory>

// No proxy-side addresses.
class Saltire3AsSym : public VerThreeAsSym {
public:
    Saltire3AsSym();
    Saltire3AsSym(const Saltire3AsSym &other) = default;

    std::unique_ptr<SynSym> dupe(const String &type) const override;

    // client side, third octets from 1
    String robots(Addrs &addrs) const override;
    // server side, third octets from 129
    String servers(Addrs &addrs) const override;
};

#endif
