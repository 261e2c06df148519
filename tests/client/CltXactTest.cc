// A robot's transaction without its robot: the request bytes, the reply checks, the
// body scan and the stale-reply rule, over a connection that is never opened.
#include "client/CltXact.h"

#include "client/CltOpts.h"
#include "runtime/AddrMap.h"
#include "runtime/CommonOpts.h"
#include "runtime/Connection.h"
#include "runtime/ContentMgr.h"
#include "runtime/ErrorCatalogue.h"
#include "runtime/LogCat.h"
#include "runtime/PhaseRecSource.h"
#include "runtime/PrivCache.h"
#include "runtime/PubWorlds.h"
#include "runtime/RepHttpHdr.h"
#include "runtime/SrvRep.h"
#include "runtime/Viserv.h"
#include "runtime/globals.h"
#include "runtime/httpDate.h"
#include "support/runtime/ContentTestUtil.h"
#include "support/runtime/ErrorLog.h"
#include "support/runtime/FakePhase.h"
#include "xstd/Clock.h"
#include "xstd/ConstDistr.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const UniqId TheReqId(0x11111111, 0x22222222, 5);
// A reply made for TheReqId carries the same first two words and the complement of the counter.
// checkRep() treats a different id, such as TheOtherId, as the sign of a hit, unless the request
// was an IMS one.
const UniqId TheMatchId(0x11111111, 0x22222222, 0x7ffffffa); // ~5 & 0x7fffffff
const UniqId TheOtherId(0x33333333, 0x44444444, 9);
const UniqId TheGroup(0x0000000a, 0x0000000b, 0x0000000c);
const UniqId TheLocalWorld(0x0c2f1a90, 0x5e3a0b71, 2);

// "127.0.0.1:8080" and "127.0.0.2:8080" as viservs, and content type 1
struct World {
    World() {
        RepHttpHdr::Configure();
        TheAddrMap->add(NetAddr("127.0.0.1", 8080));
        viserv = Viserv::add(TheAddrMap->count() - 1);
        ThePubWorlds->append(std::make_unique<PubWorld>());
        ThePubWorlds->world(viserv).create(TheLocalWorld);
        // A second known address lets BodyScan tell a tag that names a different known server,
        // errServerRedirect, from one that names an unknown host, errForeignHostName.
        TheAddrMap->add(NetAddr("127.0.0.2", 8080));
        otherViserv = Viserv::add(TheAddrMap->count() - 1);
        ThePubWorlds->append(std::make_unique<PubWorld>());
        static ConstDistr size(1024);
        static FakeContentKindCfg kind;
        kind.printed = "plain";
        kind.theSize = &size;
        TheContentMgr->get(kind);
    }

    int32_t viserv = -1;
    int32_t otherViserv = -1;
};

// A function static: the global maps are filled at the first call and not a second time, however
// many tests ask. Building it on demand also avoids relying on the order in which globals are set
// up.
const World &TheWorld() {
    static const World world;
    return world;
}

// The default counter, 0x34, is even and gives a container whose body is scanned; BodyScan passes
// 0x35 to get an embedded object.
ObjId Oid(const int32_t name = 1, const uint32_t worldCnt = 0x34) {
    ObjId oid;
    oid.world(UniqId(0x5a000001, 0x12, static_cast<int32_t>(worldCnt)));
    oid.viserv(TheWorld().viserv);
    oid.type(1);
    oid.name(name);
    return oid;
}

// opens up what the tests drive; a matched reply is counted, not learned
class TestXact : public CltXact {
public:
    // Sets by hand the members that the tested methods read, as exec() is not called here. The
    // fixed id makes the X-Xact field predictable. The start time comes from TheClock, so
    // Clock::Update() must have run first; SetUp does it.
    TestXact(Connection &conn, const ObjId &anOid, SrvRep &rep) {
        theConn = &conn;
        theOid = anOid;
        theSrvRep = &rep;
        theId = TheReqId;
        theStartTime = TheClock.time();
        theLogCat = lgcCltSide;
    }

    using CltXact::checkRep;
    using CltXact::composeReq;
    using CltXact::followRedirect;
    using CltXact::scanBody;
    using CltXact::staleRep;

