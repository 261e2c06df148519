// The probe program: its agents, its loop, the statistics exchange and the link report.
#ifndef TYXA_PROBE_TYXAPROBE_H
#define TYXA_PROBE_TYXAPROBE_H

#include "base/CmdLine.h"
#include "base/StrArrOpt.h"
#include "probe/ProbeClt.h"
#include "probe/ProbeSrv.h"
#include "xstd/AlarmUser.h"
#include "xstd/Array.h"
#include "xstd/FileScanTicker.h"
#include "xstd/LocalAddrs.h"
#include "xstd/NetAddr.h"
#include "xstd/String.h"

#include <iosfwd>
#include <memory>
#include <vector>

class Socket;

// A copy with client addresses collects every remote server's statistics when
// its duration ends; a copy whose servers remote clients may ask stays for
// stats_exchange_tout to answer them. An interrupt ends the duration at once, and
// the run after any collection.
class TyxaProbe : public AlarmUser, public FileScanTicker {
public:
    // the largest statistics image sent and received
    static constexpr int TheImageCapacity = 5242880;

    // answers a statistics request on the socket, then closes it
    static void SendStats(Socket &s, const NetAddr &peer);
    // appends every address of each item's range; false after printing the
    // first malformed item
    static bool ExpandHosts(const StrArrOpt &items, Array<NetAddr> &addrs);

public:
    TyxaProbe();
    TyxaProbe(const TyxaProbe &) = delete;
    TyxaProbe &operator=(const TyxaProbe &) = delete;
    ~TyxaProbe() override;

    // the exit code
    int run(int argc, const char *const argv[]);

    // one scan; limit null: wait for the next alarm or a descriptor
    void step(const Time *limit);
    // the duration ended, or the exchange guard rang
    void wakeUp(const Alarm &alarm) override;

    // the clock is read when the wait returns, so that events are stamped with their time
    void beginCycle(int readyCount) override;
    void endCycle() override {}
    bool tick() override { return true; }

protected:
    void configure();
    void configureFds();
    void makeAgents();
    void reportCfg() const;
    void reportAddrs(std::ostream &os) const;
    void start();
    // the end of the duration, or an interrupt, after which nobody waits for peers
    void endPhases(bool mayLinger);
    void stopAgents();
    void collectStats();
    void collectFrom(const NetAddr &srv);
    bool isLocalSrv(const NetAddr &srv) const;

    CmdLine theCmdLine;
    String theProgName;
    LocalAddrs theLclAddrs; // of the host's interfaces
    Array<NetAddr> theCltHosts;
    Array<NetAddr> theSrvHosts;
    Array<NetAddr> theLclCltHosts;
    Array<NetAddr> theLclSrvHosts;
    std::vector<std::unique_ptr<ProbeClt>> theClts;
    std::vector<std::unique_ptr<ProbeSrv>> theSrvs;
    Array<ProbeAgent *> theAgents; // servers first, then clients
    bool isExchanging = false;
    bool isOver = false;
};

// the one program object while it lives; null otherwise
extern TyxaProbe *TheTyxaProbe;

#endif
