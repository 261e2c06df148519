/*
 * Runs one HTTP request and its reply on a connection, driven by readiness events. exec binds the
 * robot's settings and composes the request; noteWriteReady drains it and switches to reading;
 * noteReadReady then takes the header through checkRep and the body through scanBody. theState
 * picks the step, and the reply is whole when theRecvSize, counted by consume, reaches the
 * theRepSize that checkRep set. Each ending goes through finish, which tells the robot last.
 */
#include "client/CltXact.h"

#include "base/OLog.h"
#include "client/Client.h"
#include "client/CltCfg.h"
#include "client/CltOpts.h"
#include "runtime/AddrMap.h"
#include "runtime/Comment.h"
#include "runtime/CommonOpts.h"
#include "runtime/Connection.h"
#include "runtime/ContentMgr.h"
#include "runtime/ErrorCatalogue.h"
#include "runtime/ErrorMgr.h"
#include "runtime/HostCfg.h"
#include "runtime/HostMap.h"
#include "runtime/LogCat.h"
#include "runtime/PrivCache.h"
#include "runtime/PubWorlds.h"
#include "runtime/ReqHttpHdr.h"
#include "runtime/SrvRep.h"
#include "runtime/StatPhase.h"
#include "runtime/StatPhaseMgr.h"
#include "runtime/Viserv.h"
#include "runtime/globals.h"
#include "runtime/httpDate.h"
#include "runtime/httpText.h"
#include "runtime/oid2Url.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/FileScanner.h"
#include "xstd/SpaceBuf.h"
#include "xstd/gadgets.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace {

// one composition stream for every request: built once, never allocated per request
SpaceBuf TheReqSpace;
// The stream keeps its error state between requests, so composeReq clears it; otherwise one
// overflow would make the later requests fail too.
std::ostream TheReqStream(&TheReqSpace);

// a reply's Date further than this from our clock, early in a transaction, is suspect
const Time TheClockSkew(60, 0);

bool DumpOn(const int32_t flags, const int32_t part) {
    return (flags & part) != 0;
}

// limits on the work of one launch; a reached one is told once per process
bool TheLongChainWarned = false;
bool TheDeepEmbedWarned = false;

void WarnOnce(bool &warned, const char *what, const int32_t limit, const char *rest) {
    if (warned)
        return;
    warned = true;
    Comment(0) << "warning: " << what << limit << rest << endc;
}

} // namespace

CltXact::CltXact() {
    theLogCat = lgcCltSide;
}

CltXact::~CltXact() = default;

Agent *CltXact::owner() {
    return theOwner;
}

// The object must already have a world and a target found in TheHostMap. bind precedes composeReq
// because the request's fields depend on isProxied, thePrivCache and theSrvRep.
void CltXact::exec(Client *anOwner, Connection *aConn) {
    Assert(theOid.world());
    HostCfg *const host = TheHostMap->at(theOid.target());
    Assert(host);
    bind(anOwner, CltCfg::ServerRep(*host, theOid.viserv()));
    start(aConn);
    if (!composeReq()) {
        // never send a cut request: the server would judge a request we did not mean
        finish(errHugeHdr);
        return;
    }
    theConn->wr().start(this);
    state(stWriting);
}

void CltXact::bind(Client *anOwner, SrvRep *aSrvRep) {
    Assert(anOwner);
    theOwner = anOwner;
    isProxied = theOwner->proxyFor(*this) != nullptr;
    thePrivCache = theOwner->privCache();
    theSrvRep = aSrvRep;
}

// Composes in place, in the free part of the write buffer. The bytes join the buffer's content
// only at appended(), after the overflow check, so a request that does not fit leaves nothing to
// send.
bool CltXact::composeReq() {
    IOBuf &buf = theConn->wrBuf();
    TheReqSpace.reset(buf.space(), buf.spaceSize());
    TheReqStream.clear();
    makeReqHdrs(TheReqStream);
    if (theConn->reusable())
        TheReqStream << (isProxied ? HttpTextPxyConnKeep : HttpTextConnKeep);
    TheReqStream << "\r\n";
    if (TheReqSpace.overflowed() || !TheReqStream)
        return false;
    theReqSize = TheReqSpace.written();
    buf.appended(theReqSize);
    if (DumpOn(TheOpts.dump.req(), DumpFlagsOpt::dpHeader))
        dumpBytes(buf.content(), theReqSize);
    return true;
}

