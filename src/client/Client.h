// A robot: chooses objects and where to ask for them, then runs each request as a
// CltXact within its connection limits. Subclasses decide when to launch.
#ifndef TYXA_CLIENT_CLIENT_H
#define TYXA_CLIENT_CLIENT_H

#include "base/ObjFarm.h"
#include "client/CltXact.h"
#include "runtime/Agent.h"
#include "runtime/BcastRcver.h"
#include "runtime/DnsUser.h"
#include "runtime/ObjWorld.h"
#include "xstd/AlarmUser.h"
#include "xstd/Array.h"
#include "xstd/NetAddr.h"
#include "xstd/Time.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>

class CltCfg;
class CltConnMgr;
class DnsMgr;
class FetchSink;
class IcpClient;
class IcpCltXact;
class ObjId;
class OLog;
class PrivCache;
struct RobotCfg;

class Client : public Agent, public AlarmUser, public BcastRcver, public DnsUser {
public:
    // the farms of every robot's transactions; the program installs them once, at begin
    static void SetXactFarm(ObjFarm<CltXact> *aFarm, ObjFarm<IcpCltXact> *anIcpFarm);
    static ObjFarm<CltXact> *TheXacts;
    static ObjFarm<IcpCltXact> *TheIcpXacts;

    // listens to the info, log_cfg and log_state channels
    Client();
    ~Client() override;

    void start() override;
    int logCat() const override;
    // the agent's description, then " via " and the proxy when one is set
    std::ostream &describe(std::ostream &os) const override;

    // The robot runs on addr with the configuration that its record's robots share, which
    // shared() gives once the agent's own settings are read. Bad settings end the program.
    virtual void configure(const RobotCfg &cfg, const std::function<CltCfg *()> &shared,
                           const NetAddr &addr);
    // an embedded object the body of x's reply named; fetched with probability embed_recur
    virtual void noteEmbedObj(const CltXact &x, const ObjId &oid);
    // the location of x's redirect, fetched at once
    virtual void noteRedirect(const CltXact &x, const ObjId &oid);
    virtual void noteXactDone(CltXact *x);
    virtual void noteIcpDone(IcpCltXact *q);
    // the lookup started by launch: resumes it, or drops x without an address
    void noteDnsDone(const NetAddr &addr, void *x) override;
    virtual void scheduleLaunch(const Time &t) = 0;
    virtual void dropXact(CltXact *x) = 0;

    void noteInfoEvent(BcastChannel *ch, InfoEvent ev) override;
    void noteLogEvent(BcastChannel *ch, OLog &log) override;

    // a transaction for a freshly chosen object
    CltXact *genOid();
    // false when x was dropped
    bool launch(CltXact *x);
    // fetches a missed object for a cache, delivered into sink; null when the launch dropped it
    CltXact *fetchForCache(const ObjId &oid, FetchSink *sink);
    // chooses the object's server among those its viserv maps to, by content type
    void selectServer(ObjId &oid) const;

    // attaches the ICP client that queries go through, once
    void icpClient(IcpClient *aClient);
    IcpClient *icpClient() const { return theIcpClient; }

    const CltCfg *cfg() const { return theCfg; }
    CltConnMgr *connMgr() const { return theConnMgr.get(); }
    PrivCache *privCache() const { return thePrivCache.get(); }
    const NetAddr &proxyAddr() const { return theProxyAddr; }
    int32_t ccXactLevel() const { return theCcXactLvl; }
    int32_t launchCount() const { return theLaunchCount; }
    int32_t launchesOwed() const { return theLaunchesOwed; }
    int32_t waitingCount() const { return theWaitingXacts.count(); }
    // the ICP peer the robot asks first; unset when none (the program may lack an ICP client)
    const NetAddr &icpPeer() const;
    // the proxy x goes to: the HTTP peer after an ICP hit, else --proxy; null for the origin
    const NetAddr *proxyFor(const CltXact &x) const;

    // entry 0x1010d: the visible-server count and each public world's local slice
    static void logPubWorlds(OLog &log);

protected:
    // the robot's private world of a viserv
    ObjWorld &privWorld(int32_t viserv);
    // fills the object id of a new transaction
    void chooseOid(ObjId &oid);
    // a transaction from the farm with the object id and its descent from a launch
    CltXact *newXact(const ObjId &oid, const CltXact::Lineage &lineage = CltXact::Lineage());
    bool launchNow(CltXact *x);
    // the common first step of every dropXact: counts x as an error and returns it
    void abandonXact(CltXact *x);
    // a launch written off by an earlier redirect or embedded-object launch
    bool writeOffLaunch();
    // The end of x: its connection and x go back, then a retry or a waiting
    // transaction runs. True when the retry took x's place.
    bool endXact(CltXact *x);

    Array<ObjWorld> theWorlds; // private, by viserv
    std::unique_ptr<PrivCache> thePrivCache;
    Array<CltXact *> theWaitingXacts; // a stack: the newest waits the shortest
    CltCfg *theCfg = nullptr;
    std::unique_ptr<CltConnMgr> theConnMgr;
    std::unique_ptr<DnsMgr> theDnsMgr;
    NetAddr theProxyAddr;
    IcpClient *theIcpClient = nullptr;
    int32_t theCcXactLvl = 0;
    int32_t theLaunchCount = 0;
    int32_t theLaunchesOwed = 0;
};

#endif
