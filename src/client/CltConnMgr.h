// A robot's connections: reuses idle persistent ones by address, may take an idle one
// to a substitute address, and keeps the busy ones under open_conn_lmt.
#ifndef TYXA_CLIENT_CLTCONNMGR_H
#define TYXA_CLIENT_CLTCONNMGR_H

#include "runtime/ConnHash.h"
#include "runtime/ConnMgr.h"
#include "xstd/Queue.h"

#include <cstdint>

class FileLoc;
class NetAddr;
class PortMgr;
class RndDistr;

class CltConnMgr : public ConnMgr {
public:
    CltConnMgr();
    // closes every idle connection as ckIdleLocal
    ~CltConnMgr() override;

    // Takes pconn_use_lmt, open_conn_lmt (connLvlLmt, -1 for none) and minimize_new_conn
    // (-1 for unset); sizes the idle hash for destCount addresses. minimize_new_conn
    // without substitutes ends the program, reported at loc.
    void configure(const SockOpt &opt, RndDistr *pconnUseLmt, int32_t connLvlLmt,
                   double minimizeNewConn, int destCount, const FileLoc &loc);
    // the port manager that binds local ports; set once
    void portMgr(PortMgr *aPortMgr);

    // an idle or a new connection to addr, in use; null when connecting failed
    Connection *open(const NetAddr &addr);
    // open_conn_lmt is set and the busy connections reach it
    bool atHardConnLimit() const;

    int32_t idleCount() const { return theIdleQueue.count(); }

    // the peer closed an idle connection or sent it unsolicited bytes
    void noteReadReady(int fd) override;

protected:
    void parkIdle(Connection *conn) override;
    void unparkIdle(Connection *conn) override;

    // the idle connection to addr, or (with probability theMinimizeNewConn) to one
    // of its substitutes; out of the idle structures
    Connection *takeIdle(const NetAddr &addr);
    Connection *takeIdleTo(const NetAddr &addr);
    Connection *connectNew(const NetAddr &addr);

    ConnHash theIdleConns;
    Queue<Connection> theIdleQueue; // newest at the front
    PortMgr *thePortMgr = nullptr;
    double theMinimizeNewConn = -1.0;
    int32_t theConnLvlLmt = -1;
};

#endif
