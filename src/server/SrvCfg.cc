#include "server/SrvCfg.h"

#include "runtime/ContentMgr.h"
#include "runtime/PopModel.h"
#include "runtime/ServerGroupCfg.h"
#include "server/SrvRepTypes.h"
#include "xstd/Assert.h"
#include "xstd/ConstDistr.h"
#include "xstd/Rnd.h"
#include "xstd/cfgMessage.h"

#include <ostream>
#include <utility>

SrvCfg::SrvCfg() = default;

SrvCfg::~SrvCfg() = default;

void SrvCfg::configure(ServerGroupCfg cfg) {
    Assert(!theContents && cfg.contents);

    // a redirect names an object the model repeats
    if (cfg.namesRedirects && !cfg.popModel) {
        cfgMessage(cfg.loc) << "server `" << cfg.kind
                            << "' has ``302 Found'' among its rep_types but no pop_model";
        cfgExit();
    }
    if (cfg.popModel) {
        thePopModel = std::make_unique<PopModel>();
        thePopModel->configure(*cfg.popModel);
    }

    theRepTypeSel = std::move(cfg.repTypeSel);
    if (!theRepTypeSel)
        theRepTypeSel = std::make_unique<ConstDistr>(rptBasic);
    theRepTypeSel->rndGen(GetNamedRndGen("server_req_types"));

    theContents = std::move(cfg.contents);
    Array<const ContentKindCfg *> kinds;
    Array<double> probs;
    const bool hasContents = theContents->contents(kinds, probs);
    Assert(hasContents && kinds.count());
    Array<ContentCfg *> cfgs;
    TheContentMgr->getAll(kinds, cfgs);
    for (int i = 0; i < cfgs.count(); ++i)
        theTypeIds.append(cfgs[i]->id());
}

bool SrvCfg::servesType(const int32_t typeId) const {
    for (int i = 0; i < theTypeIds.count(); ++i) {
        if (theTypeIds[i] == typeId)
            return true;
    }
    return false;
}
