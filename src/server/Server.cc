/*
 * Runs a server from socket setup to the choice of reply type. configure opens a non-blocking
 * listener and passes the connection limits to the manager; start then registers the socket for
 * read events. Each event lets the manager accept connections, and each ready connection gets a
 * transaction from the farm that all servers share. When that transaction ends, it returns to the
 * farm and its connection to the manager. If descriptors run out, the listener is unregistered
 * until an alarm registers it again.
 */
#include "server/Server.h"

#include "base/OLog.h"
#include "runtime/AddrMap.h"
#include "runtime/BcastChannel.h"
#include "runtime/Comment.h"
#include "runtime/ErrorCatalogue.h"
#include "runtime/ErrorMgr.h"
#include "runtime/HostMap.h"
#include "runtime/LogCat.h"
#include "runtime/ServerCfg.h"
#include "runtime/StatPhaseMgr.h"
#include "server/SrvCfg.h"
#include "server/SrvConnMgr.h"
#include "server/SrvRepTypes.h"
#include "server/SrvXact.h"
#include "xstd/Assert.h"
#include "xstd/FileScanner.h"
#include "xstd/Rnd.h"
#include "xstd/RndDistr.h"
#include "xstd/SockOpt.h"
#include "xstd/saturated.h"

#include <iostream>

ObjFarm<SrvXact> *Server::TheXacts = nullptr;

// how long the listener rests when no descriptor is left to accept with
static const Time TheFdPause = Time::Msec(100);

// log entry tags of the server's configuration and state
static constexpr int32_t TheLogCfgTag = 0x20108;
// The low 16 bits, 0x10c, are 268, which is lgSrvState; the 2 above them is in the category bits.
static constexpr int32_t TheLogStateTag = 0x2010c;

// Must run once, before the first server is configured; a second farm fails the assertion.
void Server::SetXactFarm(ObjFarm<SrvXact> *aFarm) {
    Assert(!TheXacts && aFarm);
    TheXacts = aFarm;
}

Server::Server() : theConnMgr(std::make_unique<SrvConnMgr>(this)) {
    theChannels.append(TheLogCfgChannel);
    theChannels.append(TheLogStateChannel);
    startListen();
}

Server::~Server() {
    stopListen();
    closeListener();
    // The manager was given a pointer to this server, so it goes while the server's other members
    // still exist.
    theConnMgr.reset();
}

void Server::configure(const ServerCfg &cfg, const std::function<SrvCfg *()> &shared) {
    Assert(theConnMgr);
    SockOpt opt;
    Agent::configure(&cfg.agent, cfg.addr, opt);

    if (theAddr.port() < 0) {
        std::cerr << SrcLoc() << "no port specified for the server `" << theKind << "' running on "
                  << theAddr << std::endl;
        exitOnSetupError();
    }

    theCfg = shared();
    Assert(theCfg);
    int idx = -1;
    // An address without a host-map entry leaves the index at -1.
    theHostIdx = TheHostMap->find(theAddr, idx) ? idx : -1;

    if (!theSock.create()) {
        ExitWithSystemError();
    }
    if (!theSock.blocking(false)) {
        ExitWithSystemError();
    }
    // A failure here is only reported, while a failure of the other socket steps ends the program.
    if (!theSock.reuseAddr(true))
        ReportError();
    if (!theSock.configure(opt)) {
        ExitWithSystemError();
    }
    if (!theSock.bind(theAddr)) {
        ExitWithSystemError();
    }
    if (!theSock.listen()) {
        ExitWithSystemError();
    }

    theConnMgr->configure(opt, cfg.pconnUseLmt);
    theConnMgr->acceptLmt(cfg.acceptLmt);
    theConnMgr->idlePconnTimeout(cfg.idlePconnTout);

    // Skips an address that is already in the map.
    if (!TheAddrMap->hasAddr(theAddr))
        TheAddrMap->add(theAddr);

    Assert(TheXacts);
    TheXacts->reserve(1024);
}

