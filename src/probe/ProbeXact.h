// One probe connection: reads all that arrives and writes zero blocks while it can.
#ifndef TYXA_PROBE_PROBEXACT_H
#define TYXA_PROBE_PROBEXACT_H

#include "runtime/BcastRcver.h"
#include "xstd/Error.h"
#include "xstd/FileScanReserv.h"
#include "xstd/FileScanUser.h"
#include "xstd/NetAddr.h"
#include "xstd/Socket.h"

#include <cstdint>

class ProbeAgent;
class ProbeLinkStat;

// Test traffic is zero bytes only, so a server end whose first read brings a
// non-zero byte among its first four carries a statistics request.
class ProbeXact : public FileScanUser, public BcastRcver {
public:
    static constexpr int32_t TheBufSize = 16384;
    // zero blocks a write offers and blocks a read takes at most: few calls per byte
    static constexpr int32_t TheBlocksPerCall = 8;

    // the first four bytes of a first read, cleared before it
    static bool StatsRequest(const char *buf);

public:
    // the socket is handed over; clt and srv name the link
    ProbeXact(const NetAddr &aClt, const NetAddr &aSrv, Socket aSock);
    ProbeXact(const ProbeXact &) = delete;
    ProbeXact &operator=(const ProbeXact &) = delete;
    // releases what is still reserved and closes the socket
    ~ProbeXact() override;

    void noteReadReady(int fd) override;
    void noteWriteReady(int fd) override;
    void noteInfoEvent(BcastChannel *ch, InfoEvent ev) override;

    // the agent that made the transaction and is told when it is done
    virtual ProbeAgent *owner() const = 0;

    // bytes read as test traffic
    bool carriedTraffic() const { return hasTraffic; }

protected:
    // watches for reads, finds the link's statistics, listens to the phases end
    void start();
    void startWriting();
    // prints the error, if any, then tells the owner, which deletes this
    void finish(const Error &err);
    void stopWatching();

    NetAddr theClt;
    NetAddr theSrv;
    Socket theSock;
    FileScanReserv theReadReserv;
    FileScanReserv theWriteReserv;
    ProbeLinkStat *theStats = nullptr;
    int32_t theReadCount = 0;
    bool hasTraffic = false;
    // a server end, which alone takes statistics requests
    bool isSrvEnd = false;
    // accepted after the phases ended: only a statistics request is served
    bool isStatsOnly = false;
};

#endif
