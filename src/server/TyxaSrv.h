// The server program: one Server per configured server address of this host.
#ifndef TYXA_SERVER_TYXASRV_H
#define TYXA_SERVER_TYXASRV_H

#include "app/TyxaApp.h"
#include "server/ServerSide.h"

// Runs with an inactivity time-out of 300 seconds whatever the command line says, so
// that it outlives the phases and serves until its clients are gone.
class TyxaSrv : public TyxaApp {
public:
    TyxaSrv();
    // the servers go before the farm they give their transactions back to
    ~TyxaSrv() override;

protected:
    void begin() override;
    void getOpts(Array<OptGrp *> &groups) override;
    void makeAgent(const AgentSymCfg &cfg) override;
    String sideName() const override;
    int logCat() const override;

    ServerSide theServers;
};

#endif
