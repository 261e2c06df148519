#include "runtime/Connection.h"

#include "base/PhaseStatsRec.h"
#include "base/ResetFarm.h"
#include "runtime/BcastChannel.h"
#include "runtime/Comment.h"
#include "runtime/ErrorMgr.h"
#include "runtime/PhaseRecSource.h"
#include "runtime/PortMgr.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/FileScanner.h"
#include "xstd/Global.h"
#include "xstd/SockOpt.h"
#include "xstd/saturated.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <ostream>

namespace {

uint32_t TheLastSeqId = 0;

bool WouldBlock(const Error &e) {
    return e.no() == EAGAIN || e.no() == EWOULDBLOCK;
}

// a call that found nothing to do yet
bool RetryLater(const Error &e) {
    return WouldBlock(e) || e.no() == EINTR;
}

ObjFarm<Connection> MakeConnPool() {
    return ObjFarm<Connection>(std::make_unique<ResetFarm<Connection>>());
}

Global<ObjFarm<Connection>> TheConnPoolStore(&MakeConnPool);

} // namespace

GlobalLife &TheConnPoolLife = TheConnPoolStore;
ObjFarm<Connection> &TheConnPool = TheConnPoolStore.place();

Connection::Connection()
    : theRd(*this, theRdBuf, FileScanner::dirRead), theWr(*this, theWrBuf, FileScanner::dirWrite) {
    reset();
}

Connection::~Connection() {
    if (theSock.isOpen())
        close();
}

void Connection::reset() {
    // Closing comes first: it needs the port manager cleared below, and it ends the scanner
    // reservations, which the resets of both directions assert to be gone.
    if (theSock.isOpen())
        close();
    theAddr = NetAddr();
    theMgr = nullptr;
    thePortMgr = nullptr;
    theRd.reset();
    theWr.reset();
    theOpenTime = Time();
    theUseStart = Time();
    theUseCnt = 0;
    theCloseKind = ckBusy;
    theLogCat = 0;
    theBad = theAtEof = theLastUse = false;
    theBoundPort = -1;
    theUseLmt = -1;
    theIoLmt = -1;
    // wraps to 1 after the int32 maximum, so ids stay positive on long runs
    TheLastSeqId = TheLastSeqId >= INT32_MAX ? 1 : TheLastSeqId + 1;
    theSeqId = static_cast<int32_t>(TheLastSeqId);
}

