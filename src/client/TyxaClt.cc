/*
 * Sets up the client program on top of RobotApp: begin prepares the working-set freezer,
 * startServices starts it if there is one, and makeAgent turns each record into a robot.
 */
#include "client/TyxaClt.h"

#include "app/WorkingSetCfgFiller.h"
#include "base/ResetFarm.h"
#include "client/Client.h"
#include "client/CltCfg.h"
#include "client/CltXact.h"
#include "runtime/Rptmstat.h"
#include "xstd/cfgMessage.h"

#include <ostream>

TyxaClt::TyxaClt() : RobotApp(std::make_unique<ResetFarm<CltXact>>()) {
    theAgentType = "Robot";
}

void TyxaClt::begin() {
    RobotApp::begin();
    const WorkingSetCfg workingSet = WorkingSetCfgFiller::Fill();
    // Null when neither a length nor a cap is set, hence the test in startServices.
    theWssFreezer = WssFreezer::Make(workingSet.length, workingSet.cap);
    Rptmstat::IsEnabled = true;
}

void TyxaClt::startServices() {
    TyxaApp::startServices();
    if (theWssFreezer)
        theWssFreezer->start();
}

void TyxaClt::makeAgent(const AgentSymCfg &cfg) {
    std::unique_ptr<Client> robot = theRobots.make(cfg);
    // The peer is known only once the robot is configured, so the check follows make.
    if (robot->icpPeer()) {
        cfgMessage(robot->cfg()->loc())
            << "peer_icp is not supported by the client program (robot " << robot->kind() << ")";
        cfgExit();
    }
    addAgent(std::move(robot));
}

String TyxaClt::sideName() const {
    return "client";
}
