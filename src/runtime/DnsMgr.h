// A robot's asynchronous DNS client: A-record lookups over UDP at its name servers.
#ifndef TYXA_RUNTIME_DNSMGR_H
#define TYXA_RUNTIME_DNSMGR_H

#include "xstd/Array.h"
#include "xstd/FileScanReserv.h"
#include "xstd/FileScanUser.h"
#include "xstd/NetAddr.h"
#include "xstd/Socket.h"
#include "xstd/Time.h"

class Agent;
class DnsResp;
class DnsUser;
class DnsXact;
struct DnsResolverCfg;

// One socket serves every lookup of the robot: it opens at the first lookup and
// stays open; it is watched for reading only while lookups are pending, told
// apart by the ids of their queries. The user hears of each lookup's end.
class DnsMgr : public FileScanUser {
public:
    DnsMgr(Agent *anOwner, DnsUser *aUser);
    DnsMgr(const DnsMgr &) = delete;
    DnsMgr &operator=(const DnsMgr &) = delete;
    // pending lookups end without an answer
    ~DnsMgr() override;

    // the host text (the dotted number when there is none) does not start with a digit
    static bool needsLookup(const NetAddr &addr);

    void configure(const DnsResolverCfg &cfg);
    // the socket opens lazily, at the first lookup
    void start() {}

    // the answer comes later, through the user's noteDnsDone
    void resolve(const NetAddr &name, void *reason);

    void noteReadReady(int fd) override;
    // a lookup asked its server and got an answer, a failure or no response in time
    void noteXactDone(DnsXact *xact);

    Agent *owner() const;
    Socket &socket() { return theSock; }
    const Array<NetAddr> &servers() const { return theServers; }
    int pendingCount() const { return theXacts.count(); }

private:
    void openSocket();
    void noteResponse(const DnsResp &resp);
    void forget(DnsXact *xact);

    Agent *theOwner;
    DnsUser *theUser;
    Array<NetAddr> theServers;
    Time theTimeout;
    Array<DnsXact *> theXacts;
    Socket theSock;
    FileScanReserv theReserv;
};

#endif
