#include "client/Client.h"

#include "base/ObjId.h"
#include "base/PhaseStatsRec.h"
#include "client/CltCfg.h"
#include "client/CltConnMgr.h"
#include "client/CltOpts.h"
#include "client/CltXact.h"
#include "client/IcpCltXact.h"
#include "runtime/AddrMap.h"
#include "runtime/BcastChannel.h"
#include "runtime/Comment.h"
#include "runtime/ContentCfg.h"
#include "runtime/ContentMgr.h"
#include "runtime/ContentSel.h"
#include "runtime/DnsMgr.h"
#include "runtime/EphPortMgr.h"
#include "runtime/ErrorMgr.h"
#include "runtime/ExpPortMgr.h"
#include "runtime/HostMap.h"
#include "runtime/IcpMsg.h"
#include "runtime/LogCat.h"
#include "runtime/PrivCache.h"
#include "runtime/PubWorlds.h"
#include "runtime/RobotCfg.h"
#include "runtime/StatPhaseMgr.h"
#include "runtime/Viserv.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/Rnd.h"
#include "xstd/SockOpt.h"
#include "xstd/saturated.h"

#include <iostream>
#include <map>

ObjFarm<CltXact> *Client::TheXacts = nullptr;
ObjFarm<IcpCltXact> *Client::TheIcpXacts = nullptr;

namespace {

// robots on one address bind their ports through one manager
std::map<int32_t, std::unique_ptr<PortMgr>> TheCltPortMgrs;
// Shared by all robots of the process, so that the first one to lock the phase is the only one.
bool ThePhaseLocked = false;

// process-wide streams, each seeded with the default seed at its first draw
RndGen TheLaunchRng;
RndGen TheOidRng;
RndGen TheReqTypeRng;
RndGen TheEmbedRng;

PortMgr *portMgrFor(const NetAddr &addr) {
    std::unique_ptr<PortMgr> &mgr = TheCltPortMgrs[addr.addrN()];
    if (!mgr) {
        const RangeOpt &ports = TheCltOpts->ports;
        if (ports.hi() >= ports.lo())
            mgr = std::make_unique<ExpPortMgr>(addr, ports.lo(), ports.hi());
        else
            mgr = std::make_unique<EphPortMgr>(addr);
    }
    return mgr.get();
}

// the current phase's factor at now, with count transactions as progress
double phaseFactor(TransFactor &(StatPhase::*factor)(), int32_t count) {
    StatPhase *const phase = TheStatPhaseMgr.phase();
    // Without a phase the factor is 1.0, which leaves the caller's rate as it is.
    return phase ? (phase->*factor)().current(TheClock.time(), count) : 1.0;
}

} // namespace

void Client::SetXactFarm(ObjFarm<CltXact> *aFarm, ObjFarm<IcpCltXact> *anIcpFarm) {
    Assert(!TheXacts && aFarm && anIcpFarm);
    TheXacts = aFarm;
    TheIcpXacts = anIcpFarm;
}

Client::Client() {
    theChannels.append(TheInfoChannel);
    theChannels.append(TheLogCfgChannel);
    theChannels.append(TheLogStateChannel);
    startListen();
}

Client::~Client() {
    stopListen();
}

int Client::logCat() const {
    return lgcCltSide;
}

std::ostream &Client::describe(std::ostream &os) const {
    Agent::describe(os);
    if (theProxyAddr)
        os << " via " << theProxyAddr;
    return os;
}

void Client::configure(const RobotCfg &cfg, const std::function<CltCfg *()> &shared,
                       const NetAddr &addr) {
    Assert(TheXacts);
    SockOpt opt;
    Agent::configure(&cfg.agent, addr, opt);

    theCfg = shared();
    Assert(theCfg);
    // every viserv the robot can draw has its world; others stay empty
    theWorlds.stretch(TheViservs->count());
    for (int i = 0; i < theCfg->theOrigins.count(); ++i)
        theWorlds[theCfg->theOrigins[i]] = ObjWorld(theId);

    if (cfg.privCacheCap)
        thePrivCache = std::make_unique<PrivCache>(*cfg.privCacheCap);

    theProxyAddr = TheCltOpts->proxy.value();

    theConnMgr = std::make_unique<CltConnMgr>();
    theConnMgr->configure(opt, cfg.pconnUseLmt, cfg.openConnLmt, cfg.minimizeNewConn,
                          theProxyAddr ? 1 : theCfg->theOrigins.count(), cfg.loc);
    theConnMgr->portMgr(portMgrFor(addr));
    theConnMgr->idlePconnTimeout(cfg.idlePconnTout);

    theDnsMgr = std::make_unique<DnsMgr>(this, this);
    theDnsMgr->configure(cfg.dnsResolver);

    if (theCfg->theSettings.peerHttp && !theCfg->theSettings.peerIcp) {
        std::cerr << cfg.loc << "the HTTP peer is at " << theCfg->theSettings.peerHttp
                  << ", but where is the ICP peer?" << std::endl;
        exitOnSetupError();
    }

    TheXacts->reserve(1024);
}

