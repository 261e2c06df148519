// The relay's listening TCP socket: every accepted connection becomes a listener.
#ifndef TYXA_MONITOR_TCPACCEPTOR_H
#define TYXA_MONITOR_TCPACCEPTOR_H

#include "xstd/FileScanReserv.h"
#include "xstd/FileScanUser.h"
#include "xstd/Socket.h"

// Out of descriptors, the acceptor stops watching its socket until a listener goes.
class TcpAcceptor : public FileScanUser {
public:
    // exits with -2 when the port cannot be listened on
    explicit TcpAcceptor(int port);
    ~TcpAcceptor() override;

    void noteReadReady(int fd) override;
    // watches the socket again once a listener has gone since the pause
    void checkResume();

private:
    void watch();

    Socket theSock;
    FileScanReserv theReserv;
    int thePausedCount = -1; // listeners when accepting paused; -1 while watching
};

#endif
