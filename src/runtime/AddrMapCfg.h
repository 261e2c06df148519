// What the address map reads from one AddrMap record, without depending on the language.
#ifndef TYXA_RUNTIME_ADDRMAPCFG_H
#define TYXA_RUNTIME_ADDRMAPCFG_H

#include "xstd/Array.h"
#include "xstd/FileLoc.h"
#include "xstd/NetAddr.h"

// The application implements it over the record.
class AddrMapCfg {
public:
    virtual ~AddrMapCfg();

    // where the record is written, for configuration messages
    virtual FileLoc loc() const = 0;
    // each appends its list; nothing when unset
    virtual void names(Array<NetAddr> &addrs) const = 0;
    virtual void addresses(Array<NetAddr> &addrs) const = 0;
};

#endif
