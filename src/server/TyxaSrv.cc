#include "server/TyxaSrv.h"

#include "base/ResetFarm.h"
#include "runtime/LogCat.h"
#include "runtime/StatIntvl.h"
#include "server/Server.h"
#include "server/SrvOpts.h"

#include <memory>

TyxaSrv::TyxaSrv() : theServers(std::make_unique<ResetFarm<SrvXact>>()) {
    theAgentType = "Server";
}

TyxaSrv::~TyxaSrv() {
    theAgents.clear();
}

void TyxaSrv::begin() {
    // the command line is parsed by now: this overrides what it gave
    KeepServing(true);
    TyxaApp::begin();
    theServers.begin();
    TheConsoleCat = lgcSrvSide;
}

void TyxaSrv::getOpts(Array<OptGrp *> &groups) {
    TyxaApp::getOpts(groups);
    groups.append(&*TheSrvOpts);
}

void TyxaSrv::makeAgent(const AgentSymCfg &cfg) {
    auto server = std::make_unique<Server>();
    theServers.configure(*server, cfg);
    addAgent(std::move(server));
}

String TyxaSrv::sideName() const {
    return "server";
}

int TyxaSrv::logCat() const {
    return lgcSrvSide;
}
