#include "client/CltConnMgr.h"

#include "runtime/AddrSubsts.h"
#include "runtime/ConnIdx.h"
#include "runtime/LogCat.h"
#include "xstd/Assert.h"
#include "xstd/FileScanner.h"
#include "xstd/Rnd.h"
#include "xstd/cfgMessage.h"

#include <ostream>

// decides whether an idle substitute is taken instead of a new connection
static RndGen TheSubstRng;

CltConnMgr::CltConnMgr() = default;

CltConnMgr::~CltConnMgr() {
    // Relies on closeConn() taking the connection off the queue; the loop would not end otherwise.
    while (Connection *const conn = theIdleQueue.back())
        closeConn(conn, Connection::ckIdleLocal);
}

void CltConnMgr::configure(const SockOpt &opt, RndDistr *pconnUseLmt, const int32_t connLvlLmt,
                           const double minimizeNewConn, const int destCount, const FileLoc &loc) {
    ConnMgr::configure(opt, pconnUseLmt);
    theConnLvlLmt = connLvlLmt;
    theMinimizeNewConn = minimizeNewConn;
    // takeIdle() asserts that substitute groups exist once the draw favours a substitute.
    if (theMinimizeNewConn > 0 && !TheAddrSubsts->groupCount()) {
        cfgMessage(loc) << "Robot's minimize_new_conn must be used with "
                        << "address substitutes to make sense ";
        cfgExit();
    }
    // Neither more idle connections than the limit nor more addresses than destCount are expected:
    // limit 4 with 100 destinations gives 4, no limit gives 100. The result can be 0, hence the
    // bucketCount() checks.
    const int count = theConnLvlLmt >= 0 && theConnLvlLmt < destCount ? theConnLvlLmt : destCount;
    theIdleConns.resize(count);
}

void CltConnMgr::portMgr(PortMgr *aPortMgr) {
    Assert(aPortMgr && !thePortMgr);
    thePortMgr = aPortMgr;
}

bool CltConnMgr::atHardConnLimit() const {
    // Idle connections do not count, as connectNew() can close one: with limit 10, level 10 and 3
    // idle, 7 are busy and there is room.
    return theConnLvlLmt >= 0 && theConnLvl - theIdleQueue.count() >= theConnLvlLmt;
}

Connection *CltConnMgr::open(const NetAddr &addr) {
    Connection *conn = takeIdle(addr);
    if (!conn)
        conn = connectNew(addr);
    if (conn)
        conn->startUse();
    Assert(theConnLvlLmt < 0 || theConnLvl <= theConnLvlLmt);
    Assert(!conn || (conn->sock().isOpen() && !conn->bad()));
    return conn;
}

Connection *CltConnMgr::takeIdle(const NetAddr &addr) {
    if (Connection *const conn = takeIdleTo(addr))
        return conn;
    // The draw is made only after the address itself had no idle connection. With 0.25, about a
    // quarter of such misses go on to the substitutes.
    if (theMinimizeNewConn <= 0 || !(TheSubstRng.unitTrial() < theMinimizeNewConn))
        return nullptr;
    Assert(TheAddrSubsts->groupCount());
    for (AddrSubstsIter i = TheAddrSubsts->iter(addr); !i.atEnd(); ++i) {
        if (Connection *const conn = takeIdleTo(i.addr()))
            return conn;
    }
    return nullptr;
}

Connection *CltConnMgr::takeIdleTo(const NetAddr &addr) {
    ConnHash::Pos pos = nullptr;
    if (!theIdleConns.bucketCount() || !theIdleConns.find(addr, pos))
        return nullptr;
    Connection *const conn = theIdleConns.pop(pos);
    theIdleQueue.dequeue(conn);
    // An idle connection is watched for a close by the peer. Left on, the watch would make
    // noteReadReady() close a connection in use when its reply arrives.
    conn->rd().stop();
    TheFileScanner->clearTimeout(conn->sock().fd());
    return conn;
}

Connection *CltConnMgr::connectNew(const NetAddr &addr) {
    if (theConnLvlLmt >= 0 && theConnLvl >= theConnLvlLmt) {
        if (Connection *const oldest = theIdleQueue.back())
            closeConn(oldest, Connection::ckIdleLocal);
    }
    Connection *const conn = TheConnPool.get();
    conn->logCat(lgcCltSide);
    // A failed connection goes back to the pool before addConn(), so it never becomes one of the
    // managed connections.
    if (!conn->connect(addr, theSockOpt, thePortMgr)) {
        TheConnPool.put(conn);
        return nullptr;
    }
    addConn(conn);
    return conn;
}

void CltConnMgr::parkIdle(Connection *conn) {
    Assert(conn && conn->sock().isOpen() && !conn->bad());
    // Configuring for no destinations leaves the hash without buckets, and add() needs one.
    if (!theIdleConns.bucketCount())
        theIdleConns.resize(1);
    theIdleQueue.enqueue(conn);
    theIdleConns.add(conn);
    ConnMgr::parkIdle(conn);
}

void CltConnMgr::unparkIdle(Connection *conn) {
    Assert(conn);
    if (conn->isolated())
        return; // busy: not in the idle structures
    theIdleQueue.dequeue(conn);
    theIdleConns.del(conn);
    if (conn->rd().watched())
        conn->rd().stop();
    TheFileScanner->clearTimeout(conn->sock().fd());
}

void CltConnMgr::noteReadReady(const int fd) {
    Connection *const conn = TheConnIdx.at(fd);
    Assert(conn && conn->sock().isOpen() && !conn->bad());
    closeConn(conn, Connection::ckIdleForeign);
}
