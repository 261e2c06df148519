// The proxy program: per local proxy address a cache, its robot, its server agent and
// its ICP agents.
#ifndef TYXA_PROXY_TYXAPXY_H
#define TYXA_PROXY_TYXAPXY_H

#include "client/RobotApp.h"
#include "server/ServerSide.h"

#include <memory>
#include <vector>

class Cache;
class CacheFetcher;
class IcpBase;

class TyxaPxy : public RobotApp {
public:
    // the ICP agents for a cache's port and a robot's port (-1 when unset)
    struct IcpPlan {
        bool server = false;   // a responder on the cache's port
        bool client = false;   // a requester on the robot's port
        bool combined = false; // one agent that is both, on the common port
    };
    static IcpPlan PlanIcp(int srvPort, int cltPort);

    TyxaPxy();
    // the agents go before the caches and ICP agents they use
    ~TyxaPxy() override;

    // takes the agent, which the program starts
    void addIcpAgent(std::unique_ptr<IcpBase> icpAgent);

protected:
    void begin() override;
    void step() override;
    void startAgents() override;
    // the common options, then the robots', then the servers'
    void getOpts(Array<OptGrp *> &groups) override;
    void makeAgent(const AgentSymCfg &cfg) override;
    String sideName() const override;

    ServerSide theServers; // first in, so the last to go
    std::vector<std::unique_ptr<IcpBase>> theIcpAgents;
    std::vector<std::unique_ptr<Cache>> theCaches;
    std::vector<std::unique_ptr<CacheFetcher>> theFetchers;
    // the records of the robots and servers, which their agents point into
    std::vector<std::unique_ptr<AgentSymCfg>> theMemberCfgs;
};

#endif
