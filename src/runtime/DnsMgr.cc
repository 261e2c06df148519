#include "runtime/DnsMgr.h"

#include "runtime/Agent.h"
#include "runtime/DnsQuery.h"
#include "runtime/DnsResolverCfg.h"
#include "runtime/DnsResp.h"
#include "runtime/DnsUser.h"
#include "runtime/DnsXact.h"
#include "runtime/ErrorMgr.h"
#include "xstd/Assert.h"
#include "xstd/FileScanner.h"
#include "xstd/cfgMessage.h"

#include <iostream>

DnsMgr::DnsMgr(Agent *const anOwner, DnsUser *const aUser) : theOwner(anOwner), theUser(aUser) {
    Assert(theOwner && theUser);
}

DnsMgr::~DnsMgr() {
    // The scanner holds a pointer to this object, so the watch must end before the object goes.
    // The user is not called for the lookups dropped below.
    if (theReserv)
        TheFileScanner->clearFD(theReserv.fd(), theReserv.dir());
    while (!theXacts.empty()) {
        DnsXact *const xact = theXacts.pop();
        xact->reset();
        TheDnsXacts.put(xact);
    }
}

bool DnsMgr::needsLookup(const NetAddr &addr) {
    return addr.isDomainName();
}

void DnsMgr::configure(const DnsResolverCfg &cfg) {
    // the robots of one record warn once
    static FileLoc TheWarnedLoc;

    theServers = cfg.servers;
    // A negative port means that none was given; 53 is the standard DNS port.
    for (int i = 0; i < theServers.count(); ++i) {
        if (theServers[i].port() < 0)
            theServers[i].port(53);
    }
    theTimeout = cfg.timeout;
    if (!theServers.empty() && !theTimeout.known() && cfg.loc != TheWarnedLoc) {
        std::cerr << cfg.loc << "warning: no timeout for DNS queries specified" << std::endl;
        TheWarnedLoc = cfg.loc;
    }
    TheDnsXacts.reserve(1024);
}

void DnsMgr::resolve(const NetAddr &name, void *const reason) {
    if (theServers.empty()) {
        cfgMessage(SrcLoc()) << "DNS client was not configured "
                             << " (no DNS servers were specified); cannot resolve " << name;
        cfgExit();
    }

    DnsXact *const xact = TheDnsXacts.get();
    xact->reason(reason);
    xact->name(name);
    xact->timeout(theTimeout);
    xact->index(theXacts.count());
    theXacts.append(xact);

    if (!theSock.isOpen())
        openSocket();
    if (!theReserv)
        theReserv = TheFileScanner->setFD(theSock.fd(), FileScanner::dirRead, this);

    xact->exec(this, theServers[0]);
}

void DnsMgr::openSocket() {
    if (!theSock.create(AF_INET, SOCK_DGRAM, 0) || !theSock.blocking(false)) {
        ExitWithSystemError();
    }
    if (!theSock.reuseAddr(true))
        ReportError();
    NetAddr local = owner()->addr();
    if (local) {
        local.port(0);
        if (!theSock.bind(local)) {
            ExitWithSystemError();
        }
    }
}

void DnsMgr::noteReadReady(const int fd) {
    Assert(fd == theSock.fd());
    DnsResp resp;
    // Takes every waiting datagram, until recv finds none. This relies on the socket being
    // non-blocking, or the last call would wait.
    while (resp.recv(theSock))
        noteResponse(resp);
}

// A response counts only from the server that its query went to.
void DnsMgr::noteResponse(const DnsResp &resp) {
    bool idKnown = false;
    for (int i = 0; i < theXacts.count(); ++i) {
        DnsXact *const xact = theXacts[i];
        if (xact->queryId() != resp.id())
            continue;
        idKnown = true;
        const NetAddr &server = xact->server();
        if (resp.source().addrN() == server.addrN() && resp.source().port() == server.port()) {
            xact->noteResponse(resp);
            return;
        }
    }
    // The id belongs to a pending lookup but the sender is not its server, so the response is
    // dropped and the lookup goes on waiting.
    if (idKnown)
        return;
    if (resp.id() > DnsQuery::LastId())
        TheErrorMgr.reportError(SrcLoc(), errDnsBadId, owner()->logCat());
    else if (resp.error())
        TheErrorMgr.reportError(SrcLoc(), resp.error(), owner()->logCat());
}

void DnsMgr::noteXactDone(DnsXact *const xact) {
    if (xact->failed()) {
        // count() serves as the index of the next server. With two servers, a failure at count 1
        // retries at theServers[1], and a failure at count 2 ends the lookup. A retried
        // transaction stays in the list.
        if (xact->count() < theServers.count()) {
            xact->retry(theServers[xact->count()]);
            return;
        }
        if (theServers.count() > 1)
            TheErrorMgr.reportError(SrcLoc(), errDnsAllFailed, owner()->logCat());
    }

    // Both values are copied out before the transaction returns to the pool, where it may be
    // reused.
    const NetAddr result = xact->result();
    void *const reason = xact->reason();
    forget(xact);
    TheDnsXacts.put(xact);
    if (theXacts.empty() && theReserv) {
        TheFileScanner->clearFD(theReserv.fd(), theReserv.dir());
        theReserv = FileScanReserv();
    }
    // The user is told last, when the list and the watch are already up to date, so a new lookup
    // may start from within the call.
    theUser->noteDnsDone(result, reason);
}

// Removes in constant time by moving the last transaction into the gap: taking index 1 out of four
// moves the one at index 3 to 1 and updates its index. The order of the list is not kept.
void DnsMgr::forget(DnsXact *const xact) {
    const int idx = xact->index();
    Assert(0 <= idx && idx < theXacts.count() && theXacts[idx] == xact);
    DnsXact *const last = theXacts.pop();
    if (last != xact) {
        theXacts[idx] = last;
        last->index(idx);
    }
}

Agent *DnsMgr::owner() const {
    Assert(theOwner);
    return theOwner;
}
