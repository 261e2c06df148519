// Visible servers: the names under which robots reach origin servers, numbered in the
// order this process learns them.
#ifndef TYXA_RUNTIME_VISERV_H
#define TYXA_RUNTIME_VISERV_H

#include "xstd/Array.h"
#include "xstd/Global.h"

#include <cstdint>

class NetAddr;

// Entry v holds the address-map name index of viserv v.
extern Global<Array<int32_t>> TheViservs;
static GlobalUse TheViservsUse(TheViservs);

// Over TheViservs and TheAddrMap; whoever adds a viserv appends its public world to
// ThePubWorlds at the same index.
namespace Viserv {
// the address-map name index of a registered viserv
int32_t host(int32_t viserv);
// the name of that address-map entry: the address that URLs carry
const NetAddr &addr(int32_t viserv);
// the viserv of an address-map name index
bool find(int32_t nameIdx, int32_t &viserv);
// the new viserv, the old count
int32_t add(int32_t nameIdx);
} // namespace Viserv

#endif
