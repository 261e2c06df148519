// What the address map reads from one AddrMap record.
#ifndef TYXA_APP_ADDRMAPSYMCFG_H
#define TYXA_APP_ADDRMAPSYMCFG_H

#include "runtime/AddrMapCfg.h"

class AddrMapSym;

// The record belongs to the caller and outlives this.
class AddrMapSymCfg : public AddrMapCfg {
public:
    explicit AddrMapSymCfg(const AddrMapSym &aSym) : theSym(aSym) {}

    FileLoc loc() const override;
    void names(Array<NetAddr> &addrs) const override;
    void addresses(Array<NetAddr> &addrs) const override;

protected:
    const AddrMapSym &theSym;
};

#endif
