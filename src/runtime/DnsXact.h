// One name lookup: asks the manager's name servers in turn until one answers or time runs out.
#ifndef TYXA_RUNTIME_DNSXACT_H
#define TYXA_RUNTIME_DNSXACT_H

#include "base/ObjFarm.h"
#include "xstd/AlarmUser.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"
#include "xstd/NetAddr.h"
#include "xstd/Time.h"

#include <cstdint>

class DnsMgr;
class DnsResp;

// The alarm is the response's time-out, or a zero delay after a failed send so
// that the next server is asked from the event loop. Every end goes back to the
// manager through DnsMgr::noteXactDone, which may recycle the lookup.
class DnsXact : public AlarmUser {
public:
    DnsXact() = default;

    virtual void reset();

    void exec(DnsMgr *anOwner, const NetAddr &server);
    void retry(const NetAddr &server);
    void noteResponse(const DnsResp &resp);
    void wakeUp(const Alarm &alarm) override;

    void reason(void *aReason) { theReason = aReason; }
    void name(const NetAddr &aName) { theName = aName; }
    void timeout(const Time &aTimeout) { theTimeout = aTimeout; }
    void index(int anIndex) { theIndex = anIndex; }

    void *reason() const { return theReason; }
    const NetAddr &name() const { return theName; }
    const NetAddr &result() const { return theResult; }
    // the server that the last query went to
    const NetAddr &server() const { return theServer; }
    uint16_t queryId() const { return theQueryId; }
    int index() const { return theIndex; }
    int count() const { return theCount; }
    bool failed() const { return theFailed; }

private:
    void ask(const NetAddr &server);
    // the question is the name, with or without its trailing dot
    bool asksFor(const NetAddr &question) const;
    int logCat() const;

    DnsMgr *theOwner = nullptr;
    void *theReason = nullptr;
    NetAddr theName;
    NetAddr theResult;
    NetAddr theServer;
    Time theTimeout;
    uint16_t theQueryId = 0;
    int theIndex = -1;
    int theCount = 0;
    bool theFailed = false;
};

// the lookups of every DNS client of the process
extern ObjFarm<DnsXact> &TheDnsXacts;
extern GlobalLife &TheDnsXactsLife;
static GlobalUse TheDnsXactsUse(TheDnsXactsLife);

#endif
