#include "proxy/PxySrvXact.h"

#include "base/UniqId.h"
#include "proxy/Cache.h"
#include "proxy/CacheEntry.h"
#include "proxy/DistrPoint.h"
#include "runtime/Connection.h"
#include "runtime/ErrorCatalogue.h"
#include "runtime/ErrorMgr.h"
#include "runtime/HostMap.h"
#include "runtime/globals.h"
#include "runtime/httpDate.h"
#include "runtime/httpText.h"
#include "server/Server.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"

#include <ostream>

PxySrvXact::Pace PxySrvXact::Paced(const int32_t ready, const int32_t poured, const int32_t objSize,
                                   const int32_t buffered) {
    const int32_t available = ready > poured ? ready - poured : 0;
    // a complete object still owes its header, even when it has no body
    const bool complete = objSize >= 0 && poured >= objSize && ready >= objSize;
    // Ready 3000 and poured 1000 make 2000 available. Ready 1000 and poured 1000 with an unknown
    // size and an empty buffer mean waiting. Ready, poured and size all 0 mean no waiting, so the
    // header of an empty object goes out. A ready size of -1 counts as nothing available.
    return {available, available <= 0 && buffered <= 0 && !complete};
}

// a copy the origin let expire is not served
static bool expired(const CacheEntry *const e) {
    return e && e->expires().known() && e->expires() < TheClock.time();
}

PxySrvXact::PxySrvXact() = default;

PxySrvXact::~PxySrvXact() = default;

void PxySrvXact::reset() {
    SrvXact::reset();
    DistrPointReader::reset();
    // Set from the start so that the first data notification leads to a write even if
    // noteWriteReady has not run before.
    isWaiting = true;
}

// The accepted request's state is where its cache traffic starts: the reply reads from a
// point of the cache, which fetches what it misses.
void PxySrvXact::state(const State aState) {
    SrvXact::state(aState);
    if (aState == stSpaceWaiting) {
        Assert(!theDistrPoint);
        // a health check is answered here, never fetched
        if (reqHdr().theHealthCheck)
            return;
        Cache &cache = Cache::Of(*owner());
        // a reload or an expired copy is fetched, and its fresh reply replaces the cached one
        if (oid().reload() || expired(cache.cachedEntry(oid())))
            cache.purgeId(oid());
        markHit(cache.cached(oid()));
        cache.addReader(oid(), this);
    } else if (aState == stDone && theDistrPoint) {
        theDistrPoint->delReader(this);
        Assert(!theDistrPoint);
    }
}

void PxySrvXact::noteWriteReady(const int fd) {
    if (!theDistrPoint) {
        Assert(reqHdr().theHealthCheck);
        SrvXact::noteWriteReady(fd);
        return;
    }
    const int32_t ready = theDistrPoint->readySize();
    const int32_t objSize = theDistrPoint->entry()->objSize();
    const int32_t poured = pouredSize();
    // an origin whose object differs from ours in size cannot be relayed
    if (objSize >= 0 && httpStatus() == 200 && objSize != repSize() - repHdrSize()) {
        finish(errPrematureEof);
        return;
    }
    const Pace pace = Paced(ready, poured, objSize, conn()->wrBuf().contSize());
    if (pace.waiting) {
        isWaiting = true;
        conn()->wr().stop();
        return;
    }
    isWaiting = false;
    pourUpTo(ready);
    const UniqId xactId = id();
    SrvXact::noteWriteReady(fd);
    // A tag is poured only whole: when the ready bytes end inside one, nothing goes out and
    // the reply waits for the fetch rather than for a writable socket it cannot use.
    const bool stalled = id() == xactId && state() == stSpaceWaiting && pouring() &&
                         pouredSize() == poured && conn()->wrBuf().empty();
    if (stalled) {
        isWaiting = true;
        conn()->wr().stop();
    }
}

void PxySrvXact::noteDataReady() {
    if (isWaiting)
        noteWriteReady(conn()->sock().fd());
}

void PxySrvXact::noteAbort() {
    finish(errPrematureEof);
}

void PxySrvXact::makeReply(std::ostream &os) {
    if (!theDistrPoint) {
        Assert(reqHdr().theHealthCheck);
        SrvXact::makeReply(os);
        return;
    }
    if (theDistrPoint->hasRepHdr() && theDistrPoint->repHdr().isRedirect()) {
        const HttpUri &loc = theDistrPoint->repHdr().theLocation;
        makeRedirect(os, loc.theHost, loc.theOid);
    } else if (NotModified(reqHdr().theIms, theDistrPoint->entry()->lmt())) {
        make304(os);
    } else {
        make200(os);
    }
}

void PxySrvXact::makeCommonHdrs(std::ostream &os) {
    if (!theDistrPoint) {
        SrvXact::makeCommonHdrs(os);
        return;
    }
    os << HttpTextDateFld;
    if (theDistrPoint->hasRepHdr() && theDistrPoint->repHdr().theDate.known())
        HttpDatePrint(os, theDistrPoint->repHdr().theDate) << "\r\n";
    else
        HttpDatePrintNow(os) << "\r\n";
    if (conn()->reusable())
        os << HttpTextPxyConnKeep;
    const Time &expires = theDistrPoint->entry()->expires();
    if (!expires.negative())
        HttpDatePrint(os << HttpTextExpiresFld, expires) << "\r\n";
}

void PxySrvXact::putLmt(std::ostream &os) {
    const Time &lmt = theDistrPoint->entry()->lmt();
    if (!lmt.negative())
        HttpDatePrint(os << HttpTextLmtFld, lmt) << "\r\n";
}

int32_t PxySrvXact::make200Hdrs(std::ostream &os) {
    if (!theDistrPoint) {
        Assert(reqHdr().theHealthCheck);
        return SrvXact::make200Hdrs(os);
    }
    putCachability(os);
    return theDistrPoint->hasRepHdr() ? makeMissHdrs(os) : makeHitHdrs(os);
}

int32_t PxySrvXact::makeMissHdrs(std::ostream &os) {
    const RepHttpHdr &rep = theDistrPoint->repHdr();
    makeCommonHdrs(os);
    putLmt(os);
    Assert(rep.theContSize >= 0);
    putBodyFields(os, rep.theContSize);
    if (rep.theTarget.hasHost())
        os << HttpTextTargetFld << rep.theTarget << "\r\n";
    if (rep.theXactGroupId && rep.theXactId)
        os << HttpTextXactFld << rep.theXactGroupId << ' ' << rep.theXactId << "\r\n";
    if (rep.thePhaseSyncPos != 0)
        os << HttpTextPhaseSyncPosFld << rep.thePhaseSyncPos << "\r\n";
    return rep.theContSize;
}

int32_t PxySrvXact::makeHitHdrs(std::ostream &os) {
    makeCommonHdrs(os);
    putLmt(os);
    const int32_t size = bodySize();
    putBodyFields(os, size);
    os << HttpTextXactFld << TheGroupId << ' ' << id() << "\r\n";
    return size;
}

bool PxySrvXact::setTarget(const NetAddr &addr) {
    Assert(server().hostIdx() < 0);
    int idx = -1;
    if (TheHostMap->find(addr, idx)) {
        targetHost(idx);
        return true;
    }
    finish(errUnknownOrigin);
    return false;
}
