/*
 * Extends the common program's start, options and state log with the robots' own, calling the base
 * step first each time.
 */
#include "client/RobotApp.h"

#include "client/Client.h"
#include "client/CltOpts.h"
#include "runtime/LogCat.h"

#include <utility>

RobotApp::RobotApp(std::unique_ptr<Farm<CltXact>> xactFarm) : theRobots(std::move(xactFarm)) {}

RobotApp::~RobotApp() {
    // theAgents is not a member of this class, so without this it would outlive theRobots.
    theAgents.clear();
}

void RobotApp::begin() {
    TyxaApp::begin();
    theRobots.begin();
}

void RobotApp::getOpts(Array<OptGrp *> &groups) {
    TyxaApp::getOpts(groups);
    groups.append(&*TheCltOpts);
}

void RobotApp::logState(OLog &log) {
    TyxaApp::logState(log);
    Client::logPubWorlds(log);
}

int RobotApp::logCat() const {
    return lgcCltSide;
}
