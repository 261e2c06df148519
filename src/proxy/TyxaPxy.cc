#include "proxy/TyxaPxy.h"

#include "app/ProxyCfgFiller.h"
#include "base/ResetFarm.h"
#include "client/Client.h"
#include "client/CltCfg.h"
#include "proxy/Cache.h"
#include "proxy/DistrPoint.h"
#include "proxy/IcpPeerAgent.h"
#include "proxy/PxyCltXact.h"
#include "proxy/PxySrvXact.h"
#include "proxy/RobotFetcher.h"
#include "runtime/Comment.h"
#include "server/Server.h"
#include "server/SrvOpts.h"
#include "xstd/Assert.h"
#include "xstd/cfgMessage.h"

// Equal ports call for one agent, since two would share one host and port. Ports 3130 and 3130
// give combined; 3130 and 3131 give a separate server and client; 3130 and -1 give a server alone;
// -1 and -1 are equal but negative, so nothing is planned.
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

TyxaPxy::TyxaPxy()
    : RobotApp(std::make_unique<ResetFarm<CltXact, PxyCltXact>>()),
      theServers(std::make_unique<ResetFarm<SrvXact, PxySrvXact>>()) {
    theAgentType = "Proxy";
}

TyxaPxy::~TyxaPxy() {
    // Must happen here: members of the base class are destroyed after those of this class, so
    // agents left to it would outlive the caches, fetchers and records they point to.
    theAgents.clear();
}

void TyxaPxy::addIcpAgent(std::unique_ptr<IcpBase> icpAgent) {
    Assert(icpAgent);
    theIcpAgents.push_back(std::move(icpAgent));
}

void TyxaPxy::begin() {
    // robots may still talk to it after its own phases; a given idle_tout stands
    KeepServing(false);
    RobotApp::begin();
    theServers.begin();
}

void TyxaPxy::step() {
    TyxaApp::step();
    DistrPoint::NotifyWaitingPoints();
}

void TyxaPxy::startAgents() {
    Comment(1) << "starting " << theIcpAgents.size() << " ICP agents..." << endc;
    // ICP agents are configured before the base class starts the others, because a robot may
    // already hold a pointer to one.
    for (auto &icpAgent : theIcpAgents)
        icpAgent->configure();
    TyxaApp::startAgents();
}

void TyxaPxy::getOpts(Array<OptGrp *> &groups) {
    RobotApp::getOpts(groups);
    groups.append(&*TheSrvOpts);
}

void TyxaPxy::makeAgent(const AgentSymCfg &cfg) {
    const CacheCfg cacheCfg = ProxyCfgFiller::FillCache(cfg);
    theCaches.push_back(std::make_unique<Cache>());
    Cache *const cache = theCaches.back().get();
    cache->configure(cacheCfg);
    const int srvPort = cacheCfg.icpPort;

    Client *robot = nullptr;
    int cltPort = -1;
    if (std::unique_ptr<AgentSymCfg> robotCfg = ProxyCfgFiller::Robot(cfg)) {
        theMemberCfgs.push_back(std::move(robotCfg));
        std::unique_ptr<Client> client = theRobots.make(*theMemberCfgs.back());
        cltPort = client->cfg()->theSettings.icpPort;
        robot = client.get();
        addAgent(std::move(client));
    }

    Server *server = nullptr;
    if (std::unique_ptr<AgentSymCfg> serverCfg = ProxyCfgFiller::Server(cfg)) {
        theMemberCfgs.push_back(std::move(serverCfg));
        auto agent = std::make_unique<Server>();
        theServers.configure(*agent, *theMemberCfgs.back());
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
            cfgMessage(robot->cfg()->loc())
                << "peer_icp needs an icp_port for the ICP client (robot " << robot->kind() << ")";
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

String TyxaPxy::sideName() const {
    return "proxy";
}
