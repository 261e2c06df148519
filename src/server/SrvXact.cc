#include "server/SrvXact.h"

#include "base/OLog.h"
#include "runtime/AddrMap.h"
#include "runtime/BodyIter.h"
#include "runtime/Comment.h"
#include "runtime/CommonOpts.h"
#include "runtime/Connection.h"
#include "runtime/ContentCfg.h"
#include "runtime/ContentMgr.h"
#include "runtime/ErrorCatalogue.h"
#include "runtime/ErrorMgr.h"
#include "runtime/LogCat.h"
#include "runtime/PubWorlds.h"
#include "runtime/Viserv.h"
#include "runtime/globals.h"
#include "runtime/httpDate.h"
#include "runtime/httpText.h"
#include "runtime/oid2ContType.h"
#include "runtime/oid2Url.h"
#include "server/CltGrpGlobMap.h"
#include "server/Server.h"
#include "server/SrvCfg.h"
#include "server/SrvOpts.h"
#include "xstd/Assert.h"
#include "xstd/Rnd.h"
#include "xstd/RndDistr.h"
#include "xstd/RndPermut.h"

#include <cmath>
#include <cstring>

// Shared by all transactions of the process, so only the first health check is announced.
static bool TheHealthChecked = false;
// names of fabricated objects; redirect targets
static RndGen TheFabNameRng;
static RndGen TheRedirRng;

// Whole seconds decide first and microseconds only break a tie. With ims 101 s and lmt 100 s 900
// us the answer is true without a look at the microseconds. A negative time means "not set" and
// gives false, which leads to a full reply.
bool SrvXact::NotModified(const Time &ims, const Time &lmt) {
    if (ims.negative() || lmt.negative())
        return false;
    if (lmt.tv_sec != ims.tv_sec)
        return lmt.tv_sec < ims.tv_sec;
    return lmt.tv_usec <= ims.tv_usec;
}

// Reseeding before the single trial makes the size repeatable: the same seed gives the same size.
// A trial of 12.3 gives 13, and -0.5 gives 0. The negated test below also catches a NaN.
int32_t SrvXact::BodySize(RndDistr &distr, const int32_t seed) {
    Assert(distr.gen());
    distr.gen()->seed(seed);
    const double t = std::ceil(distr.trial());
    // a distribution that can draw negative sizes gives empty bodies
    if (!(t > 0))
        return 0;
    // The cap, 2147381247, leaves 102400 below the int32 limit, so make200() can add the header
    // size without overflow.
    return t > TheMaxBodySize ? TheMaxBodySize : static_cast<int32_t>(t);
}

// Counter 5 becomes 0x7FFFFFFA. The mask clears the sign bit, so the echoed counter is never
// negative, and complementing it again restores a non-negative original.
UniqId SrvXact::EchoXactId(const UniqId &reqId) {
    const uint32_t cnt = ~static_cast<uint32_t>(reqId.counter()) & 0x7FFFFFFFu;
    return UniqId(reqId.secs(), reqId.mix(), static_cast<int32_t>(cnt));
}

// The stream writes through theHdrBuf, which must stay declared before it: members are built in
// the order of declaration.
SrvXact::SrvXact() : theHdrStream(&theHdrBuf) {
    theLogCat = lgcSrvSide;
}

SrvXact::~SrvXact() = default;

void SrvXact::reset() {
    Xaction::reset();
    cancelAlarms();
    theOwner = nullptr;
    if (theBodyIter)
        theContentCfg->putBodyIter(theBodyIter);
    theBodyIter = nullptr;
    theContentCfg = nullptr;
    theReqHdr.reset();
    theTimes.reset();
    theRepHdrSize = -1;
    theProducedSize = 0;
    theSeed = -1;
    thePourLimit = -1;
    theLogCat = lgcSrvSide;
    thePath.clear();
}

Agent *SrvXact::owner() {
    return theOwner;
}

