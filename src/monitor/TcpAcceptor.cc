/*
 * Accepts connections on a non-blocking socket and hands each to TheRelayClients. The constructor
 * registers the socket with TheFileScanner, so a scanner must be installed first; noteReadReady()
 * then takes one connection per call. When descriptors run out the reservation is dropped, and the
 * main loop's calls to checkResume() take it back.
 */
#include "monitor/TcpAcceptor.h"

#include "monitor/RelayClients.h"
#include "xstd/Assert.h"
#include "xstd/FileScanner.h"
#include "xstd/NetAddr.h"

#include <cerrno>
#include <iostream>
#include <memory>
#include <utility>

TcpAcceptor::TcpAcceptor(const int port) {
    AssertExit(theSock.create());
    AssertExit(theSock.blocking(false));
    theSock.reuseAddr(true);
    if (!theSock.bind(NetAddr(String(), port)) || !theSock.listen()) {
        std::cerr << "cannot listen on TCP port " << port << ": " << Error::Last() << std::endl;
        exitOnFatalError();
    }
    watch();
}

TcpAcceptor::~TcpAcceptor() {
    // Empty while accepting is paused, when there is nothing to clear.
    if (theReserv)
        TheFileScanner->clearFD(theReserv.fd(), theReserv.dir());
}

void TcpAcceptor::watch() {
    theReserv = TheFileScanner->setFD(theSock.fd(), FileScanner::dirRead, this);
}

void TcpAcceptor::noteReadReady(int) {
    NetAddr peer;
    Socket sock = theSock.accept(peer);
    if (!sock.isOpen()) {
        // Copied at once, since later calls may change errno.
        const int err = errno;
        if (err == EAGAIN || err == EWOULDBLOCK)
            return;
        ReportError();
        // the socket stays ready while the limit holds; watching it would spin
        if (err == EMFILE || err == ENFILE) {
            TheFileScanner->clearFD(theReserv.fd(), theReserv.dir());
            theReserv = FileScanReserv();
            thePausedCount = RelayClient::TheListenerCount;
        }
        return;
    }
    sock.blocking(false);
    TheRelayClients->add(std::make_unique<RelayClient>(std::move(sock), peer));
}

void TcpAcceptor::checkResume() {
    // Paused at 10 listeners, the acceptor watches again at 9.
    if (thePausedCount >= 0 && RelayClient::TheListenerCount < thePausedCount) {
        thePausedCount = -1;
        watch();
    }
}
