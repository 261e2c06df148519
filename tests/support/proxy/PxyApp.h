// The proxy program's agents made from the parsed configuration, as the program makes
// them, in the test's own loop instead of a program's.
#ifndef TYXA_TESTS_SUPPORT_PROXY_PXYAPP_H
#define TYXA_TESTS_SUPPORT_PROXY_PXYAPP_H

#include "app/AgentSymCfg.h"
#include "proxy/Cache.h"
#include "proxy/TyxaPxy.h"
#include "runtime/Agent.h"
#include "wkx/AgentArrayHostsIter.h"
#include "wkx/WkxSemx.h"

#include <memory>
#include <vector>

class PxyApp : public TyxaPxy {
public:
    void configureAll() {
        configureHosts();
        for (AgentArrayHostsIter i(WkxSemx::TheAgents, nullptr, "Proxy"); i; ++i)
            theCfgs.push_back(std::make_unique<AgentSymCfg>(*i.typedAgent(), i.host()));
        for (auto &cfg : theCfgs)
            makeAgent(*cfg);
    }
    Cache &cache() { return *theCaches.at(0); }
    void startAll() {
        for (auto &agent : theAgents)
            agent->start();
    }

private:
    std::vector<std::unique_ptr<AgentSymCfg>> theCfgs;
};

#endif