// Without a positive think time the request is parsed within this call, so the transaction may
// already be finished when exec() returns.
void SrvXact::exec(Server *anOwner, Connection *aConn, const Time &thinkTime) {
    Assert(anOwner);
    Assert(aConn);
    theOwner = anOwner;
    theConn = aConn;
    if (thinkTime > Time(0, 0))
        sleepFor(thinkTime);
    else
        start();
}

void SrvXact::wakeUp(const Alarm &alarm) {
    AlarmUser::wakeUp(alarm);
    start();
}

void SrvXact::start() {
    Xaction::start(theConn);
    state(stHdrWaiting);
    Assert(!theConn->rd().watched());
    // Parse before reading: the buffer may already hold the whole header, and then the socket
    // might never become readable again.
    parseHdr();
}

void SrvXact::noteReadReady(int) {
    Assert(theState == stHdrWaiting);
    theConn->read();
    if (theConn->bad()) {
        finish(errOther);
        return;
    }
    parseHdr();
}

// Runs once at the start and again after each read, until the header is complete. The parser goes
// first, so a header that exactly fills the buffer, or that comes with the end of the stream, is
// still served.
void SrvXact::parseHdr() {
    IOBuf &buf = theConn->rdBuf();
    if (theReqHdr.parse(buf.content(), buf.contSize())) {
        // Reading stops for the rest of the transaction; noteReadReady() asserts that the header
        // is still awaited.
        if (theConn->rd().watched())
            theConn->rd().stop();
        noteHdrReady();
        return;
    }
    // Nothing is consumed before the header is complete, so a full buffer can take no more of it.
    if (buf.full()) {
        finish(errHugeHdr);
        return;
    }
    if (theConn->atEof()) {
        finish(errPrematureEoh);
        return;
    }
    if (!theConn->rd().watched())
        theConn->rd().start(this);
}

// Fills the identifier inside the parsed URI, not theOid, so that noteHdrReady() treats it like a
// received one. Call it while the header is still in the read buffer, which the dump below reads.
void SrvXact::fabricateOid() {
    ObjId &oid = theReqHdr.theUri.theOid;
    oid.world(UniqId::Create());
    oid.type(1);
    // Setting the lowest bit turns 0 into 1 and 8 into 9, which keeps clear of the name 0 that
    // noteHdrReady() refuses.
    oid.name(TheFabNameRng.trial() | 1);
    oid.target(theOwner->hostIdx());
    oid.foreign(false);
    if (theReqHdr.theHealthCheck && !TheHealthChecked) {
        TheHealthChecked = true;
        Comment(6) << "fyi: first health check received from " << theConn->raddr() << ":" << endc;
        if (TheVerbLevel >= 6)
            dumpBytes(theConn->rdBuf().content(), theReqHdr.theHdrSize);
    }
}

void SrvXact::noteHdrReady() {
    // Fabricated objects skip the host, target and path checks below. The host index becomes their
    // target, hence the test that it is not negative.
    const bool fabricated =
        theReqHdr.theHealthCheck || (TheSrvOpts.ignUrls.value() && theOwner->hostIdx() >= 0);
    if (fabricated)
        fabricateOid();

    IOBuf &buf = theConn->rdBuf();
    if (TheOpts.dump.req())
        dumpBytes(buf.content(), theReqHdr.theHdrSize);

    const HttpUri &uri = theReqHdr.theUri;
    // no object has the name 0, and a request line we cannot read names none
    if (uri.theOid.foreign() || uri.theOid.name() <= 0) {
        // theOid has not been copied from the URI yet, so it is marked by hand before finish()
        // runs.
        theOid.foreign(true);
        finish(errForeignReq);
        return;
    }

    // the path is compared below, after its bytes have left the buffer
    if (!fabricated)
        thePath.assign(uri.thePathBuf, static_cast<size_t>(uri.thePathLen));
    // Removes this header only; bytes that follow it stay in the buffer. The dump above has to
    // come first.
    buf.consumed(theReqHdr.theHdrSize);
    buf.pack();

    // This replaces the whole identifier, so the fields set on theOid for this request must follow
    // it.
    theOid = uri.theOid;

    // checkUri() rebuilds the path from theOid, so findViserv() and setTarget() fill in their
    // parts first. Each of the three has already called finish() when it returns false.
    if (!fabricated) {
        if (!uri.theHost.hasHost()) {
            finish(errNoHostName);
            return;
        }
        if (!findViserv())
            return;
        if (!theReqHdr.theTarget.hasHost()) {
            finish(errNoTarget);
            return;
        }
        if (!setTarget(theReqHdr.theTarget))
            return;
        Assert(theOid.target() >= 0);
        if (!checkUri())
            return;
    }

    noteLocWorld();
    if (theReqHdr.thePhaseSyncPos >= 0 && theReqHdr.theXactGroupId)
        TheCltGrpGlobMap->noteGroupPos(theReqHdr.theXactGroupId, theReqHdr.thePhaseSyncPos);

    theConn->lastUse(!theReqHdr.persistent());
    theOid.ims(!theReqHdr.theIms.negative());
    theOid.reload(theReqHdr.theCachable == 0);

    Assert(theOid.type() > 0);
    theContentCfg = TheContentMgr->get(theOid.type());

    // The header is not built here: the negative size tells noteWriteReady() to do so once there
    // is room to write.
    theRepHdrSize = -1;
    if (!theConn->wr().watched())
        theConn->wr().start(this);
    state(stSpaceWaiting);
}

