#include "client/CltCfg.h"

#include "base/ObjId.h"
#include "base/OidGenStat.h"
#include "runtime/AddrMap.h"
#include "runtime/CltReqTypes.h"
#include "runtime/Comment.h"
#include "runtime/ErrorMgr.h"
#include "runtime/HostMap.h"
#include "runtime/ObjWorld.h"
#include "runtime/PopModel.h"
#include "runtime/PubWorld.h"
#include "runtime/PubWorlds.h"
#include "runtime/RobotGroupCfg.h"
#include "runtime/SrvRep.h"
#include "runtime/Viserv.h"
#include "xstd/Assert.h"
#include "xstd/ConstDistr.h"
#include "xstd/Rnd.h"
#include "xstd/RndDistr.h"
#include "xstd/cfgMessage.h"

#include <memory>
#include <ostream>
#include <utility>

namespace {

void badOrigin(const FileLoc &loc, const NetAddr &addr, const NetAddr &name) {
    Comment(0) << loc << "Robot cannot find"
               << " configuration for server@" << addr << " (visible as " << name << ")" << endc;
    exitOnCfgError();
}

} // namespace

SrvRep *CltCfg::ServerRep(HostCfg &host, const int32_t viserv) {
    if (!host.theServerRep)
        host.theServerRep = std::make_unique<SrvRep>(host.theAddr, viserv);
    return host.theServerRep.get();
}

Array<String> CltCfg::ReqTypeNames() {
    Array<String> names;
    for (int t = 0; t < rqtEnd; ++t)
        names.append(TheCltReqTypes.name(t));
    return names;
}

CltCfg::CltCfg() = default;

CltCfg::~CltCfg() = default;

void CltCfg::configure(RobotGroupCfg cfg) {
    Assert(!theReqTypeSel);
    theSettings = cfg.settings;

    if (cfg.popModel) {
        thePopModel = std::make_unique<PopModel>();
        thePopModel->configure(*cfg.popModel);
    }

    theReqTypeSel = std::move(cfg.reqTypeSel);
    if (!theReqTypeSel)
        theReqTypeSel = std::make_unique<ConstDistr>(rqtBasic);
    theReqTypeSel->rndGen(GetNamedRndGen("client_req_types"));

    theOriginSel = std::move(cfg.originSel);
    configureOrigins(cfg.origins);

    if (theSettings.recurrence > 0 && !thePopModel) {
        cfgMessage(loc()) << "popularity model must be specified for"
                          << " positive recurrence ratio (robot " << kind() << ")";
        cfgExit();
    }
}

void CltCfg::configureOrigins(const Array<NetAddr> &names) {
    if (!theOriginSel || names.empty()) {
        if (!active())
            return;
        cfgMessage(loc()) << "no origin addresses specified for active robot " << kind();
        cfgExit();
    }
    theOriginSel->rndGen(GetNamedRndGen("client_origins"));

    for (int i = 0; i < names.count(); ++i) {
        const NetAddr &name = names[i];
        int nameIdx = -1;
        if (!TheAddrMap->find(name, nameIdx)) {
            if (name.isDomainName()) {
                cfgMessage(SrcLoc())
                    << "visible server name " << name << " is not found in address maps";
                cfgExit();
            }
            TheAddrMap->add(name);
            const bool known = TheAddrMap->find(name, nameIdx);
            Assert(known);
        }

        bool added = false;
        const int32_t viserv = Viserv::findOrAdd(nameIdx, added);
        if (added)
            ThePubWorlds->world(viserv).create(UniqId::Create());
        theOrigins.append(viserv);

        for (AddrMapIter a = TheAddrMap->addrIter(nameIdx); !a.atEnd(); ++a) {
            int hostIdx = -1;
            if (!TheHostMap->find(a.addr(), hostIdx))
                badOrigin(loc(), a.addr(), name);
            ServerRep(*TheHostMap->at(hostIdx), viserv);
        }
    }
}

void CltCfg::startWarmup() {
    if (theWarmupPlan || didWarmup)
        return;
    theWarmupPlan = std::make_unique<ServerScan>();
    theWarmupPlan->init(theOrigins);
}

int32_t CltCfg::genViserv() {
    if (theWarmupPlan) {
        const int32_t viserv = theWarmupPlan->next();
        // A negative value means that the plan is used up. The same call then drops the plan and
        // goes on to the selector, so the caller still gets a viserv.
        if (viserv >= 0)
            return viserv;
        Assert(theWarmupPlan && !didWarmup);
        theWarmupPlan.reset();
        didWarmup = true;
    }
    Assert(theOriginSel);
    const int viservIdx = static_cast<int>(theOriginSel->trial());
    Assert(0 <= viservIdx && viservIdx < theOrigins.count());
    return theOrigins[viservIdx];
}

void CltCfg::chooseObj(ObjId &oid, ObjWorld &priv, PubWorld &pub, const double recurFactor,
                       RndGen &gen, OidGenStat *stat) const {
    const bool wantPublic = gen.unitTrial() < theSettings.publicInterest;
    const bool wantRepeat = gen.unitTrial() < recurFactor * theSettings.recurrence;
    if (stat)
        stat->recordNeed(wantRepeat, wantPublic);

    const bool privCanRep = priv.canRepeat();
    const bool pubCanRep = pub.canRepeat();
    // without a popularity model nothing is repeated, not even when no working set is left
    const bool canRepeat = thePopModel && (privCanRep || pubCanRep);
    const bool hasWss = priv.hasWss() || pub.localHasWss();

    bool repeated = false;
    bool isPublic = false;
    if (canRepeat && (wantRepeat || !hasWss)) {
        repeated = true;
        if (pubCanRep && (wantPublic || !privCanRep)) {
            pub.repeatOid(oid, thePopModel.get(), gen);
            isPublic = true;
        } else {
            Assert(privCanRep);
            priv.repeatOid(oid, thePopModel.get(), gen);
        }
    } else if (pub.localHasWss() && (wantPublic || !priv.hasWss())) {
        pub.newOid(oid);
        isPublic = true;
    } else {
        priv.newPrivOid(oid);
    }
    if (stat)
        stat->recordGen(repeated, isPublic);
}

void CltCfg::chooseReqType(ObjId &oid, const double specReqFactor, RndGen &gen) const {
    int reqType = rqtBasic;
    // One number is taken from gen in either case, since the selector has its own generator. The
    // selector may still draw rqtBasic.
    if (gen.unitTrial() < specReqFactor)
        reqType = static_cast<int>(theReqTypeSel->trial());
    // Both flags are written each time, which clears old values and keeps them exclusive, as
    // CltXact::makeReqHdrs() asserts.
    oid.ims(reqType == rqtIms);
    oid.reload(reqType == rqtReload);
}
