// What a server's connection manager hands connections with request bytes to.
#ifndef TYXA_SERVER_SRVCONNOWNER_H
#define TYXA_SERVER_SRVCONNOWNER_H

class Connection;

class SrvConnOwner {
public:
    virtual ~SrvConnOwner() = default;

    // the connection is in use and its read buffer holds the start of a request
    virtual void noteConnReady(Connection *conn) = 0;
};

#endif
