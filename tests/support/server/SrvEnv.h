// Servers of a configuration text running in the caller's own loop: for the tests and the
// fuzz targets of the server.
#ifndef TYXA_TESTS_SUPPORT_SERVER_SRVENV_H
#define TYXA_TESTS_SUPPORT_SERVER_SRVENV_H

#include "app/AgentSymCfg.h"
#include "app/TyxaApp.h"
#include "base/ResetFarm.h"
#include "runtime/LogCat.h"
#include "runtime/ReqHttpHdr.h"
#include "server/Server.h"
#include "server/ServerSide.h"
#include "support/app/ParseTestUtil.h"
#include "support/xstd/FreePort.h"
#include "wkx/AgentArrayHostsIter.h"
#include "xstd/Clock.h"
#include "xstd/FileScanner.h"
#include "xstd/SelectScanner.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

// one scan of the descriptors, a short wait at most
inline void Pump() {
    const Time wait(0, 1000);
    TheFileScanner->scan(0, &wait);
    Clock::Update();
}

// Reaches the application's host set-up, which every server program runs.
class HostsApp : public TyxaApp {
public:
    void configureServerHosts() { configureHosts(); }

protected:
    void makeAgent(const AgentSymCfg &) override {}
    String sideName() const override { return "server"; }
    int logCat() const override { return lgcSrvSide; }
};

// Parses the text, configures what the application would and starts every server, each
// an S.
template <class S> class BasicSrvEnv {
public:
    explicit BasicSrvEnv(const std::string &cfgText)
        : theServerSide(std::make_unique<ResetFarm<SrvXact>>()) {
        ParseCfg(cfgText);
        Clock::Update();
        ReqHttpHdr::Configure();
        FileScanner::Install(std::make_unique<SelectScanner>());
        TheFileScanner->configure(1024);
        HostsApp().configureServerHosts();
        // each set of servers brings its own farm
        Server::TheXacts = nullptr;
        theServerSide.begin();
        for (AgentArrayHostsIter i(WkxSemx::TheAgents, nullptr, "Server"); i; ++i)
            theCfgs.push_back(std::make_unique<AgentSymCfg>(*i.typedAgent(), i.host()));
        for (auto &cfg : theCfgs) {
            theServers.push_back(std::make_unique<S>());
            theServerSide.configure(*theServers.back(), *cfg);
            theServers.back()->start();
        }
    }

    ~BasicSrvEnv() {
        theServers.clear();
        Server::TheXacts = nullptr;
    }

    S &server(const size_t i) { return *theServers.at(i); }

private:
    ServerSide theServerSide;
    std::vector<std::unique_ptr<AgentSymCfg>> theCfgs;
    std::vector<std::unique_ptr<S>> theServers;
};

using SrvEnv = BasicSrvEnv<Server>;

#endif
