// The public worlds of the visible servers, indexed by viserv.
#ifndef TYXA_RUNTIME_PUBWORLDS_H
#define TYXA_RUNTIME_PUBWORLDS_H

#include "runtime/PubWorld.h"
#include "xstd/Array.h"
#include "xstd/Global.h"

#include <cstdint>
#include <memory>

// Owns the worlds; entry v belongs to viserv v of TheViservs, so both grow together.
class PubWorlds : public Array<std::unique_ptr<PubWorld>> {
public:
    // the world of a registered viserv
    PubWorld &world(int32_t viserv) const;

    // the sum of the worlds' positive totalWss values; -1 when none is positive
    int64_t totalWss() const;
};

extern Global<PubWorlds> ThePubWorlds;
static GlobalUse ThePubWorldsUse(ThePubWorlds);

#endif