bool Connection::connect(const NetAddr &addr, const SockOpt &opt, PortMgr *aPortMgr) {
    Assert(aPortMgr);
    Assert(!theSock.isOpen());
    if (!theSock.create(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
        TheErrorMgr.reportError(SrcLoc(), Error::Last(), theLogCat);
        return false;
    }
    if (!configureSock(opt))
        return false;
    thePortMgr = aPortMgr;
    theBoundPort = thePortMgr->bind(theSock);
    if (theBoundPort < 0) {
        dropSock();
        return false;
    }
    theOpenTime = TheClock.time();
    Broadcast(TheConnOpenChannel, this);
    theAddr = addr;
    if (theSock.connect(addr))
        return true;
    // failed at once (refused, unreachable): counted, and closed now so no descriptor lingers
    TheErrorMgr.reportError(SrcLoc(), Error::Last(), theLogCat);
    theBad = true;
    close();
    return false;
}

bool Connection::accept(Socket &listener, const SockOpt &opt, bool &hardError) {
    Assert(!theSock.isOpen());
    hardError = false;
    theSock = listener.accept(theAddr, SOCK_NONBLOCK);
    if (!theSock.isOpen()) {
        const Error err = Error::Last();
        if (WouldBlock(err))
            return false;
        TheErrorMgr.reportError(SrcLoc(), err, theLogCat);
        hardError = !Socket::PeerCausedAcceptError(err.no());
        return false;
    }
    if (!configureSock(opt))
        return false;
    theBoundPort = -1;
    theOpenTime = TheClock.time();
    Broadcast(TheConnOpenChannel, this);
    return true;
}

bool Connection::configureSock(const SockOpt &opt) {
    if (theSock.configure(opt))
        return true;
    ReportError();
    dropSock();
    return false;
}

void Connection::dropSock() {
    // closes quietly, keeping the error that made us give up
    theSock = Socket();
}

void Connection::noteIo(ConnDir &dir, const int r) {
    if (theRd.ioCnt() + theWr.ioCnt() == 0) {
        // it failed on the error pending on the socket: a connect that failed, a reset
        if (r < 0 && !RetryLater(Error::Last()))
            return;
        Broadcast(TheConnEstChannel, this);
    }
    dir.noteIo();
}

int Connection::read() {
    const int32_t room = theRdBuf.spaceSize();
    if (room == 0 || theIoLmt == 0)
        return 0;
    const int32_t size = theIoLmt < 0 ? room : std::min(room, theIoLmt);
    const int r = theSock.read(theRdBuf.space(), size);
    noteIo(theRd, r);
    theIoLmt = -1;
    if (r > 0) {
        theRdBuf.appended(r);
        if (PhaseStatsRec *const rec = CurPhaseRec(theLogCat))
            rec->theSoRead.record(r);
        return r;
    }
    if (r == 0) {
        theAtEof = true;
        return 0;
    }
    return ioFailed(SrcLoc(), "error reading from ", r);
}

int Connection::write(const bool closing) {
    const int32_t pending = theWrBuf.contSize();
    if (pending == 0 || theIoLmt == 0)
        return 0;
    const int32_t size = theIoLmt < 0 ? pending : std::min(pending, theIoLmt);
    const bool last = closing && size == pending;
    const int r = theSock.write(theWrBuf.content(), size, last ? MSG_MORE : 0);
    noteIo(theWr, r);
    theIoLmt = -1;
    if (r >= 0) {
        if (r > 0) {
            theWrBuf.consumed(r);
            theWrBuf.pack();
        }
        if (PhaseStatsRec *const rec = CurPhaseRec(theLogCat))
            rec->theSoWrite.record(r);
        return r;
    }
    return ioFailed(SrcLoc(), "error writing to ", r);
}

int Connection::ioFailed(const FileLoc &loc, const char *what, const int r) {
    const Error err = Error::Last();
    // an interrupted call is tried again at the next readiness
    if (RetryLater(err))
        return 0;
    if (TheErrorMgr.reportError(loc, err, theLogCat)) {
        Comment(0) << what << theAddr << " after " << theRd.ioCnt() << " reads, " << theWr.ioCnt()
                   << " writes, " << theUseCnt << " xacts" << endc;
    }
    theBad = true;
    return r;
}

bool Connection::close() {
    // Forgetting the port after its release keeps a repeated close from releasing it twice; such a
    // call then finds no open socket and returns true without a broadcast.
    if (theBoundPort >= 0) {
        thePortMgr->release(theBoundPort, true);
        theBoundPort = -1;
    }
    if (!theSock.isOpen())
        return true;
    // The scanner must let go while the descriptor is still open, because the system may give a
    // closed descriptor's number to another socket.
    theRd.stop();
    theWr.stop();
    Broadcast(TheConnCloseChannel, this);
    if (theSock.close())
        return true;
    TheErrorMgr.reportError(SrcLoc(), Error::Last(), theLogCat);
    return false;
}

bool Connection::reusable() const {
    // Bytes left in the read buffer can still serve a transaction after the peer has ended the
    // stream, so the end alone does not rule out reuse.
    if ((theAtEof && theRdBuf.empty()) || theLastUse || theBad)
        return false;
    // The count is of uses already started: with a limit of 3, counts 0 to 2 pass and 3 does not.
    return theUseLmt < 0 || theUseCnt < theUseLmt;
}

void Connection::startUse() {
    Assert(reusable());
    theUseCnt = SaturatedSum(theUseCnt, 1);
    theUseStart = theUseCnt == 1 ? theOpenTime : TheClock.time();
}