void CltXact::makeReqHdrs(std::ostream &os) {
    os << HttpTextGet;
    if (isProxied)
        oid2Url(theOid, os);
    else
        oid2UrlPath(theOid, os);
    os << HttpTextVer10 << HttpTextAcceptAll;

    const NetAddr &host = Viserv::addr(theOid.viserv());
    os << HttpTextHostFld << host.host() << ':' << host.port() << "\r\n";

    if (theOid.ims()) {
        Assert(!theOid.reload());
        // Without a private cache the date is TheStartTime; with one it is the time finish()
        // stored for this object, or zero time when none is known.
        Time ims = TheStartTime;
        if (thePrivCache) {
            ims = thePrivCache->lookup(theOid);
            if (!ims.known() || ims.tv_sec <= 0)
                ims = Time(0, 0);
        }
        HttpDatePrint(os << HttpTextImsFld, ims) << "\r\n";
    }
    if (theOid.reload()) {
        Assert(!theOid.ims());
        os << HttpTextReload;
    }

    // checkRep looks for this identifier, with its counter bits flipped, to recognise a reply made
    // for this request.
    os << HttpTextXactFld << TheGroupId << ' ' << theId << "\r\n";
    PubWorld &pub = ThePubWorlds->world(theOid.viserv());
    // a proxy's robot may fetch from a world that only its peers produce
    if (pub.hasLocalSlice())
        os << HttpTextLocWorldFld << pub.localSlice() << "\r\n";
    if (const ObjWorld *const slice = pub.nextSlice())
        os << HttpTextRemWorldFld << *slice << "\r\n";
    os << HttpTextTargetFld << theSrvRep->addr() << "\r\n";
    if (TheOpts.syncPhases.value())
        os << HttpTextPhaseSyncPosFld << TheStatPhaseMgr.phaseSyncPos() << "\r\n";
}

void CltXact::noteWriteReady(int) {
    Assert(theConn->wrBuf().contSize() > 0);
    if (theConn->write() < 0) {
        Assert(theReqSize >= 0);
        // A retry needs the whole request still unsent and a connection used before, which the
        // peer may have closed while idle. Of a 300-byte request, 300 bytes left allow a retry and
        // 299 do not.
        isRetriable = theConn->wrBuf().contSize() == theReqSize && theConn->useCnt() > 1;
        finish(errOther);
        return;
    }
    if (!theConn->wrBuf().empty())
        return;
    theConn->wr().stop();
    theConn->rd().start(this);
    TheFileScanner->setPriority(theConn->sock().fd(), 1);
    state(stHdrWaiting);
}

void CltXact::noteReadReady(int) {
    if (theConn->read() < 0) {
        // The same rule for reading: only a used connection that fails before the first reply byte
        // allows a retry.
        isRetriable = theState == stHdrWaiting && theConn->rdBuf().empty() && theConn->useCnt() > 1;
        finish(errOther);
        return;
    }
    noteBytesRead();
}

void CltXact::noteBytesRead() {
    if (theState == stHdrWaiting && handleHdr())
        return;
    if (theState == stBodyWaiting)
        handleBody();
}

// False means the header was accepted and the body can be handled in the same call. True means
// there is nothing more to do now: the transaction ended, or an incomplete header stays buffered
// and is parsed again from its start after the next read.
bool CltXact::handleHdr() {
    IOBuf &buf = theConn->rdBuf();
    if (!buf.empty() && theRep.parse(buf.content(), buf.contSize())) {
        if (DumpOn(TheOpts.dump.rep(), DumpFlagsOpt::dpHeader))
            dumpBytes(buf.content(), theRep.theHdrSize);
        // checkRep must run before consume: it may dump the header from the buffer, and it sets
        // theRepSize.
        if (const Error err = checkRep()) {
            finish(err);
            return true;
        }
        consume(theRep.theHdrSize);
        Assert(theState == stBodyWaiting);
        return false;
    }
    if (buf.full()) {
        finish(errHugeHdr);
    } else if (theConn->atEof()) {
        // Input that ends with nothing read is worth a retry on a used connection, but is
        // errNoHdrClose on a new one.
        if (buf.empty() && theConn->useCnt() > 1) {
            isRetriable = true;
            finish(errOther);
        } else {
            finish(buf.empty() ? errNoHdrClose : errPrematureEoh);
        }
    }
    return true;
}