// Gives theOid the index of the requested host name, registering a name on its first use.
// ThePubWorlds is indexed by the same number, so each new entry needs exactly one new PubWorld,
// which the assertion checks.
bool SrvXact::findViserv() {
    int nameIdx = -1;
    if (!TheAddrMap->find(theReqHdr.theUri.theHost, nameIdx)) {
        finish(errForeignHostName);
        return false;
    }
    int32_t viserv = -1;
    if (!Viserv::find(nameIdx, viserv)) {
        viserv = Viserv::add(nameIdx);
        ThePubWorlds->append(std::make_unique<PubWorld>());
        Assert(ThePubWorlds->count() == TheViservs->count());
    }
    theOid.viserv(viserv);
    return true;
}

// Takes the index of the host that received the request and ignores the address. Derived classes
// can override this.
bool SrvXact::setTarget(const NetAddr &) {
    theOid.target(theOwner->hostIdx());
    return true;
}

// Accepts the request only if this server has the content type and the path is byte for byte the
// one that oid2UrlPath() makes from theOid.
bool SrvXact::checkUri() {
    if (!theOwner->cfg().servesType(theOid.type())) {
        if (TheErrorMgr.reportError(SrcLoc(), errMisdirRequest, theLogCat))
            Comment(1) << "host " << theOwner->addr()
                       << " does not have content type implied by request URI: " << thePath << endc;
        finish(errOther);
        return false;
    }

    char expected[2048];
    // theHdrBuf is borrowed for a local array that dies on return; makeRepHdr() points it at the
    // write buffer before using it again.
    theHdrBuf.reset(expected, sizeof(expected));
    oid2UrlPath(theOid, theHdrStream);
    const size_t len = static_cast<size_t>(theHdrBuf.written());
    if (!theHdrBuf.overflowed() && len == thePath.size() &&
        std::memcmp(expected, thePath.data(), len) == 0)
        return true;

    if (TheErrorMgr.reportError(SrcLoc(), errMisdirRequest, theLogCat)) {
        Comment(1) << "host: " << theOwner->addr() << endc;
        Comment(1) << "received: " << thePath << endc;
        Comment(1) << "expected: " << std::string(expected, len) << endc;
    }
    finish(errOther);
    return false;
}

void SrvXact::noteLocWorld() {
    const ObjWorld &w = theReqHdr.theLocWorld;
    if (theOid.viserv() < 0 || !w.id())
        return;
    ThePubWorlds->world(theOid.viserv()).learn(w);
}

