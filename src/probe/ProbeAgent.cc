#include "probe/ProbeAgent.h"

#include "runtime/BcastChannel.h"
#include "xstd/Assert.h"
#include "xstd/FileScanner.h"
#include "xstd/SockOpt.h"

ProbeAgent::ProbeAgent(const NetAddr &aLclHost, const NetAddr &aRmtHost)
    : theLclHost(aLclHost), theRmtHost(aRmtHost) {
    const bool theLclHostSet = theLclHost.hasHost();
    Assert(theLclHostSet);
}

ProbeAgent::~ProbeAgent() {
    closeSocket();
}

void ProbeAgent::SetSockOpts(Socket &sock) {
    if (!sock.blocking(false)) {
        ExitWithSystemError();
    }
    if (!sock.reuseAddr(true))
        ReportError();
    if (!sock.configure(SockOpt())) {
        ExitWithSystemError();
    }
}

void ProbeAgent::listen(BcastChannel *ch) {
    theChannels.append(ch);
    ch->add(this);
}

void ProbeAgent::CheckPhasesEnd(BcastChannel *ch, const InfoEvent ev) {
    Assert(ch == ThePhasesEndChannel);
    Assert(ev == BcastRcver::ieNone);
}

void ProbeAgent::noteInfoEvent(BcastChannel *ch, const InfoEvent ev) {
    CheckPhasesEnd(ch, ev);
    // ProbeClt::connect() checks this, so an alarm still pending opens no new socket.
    isDone = true;
    closeSocket();
}

void ProbeAgent::stopWatching() {
    if (!theReserv)
        return;
    TheFileScanner->clearFD(theReserv.fd(), theReserv.dir());
    // Emptied so that a later call, such as the destructor's, returns early.
    theReserv = FileScanReserv();
}

void ProbeAgent::closeSocket() {
    // Comes before the close, because a closed descriptor number can be reused by another socket.
    stopWatching();
    if (theSock.isOpen())
        theSock.close();
}