// scanBody may hold back an unfinished tag. If a 1000-byte reply has a tag left open at 940,
// theRecvSize stops at 940; once the last 60 bytes are held, 60 >= 1000 - 940 gives errOpenTag
// instead of waiting for a read that cannot help.
void CltXact::handleBody() {
    consume(scanBody());
    theConn->rdBuf().pack();
    if (theRecvSize == theRepSize) {
        noteRepEnd();
        return;
    }
    // the held bytes reach the reply's end, so no read can complete their tag
    const bool tagCannotClose = theConn->rdBuf().contSize() >= theRepSize - theRecvSize;
    if (tagCannotClose)
        finish(errOpenTag);
    else if (theConn->atEof())
        finish(errPrematureEof);
}

// A redirect is handed on before finish tells the robot that this transaction is over. One that is
// not followed does not fail the transaction.
void CltXact::noteRepEnd() {
    if (theOid.repToRedir())
        followRedirect();
    else if (theOid.foreign()) {
        finish(errOther); // reported when the header arrived
        return;
    }
    // Leftover bytes fail the transaction if the connection was not reusable; otherwise the reply
    // still counts and only the reuse is given up.
    if (theConn->rdBuf().empty())
        finish();
    else if (!theConn->reusable())
        finish(errExtraRepData);
    else {
        // bytes past the reply would pass for the next reply on this connection
        theConn->lastUse(true);
        finish();
    }
}

void CltXact::consume(const int32_t n) {
    theConn->rdBuf().consumed(n);
    theRecvSize += n;
}

Error CltXact::checkRep() {
    if (theRep.theProtoVersion < 0 || theRep.theStatus < 0)
        return errBadFirstLine;
    theHttpStatus = theRep.theStatus;
    if (theRep.theStatus != 200 && theRep.theStatus != 304 && !theRep.isRedirect())
        return errBadStatusCode;

    const bool expectBody = theRep.expectBody();
    // With a 300-byte header the largest accepted body is 2147483647 - 300 = 2147483347 bytes; a
    // 1000-byte body makes theRepSize 1300.
    if (expectBody) {
        // a body that makes the reply's size overflow cannot be counted
        if (theRep.theContSize < 0 || theRep.theContSize > INT32_MAX - theRep.theHdrSize)
            return errNoContentLen;
        theRepSize = theRep.theHdrSize + theRep.theContSize;
    } else {
        if (theRep.theContSize >= 0)
            return errExtraContentLen;
        theRepSize = theRep.theHdrSize;
    }

    const bool hasXactId = static_cast<bool>(theRep.theXactId);
    if (theRep.isRedirect()) {
        theOid.repToRedir(true);
        theOid.foreign(expectBody && !hasXactId);
    } else if (!expectBody || hasXactId) {
        // A reply made for this request returns its identifier with the 31 counter bits flipped:
        // counter 5 comes back as 2147483642. Any other identifier counts as a cache hit, unless
        // the request was an If-Modified-Since one.
        const UniqId &id = reqId();
        const bool matched =
            theRep.theXactId == UniqId(id.secs(), id.mix(), ~id.counter() & 0x7fffffff);
        theOid.chb(theRep.theCachable != 0);
        theOid.hit(!matched && hasXactId && !theOid.ims());
        // A hit is expected only on a basic, cachable object that is a repeat. ignFalseHits lifts
        // that check, but not the two after it, for uncachable objects and reloads.
        const bool basicCachableRepeat = theOid.rpt() && theOid.chb() && theOid.basic();
        if (theOid.hit()) {
            if (!basicCachableRepeat && !TheCltOpts.ignFalseHits.value())
                return errFalseHit;
            if (!theOid.chb())
                return errHitOnUncachable;
            if (theOid.reload())
                return errHitOnReload;
        }
        if (matched) {
            checkClocks();
            noteRepWorld();
        }
        if (TheCltOpts.prnFalseMisses.value() && basicCachableRepeat && !theOid.hit()) {
            oid2Url(theOid, std::cout << "False-Miss: ") << '\n';
            dumpBytes(theConn->rdBuf().content(), theRep.theHdrSize);
        }
    } else {
        // A body without an identifier does not fail here: it is read to its end unscanned, and
        // noteRepEnd then finishes with errOther.
        theOid.foreign(true);
        if (TheErrorMgr.reportError(SrcLoc(), errForeignRep, theLogCat))
            dumpBuf(theConn->rdBuf());
    }
    theConn->lastUse(!theRep.persistent());
    state(stBodyWaiting);
    return Error();
}

