// The client program: the configuration's robots on this host, each with its launch
// discipline, and at most one working-set freezer.
#ifndef TYXA_CLIENT_TYXACLT_H
#define TYXA_CLIENT_TYXACLT_H

#include "client/RobotApp.h"
#include "client/WssFreezer.h"

#include <memory>

class TyxaClt : public RobotApp {
public:
    TyxaClt();

protected:
    // the robots' set-up, the freezer and load control
    void begin() override;
    // the freezer starts after the phases and the statistics cycle, before the robots
    void startServices() override;
    // a robot record with peer_icp is refused: this program has no ICP client
    void makeAgent(const AgentSymCfg &cfg) override;
    String sideName() const override;

    std::unique_ptr<WssFreezer> theWssFreezer;
};

#endif
