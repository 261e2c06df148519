// A simulated origin server: listens on its address, accepts in bursts and runs a
// SrvXact for each request, after an optional think time.
#ifndef TYXA_SERVER_SERVER_H
#define TYXA_SERVER_SERVER_H

#include "base/ObjFarm.h"
#include "runtime/Agent.h"
#include "runtime/BcastRcver.h"
#include "server/SrvConnOwner.h"
#include "xstd/AlarmUser.h"
#include "xstd/FileScanReserv.h"
#include "xstd/FileScanUser.h"
#include "xstd/Socket.h"

#include <cstdint>
#include <functional>
#include <memory>

class ObjId;
class PopModel;
class SrvCfg;
class SrvConnMgr;
class SrvXact;
struct ServerCfg;

class Server : public Agent,
               public FileScanUser,
               public SrvConnOwner,
               public BcastRcver,
               public AlarmUser {
public:
    // the transactions of every server; installed once by the program
    static void SetXactFarm(ObjFarm<SrvXact> *aFarm);
    static ObjFarm<SrvXact> *TheXacts;

    Server();
    ~Server() override;

    // Listens on cfg's address with the configuration that its record's servers share,
    // which shared() gives once the agent's own settings are read. Without a port, or when
    // the listening socket cannot be made, the program ends.
    void configure(const ServerCfg &cfg, const std::function<SrvCfg *()> &shared);
    void start() override;
    int logCat() const override;

    // the transaction ended: its connection goes back to the manager
    void noteXactDone(SrvXact *x);
    // sets or clears the object's redirect flag
    void chooseRepType(ObjId &oid) const;

    void noteReadReady(int fd) override;
    void noteConnReady(Connection *conn) override;
    void noteLogEvent(BcastChannel *ch, OLog &log) override;
    // the pause at the descriptor limit is over
    void wakeUp(const Alarm &alarm) override;

    const SrvCfg &cfg() const { return *theCfg; }
    const PopModel *popModel() const;
    SrvConnMgr &connMgr() { return *theConnMgr; }
    const Socket &sock() const { return theSock; }
    int32_t hostIdx() const { return theHostIdx; }
    int32_t xactCount() const { return theXactCount; }

protected:
    void closeListener();
    // stops watching the listener for a while: no descriptor is left to accept with
    void pauseAccepting();

    SrvCfg *theCfg = nullptr;
    std::unique_ptr<SrvConnMgr> theConnMgr;
    Socket theSock;
    int32_t theHostIdx = -1;
    int32_t theXactCount = 0;
    FileScanReserv theReserv;
};

#endif
