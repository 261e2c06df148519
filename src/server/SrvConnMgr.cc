/*
 * Accepts connections in bursts and passes each to its owner once request bytes have arrived. A
 * new connection is watched for reading; the read event stops the watch, reads, and then hands the
 * connection on, waits again or closes it. The use count separates a fresh connection from an idle
 * persistent one, which decides how a close is treated. A connection between requests goes through
 * parkIdle(), which first looks for bytes already read.
 */
#include "server/SrvConnMgr.h"

#include "runtime/ConnIdx.h"
#include "runtime/ErrorCatalogue.h"
#include "runtime/ErrorMgr.h"
#include "runtime/LogCat.h"
#include "server/SrvConnOwner.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/FileScanner.h"

#include <cerrno>

const Time SrvConnMgr::TheBurstLmt = Time::Msec(10);

SrvConnMgr::SrvConnMgr(SrvConnOwner *aUser) : theUser(aUser) {
    Assert(theUser);
}

bool SrvConnMgr::acceptLoop(Socket &listener, bool &outOfFds) {
    outOfFds = false;
    const Time burstStart = TheClock.time();
    // a negative count never reaches zero: no count limit
    for (int32_t n = theAcceptLmt; n != 0; --n) {
        Connection *conn = TheConnPool.get();
        conn->logCat(lgcSrvSide);
        bool hardError = false;
        if (!conn->accept(listener, theSockOpt, hardError)) {
            // Saved at once, since returning the connection to the pool may change errno.
            const int err = errno;
            TheConnPool.put(conn);
            const bool atLimit = Socket::TheLimit >= 0 && Socket::TheOpenCount >= Socket::TheLimit;
            // Either the program's own limit or the system's counts; a failure of the listener
            // does not. Other soft failures, such as no client waiting, just end the burst.
            outOfFds = !hardError && (atLimit || err == EMFILE || err == ENFILE);
            return !hardError;
        }
        addConn(conn);
        conn->rd().start(this);

        // The clock is refreshed only now and then. Without a limit n runs -1, -2 and so on, so
        // the first check follows the tenth connection; a limit of 25 has it after the sixth, at n
        // = 20.
        if (n % 10 == 0) {
            Clock::Update(false);
            if (TheClock.time() - burstStart > TheBurstLmt)
                return true;
        }
    }
    return true;
}

void SrvConnMgr::noteReadReady(const int fd) {
    Connection *const conn = TheConnIdx.at(fd);
    Assert(conn);
    // The watch and the timeout end before the hand-over, so the new user starts without either.
    conn->rd().stop();
    TheFileScanner->clearTimeout(fd);
    // Taken before startUse(): a positive count means the connection has served a request already.
    const bool used = conn->useCnt() > 0;
    const int r = conn->read();
    if (r < 0) {
        if (used)
            closeConn(conn, Connection::ckIdleForeign);
        else
            closeNow(conn);
        return;
    }
    // Bytes in the buffer count even if this read brought none.
    if (r > 0 || !conn->rdBuf().empty()) {
        conn->startUse();
        theUser->noteConnReady(conn);
        return;
    }
    if (!conn->atEof()) {
        // nothing yet after all
        if (used)
            ConnMgr::parkIdle(conn);
        else
            conn->rd().start(this);
        return;
    }
    if (used) {
        // the client closed an idle persistent connection
        closeConn(conn, Connection::ckIdleForeign);
        return;
    }
    // A client that closes a new connection without sending a byte is an error, unlike the close
    // of an idle one above.
    TheErrorMgr.reportError(SrcLoc(), errNoHdrClose, lgcSrvSide);
    closeNow(conn);
}

void SrvConnMgr::parkIdle(Connection *conn) {
    Assert(!conn->rd().watched() && !conn->wr().watched());
    // Bytes already in the buffer will not make the descriptor readable again, so waiting for the
    // scanner could leave a pipelined request unanswered.
    if (!conn->rdBuf().empty()) {
        conn->startUse();
        theUser->noteConnReady(conn);
        return;
    }
    ConnMgr::parkIdle(conn);
}
