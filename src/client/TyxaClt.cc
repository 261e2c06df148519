#include "client/TyxaClt.h"

#include "base/ResetFarm.h"
#include "client/AsyncClt.h"
#include "client/CltOpts.h"
#include "client/CltXact.h"
#include "client/IcpCltXact.h"
#include "client/PassClt.h"
#include "client/SyncClt.h"
#include "client/robotDiscipline.h"
#include "runtime/LogCat.h"
#include "runtime/Rptmstat.h"
#include "runtime/StatIntvl.h"
#include "wkx/RobotSym.h"
#include "wkx/WkxSemx.h"
#include "xstd/Assert.h"
#include "xstd/cfgMessage.h"

#include <ostream>

namespace {

// outlives the program object, whose agents give their transactions back as they go
std::unique_ptr<ObjFarm<CltXact>> TheCltXacts;

} // namespace

TyxaClt::TyxaClt() {
    theAgentType = "Robot";
}

void TyxaClt::begin() {
    TyxaApp::begin();
    theWssFreezer = WssFreezer::Make(WkxSemx::TheWorkingSetLength, WkxSemx::TheWorkingSetCap);
    Rptmstat::IsEnabled = true;
    TheCltXacts = std::make_unique<ObjFarm<CltXact>>(std::make_unique<ResetFarm<CltXact>>());
    Client::SetXactFarm(TheCltXacts.get());
    IcpCltXact::TheIcpTimeout = TheCltOpts.icpTout.value();
    StatIntvl::enableCat(lgcCltSide);
    TheConsoleCat = lgcCltSide;
}

void TyxaClt::startServices() {
    TyxaApp::startServices();
    if (theWssFreezer)
        theWssFreezer->start();
}

void TyxaClt::getOpts(Array<OptGrp *> &groups) {
    TyxaApp::getOpts(groups);
    groups.append(&TheCltOpts);
}

void TyxaClt::makeAgent(const AgentSymCfg &cfg) {
    const RobotSym &sym = cfg.sym().as<RobotSym>("Robot");
    RndDistr *interArrival = nullptr;
    std::unique_ptr<Client> client;
    switch (ChooseDiscipline(sym, interArrival)) {
    case RobotDiscipline::sync:
        client = std::make_unique<SyncClt>();
        break;
    case RobotDiscipline::async:
        client = std::make_unique<AsyncClt>(interArrival);
        break;
    case RobotDiscipline::passive:
        client = std::make_unique<PassClt>();
        break;
    }
    Assert(client);
    client->configure(cfg, cfg.addr());
    if (client->icpPeer()) {
        cfgMessage(sym.loc()) << "peer_icp is not supported by the client program (robot "
                              << sym.kind() << ")";
        cfgExit();
    }
    addAgent(std::move(client));
}

void TyxaClt::logState(OLog &log) {
    TyxaApp::logState(log);
    Client::logPubWorlds(log);
}

String TyxaClt::sideName() const {
    return "client";
}

int TyxaClt::logCat() const {
    return lgcCltSide;
}
