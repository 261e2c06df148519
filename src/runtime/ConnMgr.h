// Owns an agent's connections: adopts them, parks idle ones, closes them with a kind.
#ifndef TYXA_RUNTIME_CONNMGR_H
#define TYXA_RUNTIME_CONNMGR_H

#include "runtime/Connection.h"
#include "xstd/FileScanUser.h"
#include "xstd/SockOpt.h"
#include "xstd/Time.h"

#include <cstdint>

class RndDistr;

// Subclasses watch their idle connections for reading (noteReadReady) and take
// them out of their own idle structures in unparkIdle.
class ConnMgr : public FileScanUser {
public:
    // makes room for a connection per descriptor in TheConnPool and TheConnIdx
    ConnMgr();
    ~ConnMgr() override;

    // the use-limit distribution is shared, not owned; set once at most
    void configure(const SockOpt &opt, RndDistr *aPconnUseLmt);
    void idlePconnTimeout(const Time &tout) { theIdlePconnTout = tout; }

    const SockOpt &sockOpt() const { return theSockOpt; }
    const Time &idlePconnTimeout() const { return theIdlePconnTout; }
    int32_t connLevel() const { return theConnLvl; }

    // adopts a freshly connected or accepted connection
    void addConn(Connection *conn);
    // after a transaction: parks the connection when reusable, else closes it
    void putConn(Connection *conn);
    // the idle timeout: closes the connection as ckIdleLocal
    void noteTimeout(int fd, Time idle) override;

    void closeConn(Connection *conn, Connection::CloseKind ck);
    // closes as ckBusy
    void closeNow(Connection *conn) { releaseConn(conn); }

protected:
    // watches the connection for reading, with the idle timeout, at priority 1
    virtual void parkIdle(Connection *conn);
    // called before a connection closes with a close kind
    virtual void unparkIdle(Connection *conn);

    void drawUseLimit(Connection *conn);
    void releaseConn(Connection *conn);

    SockOpt theSockOpt;
    RndDistr *thePconnUseLmt = nullptr;
    Time theIdlePconnTout;
    int32_t theConnLvl = 0;
};

#endif
