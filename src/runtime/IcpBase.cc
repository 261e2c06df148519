/*
 * Runs the UDP socket of an ICP agent: it is opened and bound once, registered with the file
 * scanner for reading, and read into messages that go to noteQuery or noteReply by opcode. Both
 * handlers report the message as unexpected unless a derived agent overrides them.
 */
#include "runtime/IcpBase.h"

#include "runtime/Comment.h"
#include "runtime/ErrorMgr.h"
#include "runtime/IcpMsg.h"
#include "xstd/Assert.h"
#include "xstd/FileScanner.h"

#include <ostream>

IcpBase::~IcpBase() {
    // The scanner was given this agent as its user, so the watch must end before the agent goes
    // away.
    if (theReserv && TheFileScanner)
        TheFileScanner->clearFD(theReserv.fd(), theReserv.dir());
}

void IcpBase::configure() {
    if (!theSock.create(AF_INET, SOCK_DGRAM, 0) || !theSock.blocking(false)) {
        ExitWithSystemError();
    }
    if (!theSock.reuseAddr(true))
        ReportError();
    if (!theSock.bind(theAddr)) {
        Comment(0) << "ICP agent cannot listen on " << theAddr << ": " << Error::Last() << endc;
        TheErrorMgr.reportFatal(SrcLoc(), errOther, logCat());
    }
    Assert(!theReserv);
    Assert(TheFileScanner);
    theReserv = TheFileScanner->setFD(theSock.fd(), FileScanner::dirRead, this);
}

void IcpBase::noteReadReady(const int fd) {
    Assert(fd == theSock.fd());
    // recv gives false for a bad datagram as well as for an empty socket, so either ends this
    // round.
    for (;;) {
        IcpMsg msg;
        msg.theLogCat = logCat();
        if (!msg.recv(theSock))
            return;
        if (msg.theOpcode == IcpMsg::opQuery)
            noteQuery(msg);
        else
            noteReply(msg);
    }
}

void IcpBase::noteQuery(const IcpMsg &msg) {
    noteUnexpected(msg);
}

void IcpBase::noteReply(const IcpMsg &msg) {
    noteUnexpected(msg);
}

void IcpBase::noteUnexpected(const IcpMsg &msg) {
    if (TheErrorMgr.reportError(SrcLoc(), errIcpUnexpMsg, logCat()))
        Comment(0) << "ICP agent on " << theAddr << " got opcode " << msg.theOpcode << " from "
                   << msg.theAddr << endc;
}