// Reports a missing or distant Date without failing the transaction. The clocks are compared only
// in its first 30 seconds, half of TheClockSkew; a Date 60 seconds off still passes, one 61
// seconds off is reported.
void CltXact::checkClocks() const {
    if (!theRep.theDate.known()) {
        TheErrorMgr.reportError(SrcLoc(), errNoDate, theLogCat);
        return;
    }
    const Time now = TheClock.time();
    if (!(now - theStartTime < Time(TheClockSkew.tv_sec / 2, 0)))
        return;
    if (now - TheClockSkew <= theRep.theDate && theRep.theDate <= now + TheClockSkew)
        return;
    if (!TheErrorMgr.reportError(SrcLoc(), errClockSync, theLogCat))
        return;
    HttpDatePrint(Comment(0) << "request generated:  ", theStartTime) << endc;
    HttpDatePrint(Comment(0) << "response generated: ", theRep.theDate) << endc;
    HttpDatePrint(Comment(0) << "response received:  ", now) << endc;
    Comment(0) << "time difference:  " << (now - theRep.theDate) << endc;
}

void CltXact::noteRepWorld() {
    if (theRep.theRemWorld.id())
        ThePubWorlds->world(theOid.viserv()).learn(theRep.theRemWorld);
    theSrvRep->noteXact();
    // The peer must have reached at least our phase position: at position 3, a reply showing 3
    // unlocks the phase and one showing 2 does not.
    if (TheOpts.syncPhases.value() && TheStatPhaseMgr.waitsForPeers() &&
        TheStatPhaseMgr.phaseSyncPos() <= theRep.thePhaseSyncPos)
        TheStatPhaseMgr.phase()->unlockSync();
}

// Returns how many bytes may be consumed, at most what the reply still lacks, so bytes past its
// end are not scanned. With 500 bytes available and a tag left open at offset 480 it returns 480;
// the tags before it are consumed and not checked twice.
int32_t CltXact::scanBody() {
    const IOBuf &buf = theConn->rdBuf();
    const int32_t avail = std::min(theRepSize - theRecvSize, buf.contSize());
    if (avail <= 0 || theOid.foreign() || theOid.oddWorldCnt())
        return std::max(avail, 0);
    const char *const beg = buf.content();
    const char *const end = beg + avail;
    for (const char *pos = beg; pos < end;) {
        const char *const lt = static_cast<const char *>(std::memchr(pos, '<', end - pos));
        if (!lt)
            break;
        const char *const gt = static_cast<const char *>(std::memchr(lt, '>', end - lt));
        if (!gt)
            return keepOpenTag(lt - beg, avail);
        checkTag(lt, gt + 1);
        pos = gt + 1;
    }
    return avail;
}

int32_t CltXact::keepOpenTag(const int32_t tagOff, const int32_t avail) const {
    // a tag that fills the whole buffer can never close there: it is taken unscanned
    if (tagOff == 0 && theConn->rdBuf().full())
        return avail;
    return tagOff;
}

// Handles the first src attribute only; the 5 is the length of its name, equals sign and opening
// quote. A bad tag is at most reported and dumped, and does not end the transaction.
void CltXact::checkTag(const char *const beg, const char *const end) {
    for (const char *word = beg; word && end - word > 5; word = nextWord(word, end)) {
        if (!beginsCaseless(word, end, "src=\""))
            continue;
        const char *const url = word + 5;
        const char *const quote = static_cast<const char *>(std::memchr(url, '"', end - url));
        Error err;
        ObjId oid;
        if (!quote)
            err = errMalformedTag;
        else
            err = embedOid(url, quote, oid);
        if (!err) {
            oid.rpt(theOid.rpt());
            oid.hot(theOid.hot());
            oid.ims(theOid.ims());
            oid.reload(theOid.reload());
            // With a limit of 2, transactions at levels 0 and 1 pass their embedded objects to the
            // robot, and one at level 2 does not.
            if (theLineage.level < TheEmbedLevelLimit) {
                theOwner->selectServer(oid);
                theOwner->noteEmbedObj(*this, oid);
            } else {
                WarnOnce(TheDeepEmbedWarned, "objects embedded deeper than ", TheEmbedLevelLimit,
                         " levels; not fetching them");
            }
        } else if (!TheCltOpts.ignBadContTags.value() &&
                   TheErrorMgr.reportError(SrcLoc(), err, theLogCat) &&
                   DumpOn(TheOpts.dump.err(), DumpFlagsOpt::dpBody)) {
            dumpBytes(beg, static_cast<int32_t>(end - beg));
        }
        return; // one src attribute per tag
    }
}