void Server::start() {
    Assert(theSock.isOpen());
    Assert(theConnMgr);
    Agent::start();
    theReserv = TheFileScanner->setFD(theSock.fd(), FileScanner::dirRead, this);
}

int Server::logCat() const {
    return lgcSrvSide;
}

const PopModel *Server::popModel() const {
    return theCfg ? theCfg->popModel() : nullptr;
}

void Server::noteReadReady(int) {
    bool outOfFds = false;
    // True means that the listener stays in use, even if descriptors ran out; false closes it for
    // good and reports a fatal error.
    if (theConnMgr->acceptLoop(theSock, outOfFds)) {
        if (outOfFds)
            pauseAccepting();
        return;
    }
    closeListener();
    TheErrorMgr.reportFatal(SrcLoc(), errSrvTerminate, lgcSrvSide);
}

void Server::pauseAccepting() {
    // An empty reservation means that the listener is not being watched, so a repeated call arms
    // no second alarm.
    if (!theReserv)
        return;
    TheFileScanner->clearFD(theReserv.fd(), theReserv.dir());
    theReserv = FileScanReserv();
    // The socket keeps listening during the pause, so new connections can queue in the kernel up
    // to its backlog.
    sleepFor(TheFdPause);
}

void Server::wakeUp(const Alarm &alarm) {
    AlarmUser::wakeUp(alarm);
    // The reservation is tested so that the listener is not registered twice.
    if (theSock.isOpen() && !theReserv)
        theReserv = TheFileScanner->setFD(theSock.fd(), FileScanner::dirRead, this);
}

void Server::closeListener() {
    if (theSock.isOpen()) {
        Comment(2) << "server " << theAddr << " is closing listen socket " << theSock.fd()
                   << " after " << theXactCount << " xactions" << endc;
        // With a null scanner only the reservation is dropped.
        if (theReserv && TheFileScanner)
            TheFileScanner->clearFD(theReserv.fd(), theReserv.dir());
        theReserv = FileScanReserv();
        theSock.close();
    }
    // Runs even if the socket was closed already, and stops a pending pause from calling wakeUp
    // later.
    cancelAlarms();
}

void Server::noteConnReady(Connection *conn) {
    theXactCount = SaturatedSum(theXactCount, 1);
    SrvXact *x = TheXacts->get();
    // Without a think-time distribution the transaction gets a default Time.
    const Time think = theThinkDistr ? Time::Secd(theThinkDistr->trial()) : Time();
    x->exec(this, conn, think);
}

void Server::noteXactDone(SrvXact *x) {
    Assert(x);
    // Read before the transaction goes back to the farm, because a reset transaction has no
    // connection.
    Connection *conn = x->conn();
    TheXacts->put(x);
    theConnMgr->putConn(conn);
}

void Server::chooseRepType(ObjId &oid) const {
    static RndGen TheRepTypeRng;
    const StatPhase *phase = TheStatPhaseMgr.phase();
    const double x = phase ? phase->specReqFactor().current(TheClock.time(), 0) : 1.0;
    // Both conditions must hold for a redirect. With a factor of 0.25 about one call in four gets
    // as far as drawing a reply type; without a phase the factor is 1.0. The selector is not drawn
    // from when the first test fails.
    const bool redir = TheRepTypeRng.unitTrial() < x &&
                       static_cast<int>(theCfg->repTypeSel().trial()) == rpt302Found;
    oid.repToRedir(redir);
}

void Server::noteLogEvent(BcastChannel *ch, OLog &log) {
    if (ch == TheLogCfgChannel) {
        // The configuration entry has no fields: its tag alone marks the event.
        log.begEntry(TheLogCfgTag);
        log.endEntry();
    } else if (ch == TheLogStateChannel) {
        log.begEntry(TheLogStateTag);
        log.putInt(theSeqNo);
        log.endEntry();
    }
}
