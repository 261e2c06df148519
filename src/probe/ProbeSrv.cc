#include "probe/ProbeSrv.h"

#include "probe/ProbeStatMgr.h"
#include "runtime/BcastChannel.h"
#include "xstd/Assert.h"
#include "xstd/FileScanner.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>

ProbeSrv::ProbeSrv(const NetAddr &aLclHost) : ProbeAgent(aLclHost, NetAddr()) {}

// the transactions go first: they hold reservations on the scanner
ProbeSrv::~ProbeSrv() {
    theXacts.clear();
}

void ProbeSrv::start() {
    listen(ThePhasesEndChannel);
    if (!theSock.create()) {
        ExitWithSystemError();
    }
    SetSockOpts(theSock);
    if (!theSock.reuseAddr(true) || !theSock.bind(theLclHost) || !theSock.listen()) {
        ExitWithSystemError();
    }
    theReserv = TheFileScanner->setFD(theSock.fd(), FileScanner::dirRead, this);
    std::clog << theLclHost << ": listening" << '\n';
}

bool ProbeSrv::survivable(const Error &err) {
    switch (err.no()) {
    case EMFILE:
    case ENFILE:
        // the queued connection would wake the loop again at once
        std::cerr << "failed to accept a connection: " << err << std::endl;
        stopWatching();
        isPaused = true;
        return true;
    default:
        if (!Socket::PeerCausedAcceptError(err.no()))
            return false;
        std::cerr << "failed to accept a connection: " << err << std::endl;
        return true;
    }
}

void ProbeSrv::noteReadReady(const int fd) {
    Assert(fd == theSock.fd());
    NetAddr peer;
    Socket sock = theSock.accept(peer);
    if (!sock.isOpen()) {
        const Error err = Error::Last();
        if (err.no() == EAGAIN || err.no() == EWOULDBLOCK || survivable(err))
            return;
        std::cerr << "failed to accept a connection: " << err << std::endl;
        exitOnCfgError();
    }
    // The link record must exist before the transaction starts, because ProbeXact::start() only
    // looks it up and asserts that it was found; linkStats() adds it when the pair is new.
    TheProbeStatMgr.linkStats(peer, theLclHost).noteConn();
    SetSockOpts(sock);
    theXacts.push_back(std::make_unique<ProbeSrvXact>(peer, theLclHost, std::move(sock), isDone));
    theXacts.back()->start(this);
}

void ProbeSrv::noteXactDone(ProbeXact *x) {
    for (auto &xact : theXacts) {
        if (xact.get() != x)
            continue;
        // Order does not matter in this list, so the finished entry trades places with the last
        // one. The pop destroys the transaction, which is still inside its own call to this
        // method.
        std::swap(xact, theXacts.back());
        theXacts.pop_back();
        break;
    }
}

void ProbeSrv::resumeAccepting() {
    if (!isPaused || !theSock.isOpen())
        return;
    // A negative limit means no limit; otherwise the listener stays paused until the open count
    // drops below it.
    if (Socket::TheLimit >= 0 && Socket::TheOpenCount >= Socket::TheLimit)
        return;
    isPaused = false;
    theReserv = TheFileScanner->setFD(theSock.fd(), FileScanner::dirRead, this);
}

void ProbeSrv::noteInfoEvent(BcastChannel *ch, const InfoEvent ev) {
    CheckPhasesEnd(ch, ev);
    isDone = true;
}
