/*
 * Numbers visible servers by their position in one growing array of address-map name indexes.
 * Lookups scan it from the front, and findOrAdd registers a missing name by appending an empty
 * public world and then the name, so that one number indexes both arrays.
 */
#include "runtime/Viserv.h"

#include "runtime/AddrMap.h"
#include "runtime/PubWorlds.h"
#include "xstd/Assert.h"

#include <memory>

Global<Array<int32_t>> TheViservs;

int32_t Viserv::host(const int32_t viserv) {
    Assert(0 <= viserv && viserv < TheViservs->count());
    return (*TheViservs)[viserv];
}

const NetAddr &Viserv::addr(const int32_t viserv) {
    return TheAddrMap->name(host(viserv));
}

bool Viserv::find(const int32_t nameIdx, int32_t &viserv) {
    for (int32_t v = 0; v < TheViservs->count(); ++v) {
        if ((*TheViservs)[v] == nameIdx) {
            viserv = v;
            return true;
        }
    }
    return false;
}

int32_t Viserv::findOrAdd(const int32_t nameIdx, bool &added) {
    int32_t viserv = -1;
    added = !find(nameIdx, viserv);
    if (!added)
        return viserv;
    // Equal counts before the two appends keep the numbering aligned: with 3 entries in each, the
    // new world and the new name both land at 3.
    Assert(ThePubWorlds->count() == TheViservs->count());
    ThePubWorlds->append(std::make_unique<PubWorld>());
    return add(nameIdx);
}

int32_t Viserv::findOrAdd(const int32_t nameIdx) {
    bool added = false;
    return findOrAdd(nameIdx, added);
}

int32_t Viserv::add(const int32_t nameIdx) {
    TheViservs->append(nameIdx);
    return TheViservs->count() - 1;
}
