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

// Over TheViservs, ThePubWorlds and TheAddrMap: entry v of ThePubWorlds is the public
// world of viserv v, so viservs are registered with their worlds through findOrAdd.
namespace Viserv {
// the address-map name index of a registered viserv
int32_t host(int32_t viserv);
// the name of that address-map entry: the address that URLs carry
const NetAddr &addr(int32_t viserv);
// the viserv of an address-map name index
bool find(int32_t nameIdx, int32_t &viserv);
// the viserv of an address-map name index, registered with an empty public world when
// the name is new; added tells whether it was
int32_t findOrAdd(int32_t nameIdx, bool &added);
int32_t findOrAdd(int32_t nameIdx);
// the new viserv, the old count, without a world: for fixtures that append their own
int32_t add(int32_t nameIdx);
} // namespace Viserv

#endif
