// Binds the local ports of outgoing connections.
#ifndef TYXA_RUNTIME_PORTMGR_H
#define TYXA_RUNTIME_PORTMGR_H

#include "base/LevelStat.h"
#include "xstd/Global.h"
#include "xstd/NetAddr.h"

class Socket;

// A manager reports its own failures; the connection only gives up.
class PortMgr {
public:
    explicit PortMgr(const NetAddr &anAddr) : theAddr(anAddr) {}
    virtual ~PortMgr();

    const NetAddr &addr() const { return theAddr; }

    // binds the socket to a local port and gives it; -1 on failure
    int bind(Socket &sock);
    // the port bound earlier is free again; good unless it turned out unusable
    void release(int port, bool good);

protected:
    virtual int allocPort(Socket &sock) = 0;
    virtual void freePort(int port, bool good) = 0;

    NetAddr theAddr; // the local address bound for
};

// the ports bound through any manager: started counts binds, finished releases
extern Global<LevelStat> TheBoundPorts;
static GlobalUse TheBoundPortsUse(TheBoundPorts);

#endif
