// The client program: the configuration's robots on this host, each with its launch
// discipline, and at most one working-set freezer.
#ifndef TYXA_CLIENT_TYXACLT_H
#define TYXA_CLIENT_TYXACLT_H

#include "app/TyxaApp.h"
#include "client/WssFreezer.h"

#include <memory>

class TyxaClt : public TyxaApp {
public:
    TyxaClt();

protected:
    // the freezer, the robots' transaction farm, load control and the robots' statistics
    void begin() override;
    // the freezer starts after the phases and the statistics cycle, before the robots
    void startServices() override;
    // the common options, then the robots'
    void getOpts(Array<OptGrp *> &groups) override;
    // a robot record with peer_icp is refused: this program has no ICP client
    void makeAgent(const AgentSymCfg &cfg) override;
    void logState(OLog &log) override;
    String sideName() const override;
    int logCat() const override;

    std::unique_ptr<WssFreezer> theWssFreezer;
};

#endif