void Client::start() {
    Assert(!theLaunchCount);
    Assert(theConnMgr);
    Assert(theDnsMgr);
    Agent::start();
    // the warm-up waits for public objects, which only robots with a public
    // interest make
    if (theCfg->wantsPublic() && !ThePhaseLocked) {
        if (StatPhase *const phase = TheStatPhaseMgr.phase()) {
            phase->lock();
            ThePhaseLocked = true;
        }
    }
    theDnsMgr->start();
    if (theCfg->wantsPublic())
        theCfg->startWarmup();

    if (theCfg->theSettings.launchWin > Time(0, 0))
        sleepFor(theCfg->theSettings.launchWin * TheLaunchRng.unitTrial());
    else
        scheduleLaunch(TheClock.time());
}

ObjWorld &Client::privWorld(const int32_t viserv) {
    Assert(0 <= viserv && viserv < theWorlds.count());
    return theWorlds[viserv];
}

CltXact *Client::genOid() {
    ObjId oid;
    chooseOid(oid);
    return newXact(oid);
}

void Client::chooseOid(ObjId &oid) {
    oid.clear();
    oid.viserv(theCfg->genViserv());
    Assert(oid.viserv() >= 0);

    int hostIdx = -1;
    const NetAddr &addr = TheAddrMap->addrAt(Viserv::host(oid.viserv()), 0);
    const bool known = TheHostMap->find(addr, hostIdx);
    Assert(known);
    oid.target(hostIdx);
    HostCfg *const hcfg = TheHostMap->at(hostIdx);
    Assert(hcfg->theServerRep);

    PhaseStatsRec *const rec = CurPhaseRec(lgcCltSide);
    theCfg->chooseObj(oid, privWorld(oid.viserv()), ThePubWorlds->world(oid.viserv()),
                      phaseFactor(&StatPhase::recurFactor, theLaunchCount), TheOidRng,
                      rec ? &rec->theOidGen : nullptr);

    Assert(hcfg);
    Assert(hcfg->theContent);
    oid.type(hcfg->theContent->pick(oid)->id());

    theCfg->chooseReqType(oid, phaseFactor(&StatPhase::specReqFactor, theLaunchCount),
                          TheReqTypeRng);

    if (theCfg->theSettings.uniqueUrls)
        oid.world(UniqId::Create());
}

void Client::selectServer(ObjId &oid) const {
    const int32_t nameIdx = Viserv::host(oid.viserv());
    for (AddrMapIter i = TheAddrMap->addrIter(nameIdx); !i.atEnd(); ++i) {
        int hostIdx = -1;
        if (!TheHostMap->find(i.addr(), hostIdx))
            continue;
        const HostCfg *const hcfg = TheHostMap->at(hostIdx);
        if (hcfg->theContent && hcfg->theContent->has(oid.type())) {
            oid.target(hostIdx);
            return;
        }
    }
    if (TheErrorMgr.reportError(SrcLoc(), errUnreachContType, lgcCltSide)) {
        const ContentCfg *const content =
            TheContentMgr->validId(oid.type()) ? TheContentMgr->get(oid.type()) : nullptr;
        Comment(0) << "robot at " << theAddr << " cannot find content of '"
                   << (content ? content->kind() : String("undefined"))
                   << "' kind on server(s) visible as " << TheAddrMap->name(nameIdx) << endc;
    }
    int hostIdx = -1;
    const bool known = TheHostMap->find(TheAddrMap->addrAt(nameIdx, 0), hostIdx);
    Assert(known);
    oid.target(hostIdx);
}

