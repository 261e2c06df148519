#include "proxy/PxyCltXact.h"

#include "client/Client.h"
#include "proxy/Cache.h"
#include "proxy/CacheEntry.h"
#include "proxy/DistrPoint.h"
#include "proxy/DistrPointReader.h"
#include "runtime/Connection.h"
#include "runtime/ReqHttpHdr.h"
#include "runtime/httpText.h"
#include "runtime/oid2Url.h"
#include "xstd/Assert.h"

#include <ostream>

void PxyCltXact::MakeRelayedReq(const ObjId &oid, const ReqHttpHdr &req, const bool toProxy,
                                std::ostream &os) {
    os << HttpTextGet;
    if (toProxy)
        oid2Url(req.theUri.theHost, oid, os);
    else
        oid2UrlPath(oid, os);
    os << HttpTextVer10 << HttpTextAcceptAll;
    os << HttpTextHostFld << req.theUri.theHost << "\r\n";
    if (req.theCachable == 0)
        os << HttpTextReload;
    if (req.theXactId)
        os << HttpTextXactFld << req.theXactGroupId << ' ' << req.theXactId << "\r\n";
    if (req.theLocWorld.id())
        os << HttpTextLocWorldFld << req.theLocWorld << "\r\n";
    if (req.theRemWorld.id())
        os << HttpTextRemWorldFld << req.theRemWorld << "\r\n";
    os << HttpTextTargetFld << req.theTarget << "\r\n";
    // robots without phase sync send no position
    if (req.thePhaseSyncPos >= 0)
        os << HttpTextPhaseSyncPosFld << req.thePhaseSyncPos << "\r\n";
}

PxyCltXact::PxyCltXact() = default;

PxyCltXact::~PxyCltXact() = default;

void PxyCltXact::reset() {
    CltXact::reset();
    DistrPointUser::reset();
}

void PxyCltXact::distrPoint(FetchSink *const sink) {
    Assert(!theDistrPoint);
    Assert(sink);
    DistrPoint::Of(*sink).addWriter(this);
}

void PxyCltXact::detach() {
    if (theDistrPoint)
        theDistrPoint->delWriter(this);
}

void PxyCltXact::handOver(CltXact *const retry) {
    if (theDistrPoint)
        theDistrPoint->replaceWriter(this, static_cast<PxyCltXact *>(retry));
}

// The sent request's state is where the robot's own traffic enters the cache.
void PxyCltXact::state(const State aState) {
    CltXact::state(aState);
    if (aState == stHdrWaiting && !theDistrPoint) {
        // the robot's own traffic fills the cache with a fresh copy
        Cache &cache = Cache::Of(*owner());
        cache.purgeId(oid());
        Assert(cache.addWriter(oid(), this));
    } else if (aState == stDone && theDistrPoint && !retriable()) {
        // a retry got nothing of the reply yet: the robot hands the point over to it
        noteFetchEnd();
    }
}

void PxyCltXact::noteFetchEnd() {
    DistrPoint *const dp = theDistrPoint;
    CacheEntry *const e = dp->entry();
    Cache *const cache = dp->cache();
    Assert(e->objSize() < 0);
    const bool whole =
        !conn()->bad() && dp->hasRepHdr() && repSize() >= 0 && recvSize() == repSize();
    if (whole) {
        const int32_t size = repSize() - rep().theHdrSize;
        Assert(size >= 0);
        e->objSize(size);
        // a hit can only be a 200: a redirect goes to the origin every time
        if (e->isolated() && oid().chb() && rep().theStatus == 200)
            cache->store(e);
    } else if (!e->isolated()) {
        cache->purgeEntry(e);
    }
    // a reader of a lost object ends with an abort
    dp->delWriter(this);
}

const ReqHttpHdr *PxyCltXact::readerReq() const {
    if (!theDistrPoint || !theDistrPoint->reader())
        return nullptr;
    const ReqHttpHdr *const req = theDistrPoint->reader()->origReqHdrs();
    Assert(req);
    return req;
}

const UniqId &PxyCltXact::reqId() const {
    // The answer depends on the reader being attached at the moment of the call; once it has left,
    // the fetch goes by its own id.
    if (const ReqHttpHdr *const req = readerReq())
        return req->theXactId;
    return CltXact::reqId();
}

void PxyCltXact::followRedirect() {
    // the robot behind the proxy follows the redirect it is relayed
    if (!readerReq())
        CltXact::followRedirect();
}

void PxyCltXact::makeReqHdrs(std::ostream &os) {
    if (const ReqHttpHdr *const req = readerReq())
        MakeRelayedReq(oid(), *req, proxied(), os);
    else
        CltXact::makeReqHdrs(os);
}

void PxyCltXact::consume(const int32_t n) {
    Assert(theDistrPoint);
    DistrPoint *const dp = theDistrPoint;
    const RepHttpHdr &parsed = rep();
    // a reply without a length cannot be relayed: its fetch ends without a header
    if (recvSize() == 0 && n > 0 && parsed.theContSize >= 0) {
        RepHttpHdr &hdr = dp->storeRepHdr();
        hdr.theDate = parsed.theDate;
        hdr.theContSize = parsed.theContSize;
        hdr.theXactGroupId = parsed.theXactGroupId;
        hdr.theXactId = parsed.theXactId;
        hdr.theTarget = parsed.theTarget;
        hdr.thePhaseSyncPos = parsed.thePhaseSyncPos;
        hdr.theStatus = parsed.theStatus;
        hdr.theLocation.theOid = parsed.theLocation.theOid;
        hdr.theLocation.theHost = parsed.theLocation.theHost;
        dp->entry()->times(parsed.theLmt, parsed.theExpires);
    }
    CltXact::consume(n);
    if (dp->hasRepHdr() && recvSize() > 0) {
        const int32_t body = recvSize() - parsed.theHdrSize;
        const int32_t ready = body > 0 ? body : 0;
        if (ready > dp->readySize())
            dp->noteReadySize(ready);
    }
}
