// The base of the "-3" address scheme: one range of third and fourth octets per side.
#ifndef TYXA_WKX_VERTHREEASSYM_H
#define TYXA_WKX_VERTHREEASSYM_H

#include "wkx/AddrSchemeSym.h"
#include "xstd/String.h"

class BenchSideSym;

// One agent per address. Robots take third octets from 1, servers from 129;
// a side never reaches into the other half.
class VerThreeAsSym : public AddrSchemeSym {
protected:
    explicit VerThreeAsSym(const String &type) : AddrSchemeSym(type) {}
    VerThreeAsSym(const VerThreeAsSym &other) = default;

    // the agents of one side: robots for offset 0, servers for offset 128
    String addresses(BenchSideSym *side, int offset, Addrs &addrs) const;
};

#endif
