/*
 * Runs one name lookup through the socket of the manager that owns it. exec and retry both go
 * through ask, which sends a query under a new id and sets the alarm; then noteResponse or wakeUp
 * ends the attempt and hands the lookup back through noteXactDone. theFailed marks a failed send
 * or a mismatched response, while a time-out leaves it false.
 */
#include "runtime/DnsXact.h"

#include "base/ResetFarm.h"
#include "runtime/Agent.h"
#include "runtime/Comment.h"
#include "runtime/DnsMgr.h"
#include "runtime/DnsQuery.h"
#include "runtime/DnsResp.h"
#include "runtime/ErrorMgr.h"
#include "xstd/Assert.h"
#include "xstd/Global.h"

#include <memory>
#include <ostream>

namespace {

ObjFarm<DnsXact> MakeDnsXacts() {
    return ObjFarm<DnsXact>(std::make_unique<ResetFarm<DnsXact>>());
}

Global<ObjFarm<DnsXact>> TheDnsXactsStore(&MakeDnsXacts);

} // namespace

GlobalLife &TheDnsXactsLife = TheDnsXactsStore;
ObjFarm<DnsXact> &TheDnsXacts = TheDnsXactsStore.place();

void DnsXact::reset() {
    // The alarm goes first: wakeUp on a lookup without an owner would follow a null pointer.
    cancelAlarms();
    theOwner = nullptr;
    theReason = nullptr;
    theName = NetAddr();
    theResult = NetAddr();
    theServer = NetAddr();
    theTimeout = Time();
    theQueryId = 0;
    theIndex = -1;
    theCount = 0;
    theFailed = false;
}

void DnsXact::exec(DnsMgr *const anOwner, const NetAddr &server) {
    Assert(!theOwner && anOwner);
    theOwner = anOwner;
    ask(server);
}

// Name, reason, time-out and theCount carry over, so exec and one retry give a count of 2.
void DnsXact::retry(const NetAddr &server) {
    Assert(theOwner && theReason);
    theResult = NetAddr();
    theFailed = false;
    ask(server);
}

void DnsXact::ask(const NetAddr &server) {
    Assert(server);
    theQueryId = DnsQuery::NextId();
    ++theCount;
    theServer = server;
    if (DnsQuery(theName, theQueryId).sendTo(server, theOwner->socket())) {
        // With a negative time-out no alarm is set and only a response ends the attempt.
        if (!theTimeout.negative())
            sleepFor(theTimeout);
        return;
    }
    ReportError();
    theFailed = true;
    sleepFor(Time(0, 0));
}

void DnsXact::wakeUp(const Alarm &) {
    // ask has already reported a failed send, which must not count as a time-out too.
    if (!theFailed)
        TheErrorMgr.reportError(SrcLoc(), errDnsTimeout, logCat());
    theOwner->noteXactDone(this);
}

void DnsXact::noteResponse(const DnsResp &resp) {
    cancelAlarms();
    if (resp.error()) {
        TheErrorMgr.reportError(SrcLoc(), resp.error(), logCat());
    } else if (asksFor(resp.question())) {
        // a name with no A record, or with a CNAME alone, resolves to nothing
        if (resp.answers().empty()) {
            TheErrorMgr.reportError(SrcLoc(), errDnsNoName, logCat());
        } else {
            // Only the first A record counts; a name with port 8080 gives that address with port
            // 8080.
            theResult = NetAddr(resp.answers()[0].addrIn(), theName.port());
        }
    } else {
        if (TheErrorMgr.reportError(SrcLoc(), errDnsRespMismatch, logCat()))
            Comment(0) << "asked for " << theName << ", got response for " << resp.question()
                       << endc;
        theFailed = true;
    }
    // The manager may recycle the lookup in this call, so touch no member after it.
    theOwner->noteXactDone(this);
}

bool DnsXact::asksFor(const NetAddr &question) const {
    return DnsQuery::QueryName(theName) == question.host();
}

int DnsXact::logCat() const {
    return theOwner->owner()->logCat();
}
