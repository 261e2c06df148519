// The "Tamber-4" address scheme: robots in host blocks, servers as the bench lists them.
#ifndef TYXA_WKX_TAMBER4ASSYM_H
#define TYXA_WKX_TAMBER4ASSYM_H

#include "wkx/VerFourAsSym.h"
#include "xstd/String.h"

#include <memory>

// No proxy-side addresses.
class Tamber4AsSym : public VerFourAsSym {
public:
    Tamber4AsSym();
    Tamber4AsSym(const Tamber4AsSym &other) = default;

    std::unique_ptr<SynSym> dupe(const String &type) const override;

    // a copy of the server side's hosts
    String servers(Addrs &addrs) const override;
};

#endif