void SrvXact::noteWriteReady(int) {
    Assert(theState == stSpaceWaiting);
    IOBuf &buf = theConn->wrBuf();
    if (theRepHdrSize < 0) {
        makeRepHdr();
    }
    Assert(theProducedSize > 0 || buf.contSize() > 0);
    if (theBodyIter) {
        theBodyIter->limit(thePourLimit);
        theBodyIter->pour();
    } else
        Assert(theProducedSize + buf.contSize() >= theRepSize);

    // the reply's last write on a connection that closes after it
    const bool closing = !theConn->reusable() && theProducedSize + buf.contSize() == theRepSize;
    const int sz = theConn->write(closing);
    if (theConn->bad()) {
        finish(errOther);
        return;
    }
    Assert(sz >= 0);
    theProducedSize += sz;
    if (theProducedSize < theRepSize) {
        if (!theConn->wr().watched())
            theConn->wr().start(this);
        return;
    }
    Assert(theProducedSize == theRepSize);
    finish();
}

// Scales a 31-bit trial to a fraction: 1073741824 becomes 0.5, which is cachable for p = 0.8 but
// not for p = 0.5. A negative p gives uncachable. theSeed must be set before.
void SrvXact::chooseCachable() {
    RndGen gen(theSeed);
    const double p = theContentCfg->cachable();
    theOid.chb(p >= 0 && gen.trial() * (1.0 / 2147483648.0) < p);
}

void SrvXact::makeRepHdr() {
    Assert(theContentCfg);
    theSeed = TheGlbPermut->permute(theOid.hash(), 2);
    theContentCfg->lifeCycle().calcTimes(theSeed, theTimes);
    chooseCachable();
    theOwner->chooseRepType(theOid);

    IOBuf &buf = theConn->wrBuf();
    char *const space = buf.space();
    theHdrBuf.reset(space, buf.spaceSize());
    makeReply(theHdrStream);
    // the write buffer holds far more than any header we make
    Assert(!theHdrBuf.overflowed());
    buf.appended(theHdrBuf.written());
    Assert(theRepHdrSize > 0 && theRepSize >= theRepHdrSize);
    if (TheOpts.dump.rep())
        dumpBytes(space, theRepHdrSize);
}

void SrvXact::makeReply(std::ostream &os) {
    if (theOid.repToRedir() && make302(os))
        return;
    if (NotModified(theReqHdr.theIms, theTimes.lmt()))
        make304(os);
    else
        make200(os);
}

void SrvXact::makeCommonHdrs(std::ostream &os) {
    HttpDatePrintNow(os << HttpTextDateFld) << "\r\n";
    if (theConn->reusable())
        os << HttpTextConnKeep;
    if (!theTimes.exp().negative())
        HttpDatePrint(os << HttpTextExpiresFld, theTimes.exp()) << "\r\n";
}

bool SrvXact::redirTarget(ObjId &target) const {
    const PopModel *model = theOwner->popModel();
    Assert(model);
    if (theOid.viserv() < 0)
        return false;
    const PubWorld &pw = ThePubWorlds->world(theOid.viserv());
    if (!pw.canRepeat())
        return false;
    target = theOid;
    const ObjWorld &slice = pw.repeatOid(target, model, TheRedirRng);
    // a redirect to the requested object itself is followed for as long as it is cached
    if (target.world() == theOid.world() && target.name() == theOid.name()) {
        if (slice.size() < 2)
            return false;
        target.name(target.name() % slice.size() + 1);
    }
    target.type(oid2ContType(theOid));
    return true;
}

bool SrvXact::make302(std::ostream &os) {
    ObjId target;
    if (!redirTarget(target)) {
        TheErrorMgr.reportError(SrcLoc(), errRedirGen, theLogCat);
        return false;
    }
    makeRedirect(os, Viserv::addr(target.viserv()), target);
    return true;
}

