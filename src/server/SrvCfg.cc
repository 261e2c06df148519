#include "server/SrvCfg.h"

#include "app/PopModelCfgFiller.h"
#include "app/ServerSymContentCfg.h"
#include "runtime/ContentMgr.h"
#include "runtime/PopModel.h"
#include "server/SrvRepTypes.h"
#include "wkx/ServerSym.h"
#include "wkx/StringSym.h"
#include "wkx/WkxArraySym.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"
#include "xstd/ConstDistr.h"
#include "xstd/Rnd.h"
#include "xstd/cfgMessage.h"

#include <ostream>

// whether rep_types names "302 Found" at all
static bool NamesRedirects(const ServerSym &sym) {
    const WkxArraySym *items = sym.getArraySym("rep_types");
    if (!items)
        return false;
    const String &redir = TheSrvRepTypes.name(rpt302Found);
    for (int i = 0; i < items->count(); ++i) {
        if (symAs<StringSym>(items->item(i), "string")->value() == redir)
            return true;
    }
    return false;
}

SrvCfg::SrvCfg() = default;

SrvCfg::~SrvCfg() = default;

void SrvCfg::configure(const ServerSym &aServer) {
    Assert(!theServer);
    theServer = &aServer;

    // a redirect names an object the model repeats
    if (NamesRedirects(aServer) && !aServer.popModel()) {
        cfgMessage(aServer.loc()) << "server `" << aServer.kind()
                                  << "' has ``302 Found'' among its rep_types but no pop_model"
                                  << std::endl;
        exitOnCfgError();
    }
    if (const PopModelSym *pm = aServer.popModel()) {
        thePopModel = std::make_unique<PopModel>();
        thePopModel->configure(PopModelCfgFiller::Fill(pm));
    }

    theRepTypeSel = aServer.repTypes(TheSrvRepTypes.names());
    if (!theRepTypeSel)
        theRepTypeSel = std::make_unique<ConstDistr>(rptBasic);
    theRepTypeSel->rndGen(GetNamedRndGen("server_req_types"));

    theContents = std::make_unique<ServerSymContentCfg>(aServer);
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
