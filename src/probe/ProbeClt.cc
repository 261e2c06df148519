#include "probe/ProbeClt.h"

#include "probe/ProbeStatMgr.h"
#include "runtime/BcastChannel.h"
#include "xstd/Assert.h"
#include "xstd/FileScanner.h"

#include <iostream>

ProbeClt::ProbeClt(const NetAddr &aLclHost, const NetAddr &aRmtHost, const Time &aContactTout)
    : ProbeAgent(aLclHost, aRmtHost), theContactTout(aContactTout) {}

// the transaction goes first: it holds reservations on the scanner
ProbeClt::~ProbeClt() {
    theXact.reset();
}

ProbeLinkStat &ProbeClt::stats() const {
    return TheProbeStatMgr.linkStats(theLclHost, theRmtHost);
}

void ProbeClt::start() {
    listen(ThePhasesEndChannel);
    Assert(!theReserv);
    Assert(!thePendAlarmCnt);
    sleepFor(theContactTout);
}

void ProbeClt::retryLater() {
    sleepFor(theContactTout);
}

void ProbeClt::connect() {
    const bool theLclHostSet = theLclHost.hasHost();
    const bool theRmtHostSet = theRmtHost.hasHost();
    Assert(theLclHostSet && theRmtHostSet);
    if (isDone)
        return;
    if (!theSock.create()) {
        ExitWithSystemError();
    }
    SetSockOpts(theSock);
    if (!theSock.bind(theLclHost)) {
        ExitWithSystemError();
    }
    std::clog << theLclHost << ": connecting to " << theRmtHost << '\n';
    if (theSock.connect(theRmtHost)) {
        theReserv = TheFileScanner->setFD(theSock.fd(), FileScanner::dirWrite, this);
        return;
    }
    stats().noteError();
    theSock.close();
    retryLater();
}

void ProbeClt::noteWriteReady(const int fd) {
    Assert(fd == theSock.fd());
    // a refused connect also makes the socket writable
    if (theSock.error()) {
        stats().noteError();
        closeSocket();
        retryLater();
        return;
    }
    // readiness left over from an earlier socket with this descriptor number
    if (theSock.rport() < 0)
        return;
    stopWatching();
    stats().noteConn();
    theXact = std::make_unique<ProbeCltXact>(theLclHost, theRmtHost, std::move(theSock));
    theSock = Socket();
    theXact->start(this);
}

void ProbeClt::noteXactDone(ProbeXact *x) {
    Assert(x == theXact.get());
    const bool carried = x->carriedTraffic();
    theXact.reset();
    // an alarm, not a call: the phases-end broadcast may be telling the
    // transaction first, before this agent knows it is done
    if (carried)
        sleepFor(Time(0, 0));
    else
        retryLater();
}

void ProbeClt::wakeUp(const Alarm &alarm) {
    AlarmUser::wakeUp(alarm);
    Assert(!theReserv);
    connect();
}
