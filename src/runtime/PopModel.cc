#include "runtime/PopModel.h"

#include "base/PopDistr.h"
#include "runtime/PopModelCfg.h"
#include "xstd/Assert.h"
#include "xstd/Rnd.h"

#include <algorithm>
#include <cmath>
#include <iostream>

void PopModel::configure(const PopModelCfg &cfg) {
    thePopDistr = cfg.popDistr;
    if (cfg.hotSetFrac)
        theHotSetFrac = *cfg.hotSetFrac;
    if (cfg.hotSetProb)
        theHotSetProb = *cfg.hotSetProb;
    if (!thePopDistr) {
        std::cerr << cfg.loc << "popularity distribution is required if PopModel is used"
                  << std::endl;
        exitOnFatalError();
    }
}

int32_t PopModel::hotWindow(const int32_t lastOid, const int32_t wss) const {
    // rounded half up; a window wider than the world is the whole world, which also keeps
    // a large fraction from overflowing
    const double w = std::floor(wss * theHotSetFrac + 0.5);
    if (!(w < lastOid))
        return lastOid;
    return w < 1 ? 1 : static_cast<int32_t>(w);
}

int32_t PopModel::choose(RndGen &gen, int32_t lastOid, int32_t wss, const int32_t hotPos,
                         bool &hot) const {
    Assert(thePopDistr);
    Assert(wss != 0 && lastOid > 0);

    hot = false;
    // no draw while the hot set is off, so the generator's sequence stays as it was
    if (theHotSetProb > 0)
        hot = gen.unitTrial() < theHotSetProb;

    if (hot) {
        const int32_t w = wss < 0 ? lastOid : hotWindow(lastOid, wss);
        lastOid = std::min(lastOid, std::max(hotPos, w));
        wss = w;
    }

    const int32_t base = 0 < wss && wss < lastOid ? lastOid - wss : 0;
    const int32_t name = base + thePopDistr->choose(gen, lastOid - base);
    Assert(0 < name && name <= lastOid);
    return name;
}
