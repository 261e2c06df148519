/*
 * Finds the world of a viserv and adds up the worlds' wss; each entry must already hold a world.
 */
#include "runtime/PubWorlds.h"

#include "xstd/Assert.h"

Global<PubWorlds> ThePubWorlds;

PubWorld &PubWorlds::world(const int32_t viserv) const {
    Assert(0 <= viserv && viserv < count());
    Assert(theItems[viserv]);
    return *theItems[viserv];
}

int64_t PubWorlds::totalWss() const {
    int64_t total = 0;
    for (int32_t v = 0; v < count(); ++v) {
        // A world without a positive wss answers -1, which must stay out of the sum.
        const int64_t wss = world(v).totalWss();
        if (wss > 0)
            total += wss;
    }
    return total > 0 ? total : -1;
}
