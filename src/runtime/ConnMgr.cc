#include "runtime/ConnMgr.h"

#include "runtime/ConnIdx.h"
#include "xstd/Assert.h"
#include "xstd/FileScanner.h"
#include "xstd/RndDistr.h"
#include "xstd/gadgets.h"

#include <cstdint>

// the descriptor limit, or the process's when none is set
static int SlotCount() {
    return (Socket::TheLimit >= 0 ? Socket::TheLimit : getCurFdLimit()) + 1;
}

ConnMgr::ConnMgr() {
    const int slots = SlotCount();
    TheConnPool.reserve(slots);
    if (TheConnIdx.count() < slots)
        TheConnIdx.limit(slots);
}

ConnMgr::~ConnMgr() = default;

void ConnMgr::configure(const SockOpt &opt, RndDistr *aPconnUseLmt) {
    Assert(!thePconnUseLmt);
    theSockOpt = opt;
    thePconnUseLmt = aPconnUseLmt;
}

void ConnMgr::addConn(Connection *conn) {
    conn->mgr(this);
    TheConnIdx.add(conn);
    drawUseLimit(conn);
    ++theConnLvl;
}

void ConnMgr::drawUseLimit(Connection *conn) {
    if (!thePconnUseLmt) {
        conn->useLmt(1);
        return;
    }
    // truncated toward zero, at least 1; a draw beyond the int32 range must not wrap
    const double draw = thePconnUseLmt->trial();
    if (!(draw >= 2))
        conn->useLmt(1);
    else
        conn->useLmt(draw < INT32_MAX ? static_cast<int32_t>(draw) : INT32_MAX);
}

void ConnMgr::putConn(Connection *conn) {
    TheConnIdx.check(conn);
    if (conn->reusable())
        parkIdle(conn);
    else
        closeNow(conn);
}

void ConnMgr::parkIdle(Connection *conn) {
    // a zero time-out is valid: it expires at the next full scan
    if (!theIdlePconnTout.negative())
        conn->rd().startWithTimeout(this, theIdlePconnTout);
    else
        conn->rd().start(this);
    // urgent scans skip idle connections
    TheFileScanner->setPriority(conn->sock().fd(), 1);
}

void ConnMgr::unparkIdle(Connection *) {}

void ConnMgr::noteTimeout(const int fd, Time) {
    Connection *const conn = TheConnIdx.at(fd);
    conn->rd().stop();
    closeConn(conn, Connection::ckIdleLocal);
}

void ConnMgr::closeConn(Connection *conn, const Connection::CloseKind ck) {
    conn->closeKind(ck);
    unparkIdle(conn);
    releaseConn(conn);
}

void ConnMgr::releaseConn(Connection *conn) {
    TheConnIdx.del(conn);
    conn->close();
    TheConnPool.put(conn);
    --theConnLvl;
}