CltXact *Client::newXact(const ObjId &oid, const CltXact::Lineage &lineage) {
    CltXact *const x = TheXacts->get();
    x->oid(oid);
    x->lineage(lineage);
    return x;
}

bool Client::launch(CltXact *x) {
    Assert(x);
    if (!x->connAddr()) {
        if (theCfg->theSettings.peerIcp && x->icpState() < 0) {
            IcpCltXact *const q = TheIcpXacts->get();
            q->start(this, x, theCfg->theSettings.peerIcp);
            return true;
        }
        const NetAddr *const proxy = proxyFor(*x);
        x->connAddr(proxy ? *proxy : Viserv::addr(x->oid().viserv()));
        if (DnsMgr::needsLookup(x->connAddr())) {
            theDnsMgr->resolve(x->connAddr(), x);
            return true;
        }
    }

    if (!theConnMgr->atHardConnLimit())
        return launchNow(x);

    if (theCfg->theSettings.waitXactLmt < 0 ||
        theWaitingXacts.count() < theCfg->theSettings.waitXactLmt) {
        theWaitingXacts.append(x);
        Broadcast(TheWaitBegChannel, x);
        return true;
    }

    if (TheErrorMgr.reportError(SrcLoc(), errTooManyWaitXact, lgcCltSide)) {
        Comment(3) << "xactions active: " << theCcXactLvl << " waiting: " << theWaitingXacts.count()
                   << " limit: " << theCfg->theSettings.waitXactLmt << endc;
    }
    dropXact(x);
    return false;
}

bool Client::launchNow(CltXact *x) {
    Assert(x);
    Assert(!theConnMgr->atHardConnLimit());
    const NetAddr &connAddr = x->connAddr();
    Assert(connAddr);
    // a numeric address, resolved already
    Assert(!DnsMgr::needsLookup(connAddr));

    const int64_t reportsBefore = TheErrorMgr.reportCount();
    Connection *const conn = theConnMgr->open(connAddr);
    if (!conn) {
        // the connection and its port manager report most of their failures: each
        // failure counts once
        const bool printed = TheErrorMgr.reportCount() == reportsBefore
                                 ? TheErrorMgr.reportError(SrcLoc(), Error::Last(), lgcCltSide)
                                 : TheErrorMgr.lastReportPrinted();
        if (printed)
            Comment(1) << theAddr << " failed to connect to " << connAddr << endc;
        dropXact(x);
        return false;
    }
    theLaunchCount = SaturatedSum(theLaunchCount, 1);
    ++theCcXactLvl;
    x->exec(this, conn);
    return true;
}

void Client::noteXactDone(CltXact *x) {
    endXact(x);
}

bool Client::endXact(CltXact *x) {
    Assert(x);
    CltXact *const retry = x->retriable() ? newXact(x->oid(), x->lineage()) : nullptr;
    if (retry)
        x->handOver(retry);
    theConnMgr->putConn(x->conn());
    TheXacts->put(x);
    --theCcXactLvl;
    Assert(theCcXactLvl >= 0);

    if (retry && launch(retry))
        return true;

    if (!theWaitingXacts.empty() && !theConnMgr->atHardConnLimit()) {
        CltXact *const next = theWaitingXacts.pop();
        Broadcast(TheWaitEndChannel, next);
        launchNow(next);
    }
    return false;
}

void Client::noteRedirect(const CltXact &x, const ObjId &oid) {
    Assert(oid.rediredReq());
    if (launch(newXact(oid, {x.lineage().redirects + 1, x.lineage().level})))
        ++theLaunchesOwed;
}

void Client::noteEmbedObj(const CltXact &x, const ObjId &oid) {
    if (TheEmbedRng.unitTrial() < theCfg->theSettings.embedRecur &&
        launch(newXact(oid, {0, x.lineage().level + 1})))
        ++theLaunchesOwed;
}

void Client::noteIcpDone(IcpCltXact *q) {
    Assert(q);
    CltXact *const x = q->xact();
    // A hit sends the relaunch to the HTTP peer if one is set; any other reply sends it to the
    // proxy or the visible server. The query is read before it goes back to its farm.
    x->icpState(q->repOpcode() == IcpMsg::opHit ? 1 : 0);
    TheIcpXacts->put(q);
    launch(x);
}