// a URL a reply gives names an object of the test only with all its markers and a known
// kind
static bool NamesAnObject(const ObjId &oid) {
    return !oid.foreign() && oid.name() > 0 && TheContentMgr->validId(oid.type());
}

Error CltXact::embedOid(const char *beg, const char *end, ObjId &oid) const {
    HttpUri uri;
    ReqHttpHdr::parseUri(beg, end, uri);
    oid = uri.theOid;
    if (!NamesAnObject(oid))
        return errForeignTag;
    return bindViserv(uri, oid);
}

// A URL without a host stays on this transaction's viserv. On an error oid keeps the viserv it
// came with, so callers must not launch it.
Error CltXact::bindViserv(const HttpUri &uri, ObjId &oid) const {
    if (!uri.theHost) {
        oid.viserv(theOid.viserv());
        return Error();
    }
    int nameIdx = -1;
    int32_t viserv = -1;
    if (!TheAddrMap->find(uri.theHost, nameIdx) || !Viserv::find(nameIdx, viserv))
        return errForeignHostName;
    if (viserv != theOid.viserv())
        return errServerRedirect;
    oid.viserv(viserv);
    return Error();
}

// A transaction with 7 redirects behind it follows one more, one with 8 does not. A bad location
// is reported here, and the transaction still ends normally.
void CltXact::followRedirect() {
    if (theLineage.redirects >= TheRedirectLimit) {
        WarnOnce(TheLongChainWarned, "redirect chain longer than ", TheRedirectLimit,
                 " redirects; not following it further");
        return;
    }
    const HttpUri &loc = theRep.theLocation;
    ObjId oid = loc.theOid;
    oid.rediredReq(true);
    if (!NamesAnObject(oid)) {
        TheErrorMgr.reportError(SrcLoc(), errBadRedirLocation, theLogCat);
        return;
    }
    if (const Error err = bindViserv(loc, oid)) {
        TheErrorMgr.reportError(SrcLoc(), err, theLogCat);
        return;
    }
    theOwner->selectServer(oid);
    // checkRep expects hits only on repeats, so the redirected request is marked as one.
    oid.rpt(true);
    theOwner->noteRedirect(*this, oid);
}

// A reply without other errors can still fail as stale. Only an error-free one with a known length
// has its lmt() kept, for later If-Modified-Since requests. The callers here return without
// touching the transaction again, since the robot has been told.
void CltXact::finish(const Error &err) {
    Error end = err;
    if (!end && staleRep())
        end = errStaleObject;
    else if (!end && thePrivCache && theRep.theContSize >= 0 && theOid.name() > 0)
        thePrivCache->store(theOid, theRep.lmt());
    Xaction::finish(end);
    theOwner->noteXactDone(this);
}

bool CltXact::staleRep() const {
    return theRep.theExpires.known() && theRep.theDate.known() &&
           theRep.theExpires < theRep.theDate;
}

// theReqSize goes back to -1, which means that no request has been composed; noteWriteReady
// asserts against it.
void CltXact::reset() {
    Xaction::reset();
    theOwner = nullptr;
    isProxied = false;
    thePrivCache = nullptr;
    theSrvRep = nullptr;
    theConnAddr = NetAddr();
    theRep.reset();
    theRecvSize = 0;
    theReqSize = -1;
    theIcpState = -1;
    isRetriable = false;
    theLineage = Lineage();
    theLogCat = lgcCltSide;
}

void CltXact::store(OLog &log) const {
    Xaction::store(log);
    log.putInt(theOwner ? theOwner->seqNo() : -1);
    log.putInt(-1); // the representative's field that nothing sets
}
