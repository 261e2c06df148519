/*
 * Carries a transaction from start to its single end and writes its log record. start binds the
 * connection, takes a fresh id and announces the beginning; finish stops the connection's I/O,
 * fixes the life time and then takes one of three paths: retry, counted failure or counted
 * success. Successes also use up the process-wide sample quota. reset prepares the object for
 * another start.
 */
#include "runtime/Xaction.h"

#include "base/OLog.h"
#include "base/OLogTimeStamp.h"
#include "runtime/BcastChannel.h"
#include "runtime/CommonOpts.h"
#include "runtime/Connection.h"
#include "runtime/ErrorMgr.h"
#include "runtime/TyxaOLog.h"
#include "runtime/oid2Url.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/saturated.h"

#include <algorithm>
#include <cstdint>
#include <iostream>

int32_t TheSampleLeft = 0;

// plain ASCII only, so that terminal controls and high bytes never reach the console
static bool Dumpable(const char c) {
    return (c >= 0x20 && c <= 0x7E) || c == '\r' || c == '\n';
}

Xaction::Xaction() = default;

Xaction::~Xaction() = default;

void Xaction::reset() {
    theConn = nullptr;
    // Two parts of the old id survive with a zero third part; start replaces the whole id.
    theId = UniqId(theId.secs(), theId.mix(), 0);
    theStartTime = Time();
    theLifeTime = Time();
    theOid.clear();
    theRepSize = -1;
    theHttpStatus = -1;
    theLogCat = 0;
    theState = stNone;
}

void Xaction::start(Connection *aConn) {
    Assert(aConn);
    theConn = aConn;
    theId = UniqId::Create();
    theStartTime = theConn->useStart();
    Broadcast(TheXactBegChannel, this);
}

void Xaction::finish(const Error &err) {
    Assert(theConn);
    theConn->wr().stop();
    theConn->rd().stop();
    // Set before the broadcasts and the sample, which may read it.
    theLifeTime = TheClock.time() - theStartTime;
    if (err) {
        // The connection is marked bad for a retriable failure too, although that one is neither
        // reported nor counted here.
        theConn->bad(true);
        if (retriable()) {
            Broadcast(TheXactRetrChannel, this);
        } else {
            // The order matters: errOther skips the report and the dump, and the buffer is dumped
            // only if reportError returns true and the dump option is on.
            if (err != errOther && TheErrorMgr.reportError(SrcLoc(), err, theLogCat) &&
                TheOpts->dump.err())
                dumpBuf(theConn->rdBuf());
            Broadcast(TheXactErrChannel, this);
            NoteFailure();
        }
    } else {
        noteEnd();
        // Failures leave the quota alone: with 2 left, the next two successes are stored and later
        // ones are not.
        if (TheSampleLeft > 0) {
            --TheSampleLeft;
            logSample();
        }
    }
    // Comes last, so receivers of the broadcasts above still see the state in which the
    // transaction ended.
    state(stDone);
}

void Xaction::NoteFailure() {
    // stored as int32: the count stops at its end
    TheOLogTimeStamp.theErrCount = SaturatedSum(TheOLogTimeStamp.theErrCount, 1);
}

void Xaction::noteEnd() {
    TheOLogTimeStamp.theXactCount = SaturatedSum(TheOLogTimeStamp.theXactCount, 1);
    Broadcast(TheXactEndChannel, this);
}

void Xaction::logSample() {
    Assert(TheSmplOLog);
    // The category sits above the low 16 bits: category 2 gives 131072 + 273 = 131345.
    TheSmplOLog->begEntry(lgXactSample | (theLogCat << 16));
    store(*TheSmplOLog);
    TheSmplOLog->endEntry();
}

void Xaction::store(OLog &log) const {
    theId.store(log);
    log.putInt(theConn ? theConn->seqId() : -1);
    log.putInt(theStartTime.tv_sec);
    log.putInt(theStartTime.tv_usec);
    log.putInt(SaturatedInt32(theQueueTime.msec()));
    log.putInt(SaturatedInt32(theLifeTime.msec()));
    theOid.store(log);
    log.putInt(theRepSize);
    log.putInt(theHttpStatus);
}

void Xaction::dumpBuf(const IOBuf &buf) const {
    dumpBytes(buf.content(), buf.contSize());
}

void Xaction::dumpBytes(const char *bytes, const int32_t len) const {
    std::ostream &os = std::cout;
    os << TheClock.time() << '#';
    if (theOid.name() > 0)
        theOid.printFlags(oid2Url(theOid, os << " obj: ") << " flags: ");
    if (theId)
        os << " xact: " << theId;
    os << '\n';
    if (!bytes || len <= 0) {
        os << "[no data to dump]" << std::endl;
        return;
    }
    // A negative dump size counts as 0, which leaves only the heading line.
    const int32_t size = std::min(len, std::max(TheOpts->dumpSize.value(), 0));
    // Output stops at the first byte that is not dumpable, even if printable text follows it.
    const char *const end = std::find_if_not(bytes, bytes + size, Dumpable);
    if (end > bytes)
        os.write(bytes, end - bytes) << std::endl;
}
