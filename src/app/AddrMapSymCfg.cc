/*
 * Answers each question of the address map by forwarding it to the wrapped record and keeps no
 * state.
 */
#include "app/AddrMapSymCfg.h"

#include "wkx/AddrMapSym.h"

FileLoc AddrMapSymCfg::loc() const {
    return theSym.loc();
}

void AddrMapSymCfg::names(Array<NetAddr> &addrs) const {
    theSym.names(addrs);
}

void AddrMapSymCfg::addresses(Array<NetAddr> &addrs) const {
    theSym.addresses(addrs);
}
