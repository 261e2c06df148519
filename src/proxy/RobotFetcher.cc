#include "proxy/RobotFetcher.h"

#include "client/Client.h"
#include "client/CltXact.h"
#include "proxy/DistrPoint.h"
#include "xstd/Assert.h"

RobotFetcher::RobotFetcher(Client *const aRobot) : theRobot(aRobot) {
    Assert(theRobot);
}

Xaction *RobotFetcher::fetchForCache(const ObjId &oid, DistrPoint *const dp) {
    return theRobot->fetchForCache(oid, dp);
}
