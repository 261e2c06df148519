// The common part of ICP agents: the UDP socket, reading it and dispatching messages.
#ifndef TYXA_RUNTIME_ICPBASE_H
#define TYXA_RUNTIME_ICPBASE_H

#include "xstd/FileScanReserv.h"
#include "xstd/FileScanUser.h"
#include "xstd/NetAddr.h"
#include "xstd/Socket.h"

class IcpMsg;

// A virtual base of the server and the client, so that one agent can be both
// over one socket; that agent says which log category it reports with.
class IcpBase : public FileScanUser {
public:
    ~IcpBase() override;

    void noteReadReady(int fd) override;

    void addr(const NetAddr &anAddr) { theAddr = anAddr; }
    const NetAddr &addr() const { return theAddr; }
    // requesters send their queries through it
    Socket &sock() { return theSock; }
    const Socket &sock() const { return theSock; }

    // Opens the socket on addr() and watches it; a failure ends the program.
    virtual void configure();
    // both report an unexpected message
    virtual void noteQuery(const IcpMsg &msg);
    virtual void noteReply(const IcpMsg &msg);
    virtual int logCat() const = 0;

protected:
    void noteUnexpected(const IcpMsg &msg);

    NetAddr theAddr;
    Socket theSock;
    FileScanReserv theReserv;
};

#endif
