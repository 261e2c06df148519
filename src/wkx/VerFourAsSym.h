// The base of the "-4" address schemes: host blocks of whole third octets.
#ifndef TYXA_WKX_VERFOURASSYM_H
#define TYXA_WKX_VERFOURASSYM_H

#include "wkx/AddrSchemeSym.h"
#include "xstd/String.h"

class BenchSideSym;

// Every host of a side gets a block of 1, 2, 4, ... 128 third-octet values
// with fourth octets 1 to 250; each address serves agents_per_addr agents.
// Robots come from the client side in the lower half of the third octet.
class VerFourAsSym : public AddrSchemeSym {
public:
    bool agentsPerAddr(int &out) const;

    // client side, third octets from 0
    String robots(Addrs &addrs) const override;

protected:
    explicit VerFourAsSym(const String &type);
    VerFourAsSym(const VerFourAsSym &other) = default;

    // the agents of one side, third octets counted from offset
    String addresses(BenchSideSym *side, int offset, Addrs &addrs) const;
};

#endif
