/*
 * Builds robots from configuration records and gives them their transaction farms. make picks the
 * robot's class by its launch discipline, then configure applies its own settings and fetches the
 * shared ones through sharedCfg. begin must come before robots need the farms.
 */
#include "client/RobotSide.h"

#include "app/AgentSymCfg.h"
#include "app/RobotCfgFiller.h"
#include "base/ResetFarm.h"
#include "client/AsyncClt.h"
#include "client/Client.h"
#include "client/CltOpts.h"
#include "client/PassClt.h"
#include "client/SyncClt.h"
#include "client/robotDiscipline.h"
#include "runtime/LogCat.h"
#include "runtime/RobotCfg.h"
#include "runtime/StatIntvl.h"
#include "xstd/Assert.h"

#include <utility>

namespace {

std::unique_ptr<Client> makeFor(const RobotCfg &cfg) {
    switch (ChooseDiscipline(cfg)) {
    case RobotDiscipline::sync:
        return std::make_unique<SyncClt>();
    case RobotDiscipline::async:
        return std::make_unique<AsyncClt>(cfg.interArrival);
    case RobotDiscipline::passive:
        return std::make_unique<PassClt>();
    }
    // Reached only by a value outside the three cases; the Assert in make stops on it.
    return nullptr;
}

} // namespace

RobotSide::RobotSide(std::unique_ptr<Farm<CltXact>> xactFarm)
    : theXacts(std::move(xactFarm)), theIcpXacts(std::make_unique<ResetFarm<IcpCltXact>>()) {}

void RobotSide::begin() {
    // The robots get pointers to this object's members, so it must outlive their use of the farms.
    Client::SetXactFarm(&theXacts, &theIcpXacts);
    IcpCltXact::TheIcpTimeout = TheCltOpts->icpTout.value();
    StatIntvl::enableCat(lgcCltSide);
    TheConsoleCat = lgcCltSide;
}

std::unique_ptr<Client> RobotSide::make(const AgentSymCfg &cfg) {
    const RobotCfg robotCfg = RobotCfgFiller::Fill(cfg);
    std::unique_ptr<Client> robot = makeFor(robotCfg);
    Assert(robot);
    configure(*robot, robotCfg, cfg);
    return robot;
}

void RobotSide::configure(Client &robot, const AgentSymCfg &cfg) {
    configure(robot, RobotCfgFiller::Fill(cfg), cfg);
}

void RobotSide::configure(Client &robot, const RobotCfg &robotCfg, const AgentSymCfg &cfg) {
    // made after the robot's own settings, so named random streams keep their order
    robot.configure(
        robotCfg, [this, &cfg] { return sharedCfg(cfg); }, cfg.addr());
}

CltCfg *RobotSide::sharedCfg(const AgentSymCfg &cfg) {
    // The maker is for a key not yet registered; later robots with the same key get the same
    // CltCfg, so a change to it reaches all of them.
    return theCfgs.get(RobotCfgFiller::GroupKey(cfg), [&cfg] {
        auto made = std::make_unique<CltCfg>();
        made->configure(RobotCfgFiller::FillGroup(cfg, CltCfg::ReqTypeNames()));
        return made;
    });
}