void Client::noteDnsDone(const NetAddr &addr, void *reason) {
    // The reason is the transaction pointer that launch passed to resolve.
    CltXact *const x = static_cast<CltXact *>(reason);
    Assert(x);
    if (addr) {
        x->connAddr(addr);
        launch(x);
    } else {
        dropXact(x);
    }
}

CltXact *Client::fetchForCache(const ObjId &oid, FetchSink *sink) {
    Assert(oid.name() > 0);
    CltXact *const x = newXact(oid);
    x->distrPoint(sink);
    return launch(x) ? x : nullptr;
}

void Client::abandonXact(CltXact *x) {
    Assert(x);
    Broadcast(TheXactErrChannel, x);
    // the phase records count it through xact_err; the process-wide count must agree
    Xaction::NoteFailure();
    x->detach();
    TheXacts->put(x);
}

bool Client::writeOffLaunch() {
    if (theLaunchesOwed <= 0)
        return false;
    // With two launches owed, two calls return true and the third returns false.
    --theLaunchesOwed;
    return true;
}

const NetAddr &Client::icpPeer() const {
    return theCfg->theSettings.peerIcp;
}

const NetAddr *Client::proxyFor(const CltXact &x) const {
    if (x.icpState() > 0 && theCfg->theSettings.peerHttp)
        return &theCfg->theSettings.peerHttp;
    return theProxyAddr ? &theProxyAddr : nullptr;
}

void Client::icpClient(IcpClient *aClient) {
    Assert(!theIcpClient);
    theIcpClient = aClient;
}

void Client::noteInfoEvent(BcastChannel *ch, const InfoEvent ev) {
    Assert(ch == TheInfoChannel);
    if (ev != ieWssFreeze)
        return;
    int64_t privWss = 0;
    for (int i = 0; i < theWorlds.count(); ++i) {
        // Private worlds belong to one robot, so each robot freezes its own when the event reaches
        // it.
        theWorlds[i].freezeWss();
        privWss += theWorlds[i].wss();
    }

    // Public worlds are shared, so the first robot to get here freezes them and prints the report
    // for the process. The private figure in it covers that robot alone.
    static bool froze = false;
    if (froze)
        return;
    froze = true;
    for (int v = 0; v < ThePubWorlds->count(); ++v)
        ThePubWorlds->world(v).freezeWss();

    double meanRepSize = 0;
    if (const PhaseStatsRec *rec = CurPhaseRec(lgcCltSide)) {
        const AggrStat sizes = rec->repSzAggr();
        // Without any recorded reply the mean stays 0, which avoids a division by zero and makes
        // the size estimates 0.
        meanRepSize = sizes.count() ? sizes.sum() / sizes.count() : 0;
    }
    const int64_t pubWss = ThePubWorlds->totalWss();
    Comment(5) << "fyi: min `direct' objects in working set:"
               << " global public: " << pubWss << " (" << pubWss * meanRepSize << ")"
               << " local private: " << privWss << " (" << privWss * meanRepSize << ")" << endc;
}

void Client::noteLogEvent(BcastChannel *ch, OLog &log) {
    if (ch == TheLogCfgChannel) {
        // The configuration entry has no fields; its tag alone is written.
        log.begEntry(0x10107);
        log.endEntry();
        return;
    }
    Assert(ch == TheLogStateChannel);
    log.begEntry(0x1010b);
    log.putInt(theSeqNo);
    log.putInt(theLaunchCount);
    // The count goes ahead of the worlds, so that a reader can tell how many follow.
    log.putInt(theWorlds.count());
    for (int i = 0; i < theWorlds.count(); ++i)
        theWorlds[i].store(log);
    log.endEntry();
}

// Static because the public worlds belong to the process: one call covers all robots, while
// noteLogEvent logs the private worlds of each.
void Client::logPubWorlds(OLog &log) {
    log.begEntry(0x1010d);
    log.putInt(TheViservs->count());
    for (int v = 0; v < ThePubWorlds->count(); ++v) {
        // Each public world has to exist by the time of logging; a null entry stops here.
        Assert((*ThePubWorlds)[v]);
        (*ThePubWorlds)[v]->storeLocal(log);
    }
    log.endEntry();
}
