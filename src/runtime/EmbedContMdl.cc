#include "runtime/EmbedContMdl.h"

#include "base/rndDistrStat.h"
#include "runtime/ContentCfg.h"
#include "runtime/ContentKindCfg.h"
#include "runtime/ContentMgr.h"
#include "xstd/Assert.h"
#include "xstd/RndDistr.h"
#include "xstd/gadgets.h"
#include "xstd/saturated.h"

#include <algorithm>
#include <iostream>

void EmbedContMdl::configure(const ContentKindCfg &cfg) {
    Assert(!isConfigured);
    isConfigured = true;

    theEmbedCount = cfg.embedObjCnt();
    if (theEmbedCount) {
        const AggrStat stat = rndDistrStat(theEmbedCount, 1, 10000);
        theMeanCount = stat.count() > 0 ? stat.mean() : -1;
    }

    Array<const ContentKindCfg *> kinds;
    cfg.mayContain(kinds, theSelector, theProbs);
    TheContentMgr->getAll(kinds, theCfgs);
    Assert(theCfgs.count() == theProbs.count());

    if (theEmbedCount && theCfgs.empty()) {
        std::cerr << cfg.loc() << "the number of embedded objects per container is specified, "
                  << "but object content types are undefined" << std::endl;
        exitOnFatalError();
    }
    if (!theEmbedCount && !theCfgs.empty()) {
        std::cerr << cfg.loc() << "object content types are specified, "
                  << "but the number of embedded objects per container is not" << std::endl;
        exitOnFatalError();
    }
}

double EmbedContMdl::embedShare(const ContentCfg &cfg) const {
    for (int i = 0; i < theCfgs.count(); ++i) {
        if (theCfgs[i] == &cfg)
            return theProbs[i] * theMeanCount;
    }
    return 0;
}

int EmbedContMdl::embedCount(RndGen &gen) const {
    if (!theEmbedCount)
        return 0;
    // a negative draw means no embedded objects, not a broken container
    return std::max(SaturatedInt32(ClampedInt64(theEmbedCount->trialWith(gen))), 0);
}

ObjId EmbedContMdl::embedOid(RndGen &gen, const ObjId &container, int &count) const {
    Assert(theEmbedCount);
    Assert(theSelector);
    ObjId oid = container;
    const UniqId &world = container.world();
    // a complemented counter never names a robot's own world; a world without its stamp
    // (a foreign URL's) cannot take a positive counter and stays as it is
    const int32_t counter = ~world.counter() & 0x7FFFFFFF;
    if (counter <= 0 || (world.secs() > 0 && world.mix() > 0))
        oid.world(UniqId(world.secs(), world.mix(), counter));
    const int idx = static_cast<int>(theSelector->trialWith(gen));
    Assert(0 <= idx && idx < theCfgs.count());
    oid.type(theCfgs[idx]->id());
    ++count;
    Assert(count <= TheMaxEmbedCount);
    // the container's name shifted by a byte with the count in it, wrapped to stay positive
    oid.name(
        wrappedAbs(static_cast<uint32_t>(container.name()) * 256u + static_cast<uint32_t>(count)));
    return oid;
}
