#include "client/CltCfg.h"

#include "app/PopModelCfgFiller.h"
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
#include "runtime/SrvRep.h"
#include "runtime/Viserv.h"
#include "wkx/RobotSym.h"
#include "xstd/Assert.h"
#include "xstd/ConstDistr.h"
#include "xstd/Rnd.h"
#include "xstd/RndDistr.h"

#include <iostream>
#include <vector>

namespace {

// the representatives hung on host-map entries, kept for the whole run
std::vector<std::unique_ptr<SrvRep>> TheSrvReps;

void badOrigin(const RobotSym &robot, const NetAddr &addr, const NetAddr &name) {
    Comment(0) << robot.loc() << "Robot cannot find"
               << " configuration for server@" << addr << " (visible as " << name << ")" << endc;
    exitOnCfgError();
}

} // namespace

SrvRep *CltCfg::ServerRep(HostCfg &host, const int32_t viserv) {
    if (!host.theServerRep) {
        TheSrvReps.push_back(std::make_unique<SrvRep>(host.theAddr, viserv));
        host.theServerRep = TheSrvReps.back().get();
    }
    return host.theServerRep;
}

CltCfg::CltCfg() = default;

CltCfg::~CltCfg() = default;

void CltCfg::configure(const RobotSym *aRobot) {
    Assert(!theRobot && aRobot);
    theRobot = aRobot;

    int waitLmt = -1;
    if (theRobot->waitXactLimit(waitLmt))
        theWaitXactLmt = waitLmt;
    thePeerHttp = theRobot->peerHttp();
    thePeerIcp = theRobot->peerIcp();
    int icpPort = -1;
    if (theRobot->icpPort(icpPort))
        theIcpPort = icpPort;
    theLaunchWin = theRobot->launchWin();
    theRobot->publicInterest(thePublicInterest);
    theRobot->recurrence(theRecurrence);
    theRobot->embedRecur(theEmbedRecur);
    theRobot->uniqueUrls(theUniqueUrls);

    if (const PopModelSym *popSym = theRobot->popModel()) {
        thePopModel = std::make_unique<PopModel>();
        thePopModel->configure(PopModelCfgFiller::Fill(popSym));
    }

    Array<String> reqTypeNames;
    for (int t = 0; t < rqtEnd; ++t)
        reqTypeNames.append(TheCltReqTypes.name(t));
    theReqTypeSel = theRobot->reqTypes(reqTypeNames);
    if (!theReqTypeSel)
        theReqTypeSel = std::make_unique<ConstDistr>(rqtBasic);
    theReqTypeSel->rndGen(GetNamedRndGen("client_req_types"));

    configureOrigins();
    Array<int> proxies;
    theRobot->proxies(proxies);

    if (theRecurrence > 0 && !thePopModel) {
        std::cerr << theRobot->loc() << "popularity model must be specified for"
                  << " positive recurrence ratio (robot " << theRobot->kind() << ")" << std::endl;
        exitOnCfgError();
    }
}

bool CltCfg::active() const {
    double rate = 0;
    return !theRobot->reqRate(rate) || rate > 0;
}

void CltCfg::configureOrigins() {
    Array<NetAddr> names;
    if (!theRobot->originsSelector(names, theOriginSel) || names.empty()) {
        if (!active())
            return;
        std::cerr << theRobot->loc() << "no origin addresses specified for active robot "
                  << theRobot->kind() << std::endl;
        exitOnCfgError();
    }
    theOriginSel->rndGen(GetNamedRndGen("client_origins"));

    for (int i = 0; i < names.count(); ++i) {
        const NetAddr &name = names[i];
        int nameIdx = -1;
        if (!TheAddrMap->find(name, nameIdx)) {
            if (name.isDomainName()) {
                std::cerr << SrcLoc() << "visible server name " << name
                          << " is not found in address maps" << std::endl;
                exitOnCfgError();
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
                badOrigin(*theRobot, a.addr(), name);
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
    const bool wantPublic = gen.unitTrial() < thePublicInterest;
    const bool wantRepeat = gen.unitTrial() < recurFactor * theRecurrence;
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
    if (gen.unitTrial() < specReqFactor)
        reqType = static_cast<int>(theReqTypeSel->trial());
    oid.ims(reqType == rqtIms);
    oid.reload(reqType == rqtReload);
}
