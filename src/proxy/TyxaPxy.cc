#include "proxy/TyxaPxy.h"

#include "base/ResetFarm.h"
#include "client/AsyncClt.h"
#include "client/Client.h"
#include "client/CltOpts.h"
#include "client/IcpCltXact.h"
#include "client/PassClt.h"
#include "client/SyncClt.h"
#include "client/robotDiscipline.h"
#include "proxy/Cache.h"
#include "proxy/DistrPoint.h"
#include "proxy/IcpPeerAgent.h"
#include "proxy/PxyCltXact.h"
#include "proxy/PxySrvXact.h"
#include "proxy/RobotFetcher.h"
#include "runtime/Comment.h"
#include "runtime/LogCat.h"
#include "runtime/StatIntvl.h"
#include "server/Server.h"
#include "server/SrvOpts.h"
#include "server/SrvXactFarm.h"
#include "wkx/CacheSym.h"
#include "wkx/ProxySym.h"
#include "wkx/RobotSym.h"
#include "wkx/ServerSym.h"
#include "xstd/Assert.h"
#include "xstd/cfgMessage.h"

namespace {

// outlive the program object, whose agents give their transactions back as they go
std::unique_ptr<ObjFarm<CltXact>> ThePxyCltXacts;
std::unique_ptr<ObjFarm<SrvXact>> ThePxySrvXacts;

std::unique_ptr<Client> MakeRobot(const RobotSym &sym) {
    RndDistr *interArrival = nullptr;
    switch (ChooseDiscipline(sym, interArrival)) {
    case RobotDiscipline::sync:
        return std::make_unique<SyncClt>();
    case RobotDiscipline::async:
        return std::make_unique<AsyncClt>(interArrival);
    case RobotDiscipline::passive:
        return std::make_unique<PassClt>();
    }
    return nullptr;
}

} // namespace

TyxaPxy::IcpPlan TyxaPxy::PlanIcp(const int srvPort, const int cltPort) {
    IcpPlan plan;
    if (srvPort == cltPort) {
        plan.combined = srvPort >= 0;
    } else {
        plan.server = srvPort >= 0;
        plan.client = cltPort >= 0;
    }
    return plan;
}

TyxaPxy::TyxaPxy() {
    theAgentType = "Proxy";
}

TyxaPxy::~TyxaPxy() {
    theAgents.clear();
}

void TyxaPxy::addIcpAgent(std::unique_ptr<IcpBase> icpAgent) {
    Assert(icpAgent);
    theIcpAgents.push_back(std::move(icpAgent));
}

void TyxaPxy::begin() {
    // robots may still talk to it after its own phases; a given idle_tout stands
    KeepServing(false);
    TyxaApp::begin();
    ThePxyCltXacts =
        std::make_unique<ObjFarm<CltXact>>(std::make_unique<ResetFarm<CltXact, PxyCltXact>>());
    Client::SetXactFarm(ThePxyCltXacts.get());
    ThePxySrvXacts =
        std::make_unique<ObjFarm<SrvXact>>(std::make_unique<SrvXactFarm<PxySrvXact>>());
    Server::SetXactFarm(ThePxySrvXacts.get());
    IcpCltXact::TheIcpTimeout = TheCltOpts.icpTout.value();
    StatIntvl::enableCat(lgcCltSide);
    StatIntvl::enableCat(lgcSrvSide);
    TheConsoleCat = lgcCltSide;
}

void TyxaPxy::step() {
    TyxaApp::step();
    DistrPoint::NotifyWaitingPoints();
}

void TyxaPxy::startAgents() {
    Comment(1) << "starting " << theIcpAgents.size() << " ICP agents..." << endc;
    for (auto &icpAgent : theIcpAgents)
        icpAgent->configure();
    TyxaApp::startAgents();
}

void TyxaPxy::getOpts(Array<OptGrp *> &groups) {
    TyxaApp::getOpts(groups);
    groups.append(&TheCltOpts);
    groups.append(&TheSrvOpts);
}

void TyxaPxy::makeAgent(const AgentSymCfg &cfg) {
    const ProxySym &sym = cfg.sym().as<ProxySym>("Proxy");
    const CacheSym *const cacheSym = sym.cache();
    Assert(cacheSym);
    theCaches.push_back(std::make_unique<Cache>());
    Cache *const cache = theCaches.back().get();
    cache->configure(*cacheSym);
    int srvPort = -1;
    if (!cacheSym->icpPort(srvPort))
        srvPort = -1;

    Client *robot = nullptr;
    const RobotSym *const robotSym = sym.client();
    int cltPort = -1;
    if (robotSym) {
        theMemberCfgs.push_back(std::make_unique<AgentSymCfg>(*robotSym, cfg.addr()));
        std::unique_ptr<Client> client = MakeRobot(*robotSym);
        Assert(client);
        client->configure(*theMemberCfgs.back(), cfg.addr());
        if (!robotSym->icpPort(cltPort))
            cltPort = -1;
        robot = client.get();
        addAgent(std::move(client));
    }

    Server *server = nullptr;
    if (const ServerSym *const serverSym = sym.server()) {
        theMemberCfgs.push_back(std::make_unique<AgentSymCfg>(*serverSym, cfg.addr()));
        auto agent = std::make_unique<Server>();
        agent->configure(*theMemberCfgs.back());
        server = agent.get();
        addAgent(std::move(agent));
    }

    const IcpPlan plan = PlanIcp(srvPort, cltPort);
    IcpClient *icpClient = nullptr;
    const auto add = [this, &cfg](std::unique_ptr<IcpBase> icpAgent, const int port) {
        icpAgent->addr(NetAddr(cfg.addr().host(), port));
        addIcpAgent(std::move(icpAgent));
    };
    if (plan.combined) {
        auto agent = std::make_unique<IcpPeerAgent>();
        agent->cache(cache);
        icpClient = agent.get();
        add(std::move(agent), srvPort);
    }
    if (plan.server) {
        auto agent = std::make_unique<IcpServer>();
        agent->cache(cache);
        add(std::move(agent), srvPort);
    }
    if (plan.client) {
        auto agent = std::make_unique<IcpClient>();
        icpClient = agent.get();
        add(std::move(agent), cltPort);
    }

    if (robot) {
        // a robot that asks its ICP peer first needs a port of its own to ask from
        if (robot->icpPeer() && !icpClient) {
            cfgMessage(robotSym->loc()) << "peer_icp needs an icp_port for the ICP client (robot "
                                        << robotSym->kind() << ")";
            cfgExit();
        }
        robot->cache(cache);
        if (icpClient)
            robot->icpClient(icpClient);
        theFetchers.push_back(std::make_unique<RobotFetcher>(robot));
        cache->client(theFetchers.back().get());
    }
    if (server)
        server->cache(cache);
}

void TyxaPxy::logState(OLog &log) {
    TyxaApp::logState(log);
    Client::logPubWorlds(log);
}

String TyxaPxy::sideName() const {
    return "proxy";
}

int TyxaPxy::logCat() const {
    return lgcCltSide;
}