    void proxied(const bool on) { isProxied = on; }
    void privCache(PrivCache *cache) { thePrivCache = cache; }
    void sizes(const int32_t rep, const int32_t recv) {
        theRepSize = rep;
        theRecvSize = recv;
    }
    // the reply bytes as read, parsed in place
    bool receive(const std::string &bytes) {
        // The bytes go behind whatever is in the buffer while parsing starts at its front, so call
        // this once per new connection. The result does not tell whether the status line is
        // acceptable: MalformedStatusLines gets true here and an error from checkRep().
        theConn->rdBuf().append(bytes.data(), static_cast<int32_t>(bytes.size()));
        return theRep.parse(theConn->rdBuf().content(), theConn->rdBuf().contSize());
    }
    // ReplyChecks expects one call for a matched reply that passes, and none for a redirect even
    // if its id matches.
    void noteRepWorld() override { ++repWorlds; }

    int repWorlds = 0;
};

class CltXactTest : public ::testing::Test {
protected:
    void SetUp() override {
        TheWorld();
        Clock::Update(false);
        PhaseRecSource::TheSource = &phase;
        TheGroupId = TheGroup;
        savedStart = TheStartTime;
    }
    void TearDown() override {
        PhaseRecSource::TheSource = nullptr;
        TheStartTime = savedStart;
        TheOpts->syncPhases.parse("sync_phases", "on");
        TheCltOpts->ignFalseHits.parse("ign_false_hits", "on");
        TheCltOpts->ignBadContTags.parse("ign_bad_cont_tags", "off");
        TheCltOpts->prnFalseMisses.parse("prn_false_misses", "off");
    }

    FakePhase phase;
    SrvRep rep{NetAddr("127.0.0.9", 9090), 0};
    Connection conn;
    ErrorLog errors;
    Time savedStart;
};

// conn must be the connection that x was built on, since the request is read from its write
// buffer. "<refused>" equals no expected request, so a refusal fails the comparison.
std::string Request(TestXact &x, Connection &conn) {
    if (!x.composeReq())
        return "<refused>";
    return std::string(conn.wrBuf().content(), static_cast<size_t>(conn.wrBuf().contSize()));
}

} // namespace

