// Binds the local ports of outgoing connections.
#ifndef TYXA_RUNTIME_PORTMGR_H
#define TYXA_RUNTIME_PORTMGR_H

class Socket;

// A manager reports its own failures; the connection only gives up.
class PortMgr {
public:
    virtual ~PortMgr();

    // binds the socket to a local port and gives it; -1 on failure
    virtual int bind(Socket &sock) = 0;
    // the port bound earlier is free again; good unless it turned out unusable
    virtual void release(int port, bool good) = 0;
};

#endif