void SrvXact::makeRedirect(std::ostream &os, const NetAddr &host, const ObjId &target) {
    theHttpStatus = 302;
    os << HttpTextFound;
    makeCommonHdrs(os);
    os << HttpTextLocationFld;
    const int32_t urlBeg = theHdrBuf.written();
    oid2Url(host, target, os);
    const int32_t urlLen = theHdrBuf.written() - urlBeg;
    const int32_t bodySize = HttpTextRedirBody.len() + urlLen;
    os << "\r\n"
       << HttpTextContLenFld << bodySize << "\r\n"
       << "\r\n";
    theRepHdrSize = theHdrBuf.written();
    os << HttpTextRedirBody;
    os.write(theHdrBuf.data() + urlBeg, urlLen);
    theRepSize = theRepHdrSize + bodySize;
}

// There is no body, so both sizes are equal and theBodyIter stays empty.
void SrvXact::make304(std::ostream &os) {
    theHttpStatus = 304;
    os << HttpTextNotModified;
    makeCommonHdrs(os);
    os << "\r\n";
    theRepSize = theRepHdrSize = theHdrBuf.written();
}

void SrvXact::make200(std::ostream &os) {
    theHttpStatus = 200;
    os << HttpTextOk;
    const int32_t size = make200Hdrs(os);
    os << "\r\n";
    theRepHdrSize = theHdrBuf.written();
    theRepSize = theRepHdrSize + size;
    // Pouring waits for noteWriteReady(), after makeRepHdr() has counted the header into the
    // buffer; body bytes must land behind it.
    theBodyIter = theContentCfg->makeBodyIter(theOid);
    theBodyIter->start(&theConn->wrBuf(), size);
}

int32_t SrvXact::make200Hdrs(std::ostream &os) {
    putCachability(os);
    makeCommonHdrs(os);
    if (theTimes.showLmt())
        HttpDatePrint(os << HttpTextLmtFld, theTimes.lmt()) << "\r\n";
    const int32_t size = bodySize();
    putBodyFields(os, size);
    os << HttpTextTargetFld << theOwner->addr() << "\r\n";
    if (theReqHdr.theXactId)
        os << HttpTextXactFld << TheGroupId << ' ' << EchoXactId(theReqHdr.theXactId) << "\r\n";
    putRemWorld(os);
    os << HttpTextPhaseSyncPosFld << TheCltGrpGlobMap->minPos() << "\r\n";
    return size;
}

void SrvXact::putCachability(std::ostream &os) const {
    os << (theOid.chb() ? HttpTextCachable : HttpTextUncachable);
}

void SrvXact::putBodyFields(std::ostream &os, const int32_t size) const {
    os << HttpTextContLenFld << size << "\r\n";
    if (theContentCfg->mimeType().len() > 0)
        os << HttpTextContTypeFld << theContentCfg->mimeType() << "\r\n";
}

// Leaves the field out when the host name has no index, the request names no world, or the world
// or its slice is not found.
void SrvXact::putRemWorld(std::ostream &os) {
    const ObjWorld &w = theReqHdr.theRemWorld;
    if (theOid.viserv() < 0 || !w.id())
        return;
    const PubWorld &pw = ThePubWorlds->world(theOid.viserv());
    int32_t idx = -1;
    if (!pw.find(w, idx))
        return;
    if (const ObjWorld *slice = pw.findSlice(w, idx))
        os << HttpTextRemWorldFld << *slice << "\r\n";
}

int32_t SrvXact::pouredSize() const {
    return theBodyIter ? theBodyIter->builtSize() : 0;
}

int32_t SrvXact::bodySize() const {
    return BodySize(*theContentCfg->size(), theSeed);
}

void SrvXact::finish(const Error &err) {
    Xaction::finish(err);
    if (theBodyIter)
        theContentCfg->putBodyIter(theBodyIter);
    theBodyIter = nullptr;
    // the owner may hand this object out again at once
    theOwner->noteXactDone(this);
}

// The order of these calls is the order in the log, so a reader must follow it. -1 marks a missing
// owner or If-Modified-Since time.
void SrvXact::store(OLog &log) const {
    Xaction::store(log);
    log.putInt(theOwner ? theOwner->seqNo() : -1);
    theTimes.store(log);
    log.putInt(!theReqHdr.theIms.negative() ? theReqHdr.theIms.tv_sec : -1);
    log.putInt(theSeed);
}