TEST_F(CltXactTest, RequestBytes) {
    const std::string xact = "X-Xact: 0000000a.0000000b:0000000c 11111111.22222222:00000005\r\n";
    const std::string worlds = "X-Loc-World: 0c2f1a90.5e3a0b71:00000002 -1/0 0\r\n"
                               "X-Rem-World: 0c2f1a90.5e3a0b71:00000002 -1/0 0\r\n";
    const std::string path = "/w5a000001.00000012:00000034/t01/_00000001";
    const std::string url = "http://127.0.0.1:8080" + path;
    const std::string common = "Accept: */*\r\nHost: 127.0.0.1:8080\r\n";
    const std::string tail = xact + worlds + "X-Target: 127.0.0.9:9090\r\n";

    PrivCache cache(16);
    ObjId cached = Oid();
    cache.store(cached, Time(784111777, 0)); // Sun, 06 Nov 1994 08:49:37 GMT
    TheStartTime = Time(1000000000, 0);      // Sun, 09 Sep 2001 01:46:40 GMT

    enum Kind { Basic, Ims, Reload };
    const struct {
        bool proxied;
        Kind kind;
        PrivCache *cache;
        int32_t name; // 2 is not in the cache
        bool reusable;
        bool sync;
        std::string expected;
        bool peersWorld = false; // a world this process has no slice of
    } cases[] = {
        {false, Basic, nullptr, 1, false, false,
         "GET " + path + " HTTP/1.0\r\n" + common + tail + "\r\n"},
        {true, Basic, nullptr, 1, false, false,
         "GET " + url + " HTTP/1.0\r\n" + common + tail + "\r\n"},
        {false, Basic, nullptr, 1, true, true,
         "GET " + path + " HTTP/1.0\r\n" + common + tail +
             "X-Phase-Sync-Pos: -1\r\nConnection: keep-alive\r\n\r\n"},
        {true, Basic, nullptr, 1, true, false,
         "GET " + url + " HTTP/1.0\r\n" + common + tail + "Proxy-Connection: keep-alive\r\n\r\n"},
        {false, Ims, &cache, 1, false, false,
         "GET " + path + " HTTP/1.0\r\n" + common +
             "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n" + tail + "\r\n"},
        {false, Ims, &cache, 2, false, false,
         "GET /w5a000001.00000012:00000034/t01/_00000002 HTTP/1.0\r\n" + common +
             "If-Modified-Since: Thu, 01 Jan 1970 00:00:00 GMT\r\n" + tail + "\r\n"},
        {true, Ims, nullptr, 1, true, false,
         "GET " + url + " HTTP/1.0\r\n" + common +
             "If-Modified-Since: Sun, 09 Sep 2001 01:46:40 GMT\r\n" + tail +
             "Proxy-Connection: keep-alive\r\n\r\n"},
        {false, Reload, nullptr, 1, false, true,
         "GET " + path + " HTTP/1.0\r\n" + common +
             "Pragma: no-cache\r\nCache-Control: no-cache\r\n" + tail +
             "X-Phase-Sync-Pos: -1\r\n\r\n"},
        {true, Reload, &cache, 1, true, false,
         "GET " + url + " HTTP/1.0\r\n" + common +
             "Pragma: no-cache\r\nCache-Control: no-cache\r\n" + tail +
             "Proxy-Connection: keep-alive\r\n\r\n"},
        {false, Basic, nullptr, 1, false, false,
         "GET " + path + " HTTP/1.0\r\nAccept: */*\r\nHost: 127.0.0.2:8080\r\n" + xact +
             "X-Target: 127.0.0.9:9090\r\n\r\n",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        TheOpts->syncPhases.parse("sync_phases", c.sync ? "on" : "off");
        Connection fresh;
        fresh.lastUse(!c.reusable);
        ObjId oid = Oid(c.name);
        oid.ims(c.kind == Ims);
        oid.reload(c.kind == Reload);
        if (c.peersWorld)
            oid.viserv(TheWorld().otherViserv);
        TestXact x(fresh, oid, rep);
        x.proxied(c.proxied);
        x.privCache(c.cache);
        EXPECT_EQ(Request(x, fresh), c.expected);
        EXPECT_EQ(x.reqSize(), static_cast<int32_t>(c.expected.size()));
    }
}

TEST_F(CltXactTest, RequestLargerThanTheBufferIsRefusedNotCut) {
    // leave less room than the request needs
    const int32_t filler = conn.wrBuf().capacity() - 100;
    conn.wrBuf().append(std::string(static_cast<size_t>(filler), 'x').data(), filler);
    TestXact x(conn, Oid(), rep);
    EXPECT_FALSE(x.composeReq());
    EXPECT_EQ(conn.wrBuf().contSize(), filler) << "nothing of the request was appended";
    EXPECT_EQ(x.reqSize(), -1);
}

TEST_F(CltXactTest, ReplyChecks) {
    enum XactId { Match, Other, NoId };
    enum Req { New, Repeat, ImsRepeat, ReloadRepeat, RedirRepeat };
    const Error none;
    const struct {
        const char *status;
        const char *contLen; // null: no field
        XactId xactId;
        bool cachable;
        Req req;
        bool ignFalseHits;
        Error err;
        bool hit, foreign, repToRedir;
    } cases[] = {
        {"200 OK", "10", Match, true, New, true, none, false, false, false},
        {"200 OK", "10", Match, true, Repeat, false, none, false, false, false},
        {"200 OK", "10", Other, true, Repeat, false, none, true, false, false},
        {"200 OK", "10", Other, true, New, false, errFalseHit, true, false, false},
        {"200 OK", "10", Other, true, New, true, none, true, false, false},
        {"200 OK", "10", Other, false, Repeat, true, errHitOnUncachable, true, false, false},
        {"200 OK", "10", Other, false, Repeat, false, errFalseHit, true, false, false},
        {"200 OK", "10", Other, true, ReloadRepeat, true, errHitOnReload, true, false, false},
        {"200 OK", "10", Other, true, ReloadRepeat, false, errFalseHit, true, false, false},
        {"200 OK", "10", Other, true, RedirRepeat, false, errFalseHit, true, false, false},
        // an IMS request is never a hit
        {"200 OK", "10", Other, true, ImsRepeat, false, none, false, false, false},
        {"200 OK", "10", NoId, true, Repeat, true, none, false, true, false},
        {"200 OK", nullptr, Match, true, New, true, errNoContentLen, false, false, false},
        {"200 OK", "-5", Match, true, New, true, errNoContentLen, false, false, false},
        {"200 OK", "99999999999", Match, true, New, true, errNoContentLen, false, false, false},
        // the header and the body would overflow the reply size
        {"200 OK", "2147483647", Match, true, New, true, errNoContentLen, false, false, false},
        {"304 Not Modified", "0", Match, true, ImsRepeat, true, errExtraContentLen, false, false,
         false},
        {"304 Not Modified", nullptr, NoId, true, ImsRepeat, true, none, false, false, false},
        {"304 Not Modified", nullptr, Other, true, Repeat, true, none, true, false, false},
        {"302 Found", "5", NoId, true, New, true, none, false, true, true},
        {"302 Found", "5", Match, true, New, true, none, false, false, true},
        {"404 Not Found", "5", Match, true, New, true, errBadStatusCode, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.status << " CL " << (c.contLen ? c.contLen : "-") << " id " << c.xactId
                     << " req " << c.req << " ign " << c.ignFalseHits);
        TheCltOpts->ignFalseHits.parse("ign_false_hits", c.ignFalseHits ? "on" : "off");
        std::ostringstream rep;
        rep << "HTTP/1.0 " << c.status << "\r\n";
        if (c.contLen)
            rep << "Content-Length: " << c.contLen << "\r\n";
        if (c.xactId != NoId)
            rep << "X-Xact: " << TheGroup << ' ' << (c.xactId == Match ? TheMatchId : TheOtherId)
                << "\r\n";
        if (!c.cachable)
            rep << "Cache-Control: private,no-cache\r\nPragma: no-cache\r\n";
        HttpDatePrintNow(rep << "Date: ") << "\r\n\r\n";

        ObjId oid = Oid();
        oid.rpt(c.req != New);
        oid.ims(c.req == ImsRepeat);
        oid.reload(c.req == ReloadRepeat);
        oid.rediredReq(c.req == RedirRepeat);
        Connection fresh;
        TestXact x(fresh, oid, this->rep);
        ASSERT_TRUE(x.receive(rep.str()));
        EXPECT_EQ(x.checkRep(), c.err);
        EXPECT_EQ(x.oid().hit(), c.hit);
        EXPECT_EQ(x.oid().foreign(), c.foreign);
        EXPECT_EQ(x.oid().repToRedir(), c.repToRedir);
        if (c.err)
            continue;
        if (!c.foreign && !c.repToRedir) {
            EXPECT_EQ(x.oid().chb(), c.cachable);
        }
        EXPECT_EQ(x.repWorlds, c.xactId == Match && !c.repToRedir ? 1 : 0);
        const int32_t body = c.contLen ? std::stoi(c.contLen) : 0;
        EXPECT_EQ(x.repSize(), x.rep().theHdrSize + body);
        EXPECT_EQ(x.state(), Xaction::stBodyWaiting);
    }
}

// Here checkRep() returns no error and the problem goes to the error log, so the transaction can
// go on. A missing X-Xact gives errForeignRep, a matching id without Date errNoDate, and a Date in
// 1994 errClockSync.
TEST_F(CltXactTest, ReplyChecksReportWithoutEnding) {
    const struct {
        std::string rep;
        Error reported; // none expected when unset
        bool lastUse;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\n", errForeignRep, true},
        {"HTTP/1.0 200 OK\r\nContent-Length: 1\r\nX-Xact: 0000000a.0000000b:0000000c "
         "11111111.22222222:7ffffffa\r\n\r\n",
         errNoDate, true},
        {"HTTP/1.0 200 OK\r\nContent-Length: 1\r\nConnection: keep-alive\r\nDate: Sun, 06 Nov "
         "1994 08:49:37 GMT\r\nX-Xact: 0000000a.0000000b:0000000c "
         "11111111.22222222:7ffffffa\r\n\r\n",
         errClockSync, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rep);
        errors.errors.clear();
        Connection fresh;
        TestXact x(fresh, Oid(), rep);
        ASSERT_TRUE(x.receive(c.rep));
        EXPECT_FALSE(x.checkRep());
        ASSERT_EQ(errors.errors.size(), 1u);
        EXPECT_EQ(errors.errors[0], c.reported);
        // Without keep-alive in the reply the connection is marked as on its last use; with it the
        // mark stays off.
        EXPECT_EQ(fresh.lastUse(), c.lastUse);
    }
}

// A repeat of a basic cachable object that missed is printed with its reply header when
// asked for; hits, new objects and the option off print nothing.
TEST_F(CltXactTest, FalseMissesPrintTheirUrlAndHeader) {
    const struct {
        bool option;
        bool repeat;
        bool hit;
        bool printed;
    } cases[] = {
        {true, true, false, true},
        {true, true, true, false},
        {true, false, false, false},
        {false, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "option " << c.option << " repeat " << c.repeat << " hit " << c.hit);
        TheCltOpts->prnFalseMisses.parse("prn_false_misses", c.option ? "on" : "off");
        std::ostringstream reply;
        reply << "HTTP/1.0 200 OK\r\nContent-Length: 10\r\nX-Xact: " << TheGroup << ' '
              << (c.hit ? TheOtherId : TheMatchId) << "\r\n";
        HttpDatePrintNow(reply << "Date: ") << "\r\n\r\n";
        ObjId oid = Oid();
        oid.rpt(c.repeat);
        Connection fresh;
        TestXact x(fresh, oid, rep);
        ASSERT_TRUE(x.receive(reply.str()));
        testing::internal::CaptureStdout();
        EXPECT_FALSE(x.checkRep());
        const std::string out = testing::internal::GetCapturedStdout();
        if (!c.printed) {
            EXPECT_EQ(out, "");
            continue;
        }
        EXPECT_EQ(out.rfind("False-Miss: http://127.0.0.1:8080/w5a000001.00000012:00000034/t01/"
                            "_00000001\n",
                            0),
                  0u)
            << out;
        EXPECT_NE(out.find("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n"), std::string::npos) << out;
    }
}

// A redirect whose location names no object of this robot's servers is reported and
// not followed.
TEST_F(CltXactTest, BadRedirectLocations) {
    const std::string path = "/w5a000001.00000012:00000034/t01/_00000007";
    const struct {
        std::string location;
        Error reported;
    } cases[] = {
        {"/nothing/here", errBadRedirLocation},
        {"/w5a000001.00000012:00000034/t09/_00000007", errBadRedirLocation},
        {"/w5a000001.00000012:00000034/t01/_00000000", errBadRedirLocation},
        {"http://10.0.0.9" + path, errForeignHostName},
        {"http://127.0.0.2:8080" + path, errServerRedirect},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        errors.errors.clear();
        Connection fresh;
        TestXact x(fresh, Oid(), rep);
        ASSERT_TRUE(x.receive("HTTP/1.0 302 Found\r\nContent-Length: 5\r\nLocation: " + c.location +
                              "\r\n\r\n"));
        // no robot: following the redirect would reach it
        x.followRedirect();
        EXPECT_EQ(errors.errors, std::vector<Error>{c.reported});
    }
}

// Parsing accepts these headers, and the status line is judged later, in checkRep(). The lines
// have a status that is not a number, a wrong protocol name and a version that is not a number.
TEST_F(CltXactTest, MalformedStatusLines) {
    for (const char *line :
         {"HTTP/1.0 abc\r\n\r\n", "FOO 200 OK\r\n\r\n", "HTTP/x 200 OK\r\n\r\n"}) {
        SCOPED_TRACE(line);
        Connection fresh;
        TestXact x(fresh, Oid(), rep);
        ASSERT_TRUE(x.receive(line));
        EXPECT_EQ(x.checkRep(), errBadFirstLine);
    }
}

// The comparison is strict: Expires at 08:49:36 against Date at 08:49:37 is stale, while equal
// times are not. With either field absent there is nothing to compare, and the reply counts as not
// stale.
TEST_F(CltXactTest, StaleWhenExpiresPrecedesDate) {
    const struct {
        const char *fields;
        bool stale;
    } cases[] = {
        {"Date: Sun, 06 Nov 1994 08:49:37 GMT\r\nExpires: Sun, 06 Nov 1994 08:49:36 GMT\r\n", true},
        {"Date: Sun, 06 Nov 1994 08:49:37 GMT\r\nExpires: Sun, 06 Nov 1994 08:49:37 GMT\r\n",
         false},
        {"Expires: Sun, 06 Nov 1994 08:49:36 GMT\r\n", false},
        {"Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fields);
        Connection fresh;
        TestXact x(fresh, Oid(), rep);
        ASSERT_TRUE(x.receive(std::string("HTTP/1.0 200 OK\r\n") + c.fields + "\r\n"));
        EXPECT_EQ(x.staleRep(), c.stale);
    }
}

// Bodies whose tags fail: what the scan takes, and which error each tag reports.
TEST_F(CltXactTest, BodyScan) {
    const std::string path = "/w5a000001.00000012:00000034/t01/_00000007";
    ObjId foreign = Oid();
    foreign.foreign(true);
    const struct {
        std::string body;
        int32_t beyond; // reply bytes not read yet; negative: the reply ends that early
        ObjId oid;
        bool ignBadTags;
        int32_t held; // bytes the scan leaves in the buffer
        std::vector<Error> reported;
    } cases[] = {
        {"plain text, no tags", 0, Oid(), false, 0, {}},
        {"<a src=\"" + path, 10, Oid(), false, 50, {}},
        {"ab<img src=\"" + path, 10, Oid(), false, 52, {}},
        {"<img src=\"" + path + ">", 0, Oid(), false, 0, {errMalformedTag}},
        {"<img src=\"" + path + ">", 0, Oid(), true, 0, {}},
        {"<img src=\"/nothing/here\">x", 0, Oid(), false, 0, {errForeignTag}},
        {"<img src=\"/w5a000001.00000012:00000034/t09/_00000007\">",
         0,
         Oid(),
         false,
         0,
         {errForeignTag}},
        {"<img src=\"http://10.0.0.9" + path + "\">", 0, Oid(), false, 0, {errForeignHostName}},
        {"<img src=\"http://127.0.0.2:8080" + path + "\">",
         0,
         Oid(),
         false,
         0,
         {errServerRedirect}},
        {"<a href=x><img SRC=\"/x\" ><b src=\"y\">",
         0,
         Oid(),
         false,
         0,
         {errForeignTag, errForeignTag}},
        // one src attribute per tag
        {"<img src=\"/x\" src=\"/y\">", 0, Oid(), false, 0, {errForeignTag}},
        // only the bytes of the reply are scanned
        {"<b src=\"x\"><b src=\"x\">", -11, Oid(), false, 11, {errForeignTag}},
        // embedded objects (odd world counters) and foreign replies are not scanned
        {"<b src=\"x\">", 0, Oid(1, 0x35), false, 0, {}},
        {"<b src=\"x\">", 0, foreign, false, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        TheCltOpts->ignBadContTags.parse("ign_bad_cont_tags", c.ignBadTags ? "on" : "off");
        errors.errors.clear();
        Connection fresh;
        const int32_t size = static_cast<int32_t>(c.body.size());
        fresh.rdBuf().append(c.body.data(), size);
        TestXact x(fresh, c.oid, rep);
        x.sizes(size + c.beyond, 0);
        EXPECT_EQ(x.scanBody(), size - c.held);
        EXPECT_EQ(errors.errors, c.reported);
    }
}

// The text in front, 5 bytes, is taken at once, but the 14 bytes of the open tag are not, and no
// error is reported for them yet.
TEST_F(CltXactTest, SplitTagIsScannedOnceWhenComplete) {
    const std::string first = "text <img src=\"/w5a";
    const std::string second = "\">";
    Connection fresh;
    TestXact x(fresh, Oid(), rep);
    x.sizes(static_cast<int32_t>(first.size() + second.size()), 0);
    fresh.rdBuf().append(first.data(), static_cast<int32_t>(first.size()));
    EXPECT_EQ(x.scanBody(), 5);
    // scanBody() tells how much may be taken but leaves the bytes in place, so they are consumed
    // between scans. The tag is then at the front of the buffer, and the next scan takes 14 + 2 =
    // 16 bytes, that is 21 - 5.
    x.consume(5);
    EXPECT_TRUE(errors.errors.empty());

    fresh.rdBuf().append(second.data(), static_cast<int32_t>(second.size()));
    EXPECT_EQ(x.scanBody(), static_cast<int32_t>(first.size() + second.size()) - 5);
    // There is one error although two scans saw the tag, because it is reported when it is
    // complete.
    EXPECT_EQ(errors.errors, std::vector<Error>{errForeignTag});
}
