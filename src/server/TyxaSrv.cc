#include "server/TyxaSrv.h"

#include "base/ObjFarm.h"
#include "runtime/LogCat.h"
#include "runtime/StatIntvl.h"
#include "server/Server.h"
#include "server/SrvOpts.h"
#include "server/SrvXactFarm.h"

#include <memory>

TyxaSrv::TyxaSrv() {
    theAgentType = "Server";
}

void TyxaSrv::begin() {
    // the command line is parsed by now: this overrides what it gave
    KeepServing(true);
    TyxaApp::begin();

    // lives until the process ends, after every server that draws from it
    static ObjFarm<SrvXact> xacts(std::make_unique<SrvXactFarm<>>());
    Server::SetXactFarm(&xacts);

    StatIntvl::enableCat(lgcSrvSide);
    TheConsoleCat = lgcSrvSide;
}

void TyxaSrv::getOpts(Array<OptGrp *> &groups) {
    TyxaApp::getOpts(groups);
    groups.append(&*TheSrvOpts);
}

void TyxaSrv::makeAgent(const AgentSymCfg &cfg) {
    auto server = std::make_unique<Server>();
    server->configure(cfg);
    addAgent(std::move(server));
}

String TyxaSrv::sideName() const {
    return "server";
}

int TyxaSrv::logCat() const {
    return lgcSrvSide;
}
