// A program whose agents include robots: the client program and the proxy program.
#ifndef TYXA_CLIENT_ROBOTAPP_H
#define TYXA_CLIENT_ROBOTAPP_H

#include "app/TyxaApp.h"
#include "client/RobotSide.h"

#include <memory>

class RobotApp : public TyxaApp {
public:
    // the robots' transactions are made by xactFarm
    explicit RobotApp(std::unique_ptr<Farm<CltXact>> xactFarm);
    // the agents go before the farms they give their transactions back to
    ~RobotApp() override;

protected:
    // the common start, then the robots' farms, ICP time-out and statistics
    void begin() override;
    // the common options, then the robots'
    void getOpts(Array<OptGrp *> &groups) override;
    // the common state, then the public worlds
    void logState(OLog &log) override;
    int logCat() const override;

    RobotSide theRobots;
};

#endif
