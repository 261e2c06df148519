// The proxy's replies to robots byte for byte: a miss keeps what the origin sent, a hit
// is made as an origin would make it, with the origin's times, the proxy's own X-Xact and
// no X-Target; reloads and expired copies go to the origin; If-Modified-Since is judged on
// the origin's Last-Modified; a fetch lost midway ends the reply early.
#include "proxy/PxySrvXact.h"

#include "base/ResetFarm.h"
#include "proxy/Cache.h"
#include "proxy/CacheEntry.h"
#include "proxy/CacheFetcher.h"
#include "proxy/DistrPoint.h"
#include "runtime/globals.h"
#include "runtime/httpDate.h"
#include "support/proxy/PxyApp.h"
#include "support/server/SrvTestUtil.h"

#include <regex>
#include <sstream>

namespace {

int PortS = 0; // the origin, never contacted
int PortX = 0; // the proxy

// Picks both ports and writes them into the configuration. It has to run before FakeOrigin or
// Get() uses PortS or PortX, and a second call would change the ports under agents that already
// listen.
std::string CfgText() {
    PortS = FreePort();
    // Two calls may return the same free port, since nothing holds the first one yet, and the
    // origin and the proxy need different addresses.
    do
        PortX = FreePort();
    while (PortX == PortS);
    // The constant size of 100 bytes is what FakeOrigin announces and what the tests count in the
    // reply bodies, so these numbers change together.
    return "Content cLm = { kind = \"lm\"; mime = { type = \"text/plain\"; };\n"
           "  size = const(100Byte); cachable = 100%;\n"
           "  obj_life_cycle = { birthday = const(0sec); length = const(1day); variance = 0%;\n"
           "    with_lmt = 100%; expires = [ now + const(1hour) ]; }; };\n"
           "Server S = { kind = \"s\"; contents = [ cLm ]; addresses = [ '127.0.0.1:" +
           std::to_string(PortS) +
           "' ]; };\n"
           "Server XS = { kind = \"xs\"; contents = [ cLm ]; };\n"
           "Proxy X = { kind = \"x\"; addresses = [ '127.0.0.1:" +
           std::to_string(PortX) +
           "' ]; server = XS; cache = { capacity = 1MB; }; };\n"
           "use(S, X);\n";
}

// what the origin's reply header carries
struct Origin {
    bool date = true;
    bool expires = true;
    bool lmt = true;
    bool target = true;
    bool xact = true;
    int32_t pos = 2;
    bool expired = false; // Expires is before now
    int redirTo = 0;      // the name of the object a 302 sends to; 0 for a 200
    bool store = false;   // the object goes into the cache
    bool lost = false;    // the fetch ends with half the body
};

const Time TheOriginDate(1798000000, 0);
const Time TheOriginLmt = TheOriginDate - Time(86400, 0);
const Time TheOriginExpires(2100000000, 0);

// The writer of every fetch, done at once: fills the point as an origin's reply would.
class FakeOrigin : public CacheFetcher {
public:
    Xaction *fetchForCache(const ObjId &, DistrPoint *dp) override {
        ++theFetches;
        dp->addWriter(&theWriter);
        RepHttpHdr &h = dp->storeRepHdr();
        h.theContSize = 100;
        h.theStatus = 200;
        if (theRep.redirTo) {
            h.theStatus = 302;
            h.theLocation.theOid.world(UniqId(1, 2, 3));
            h.theLocation.theOid.type(1);
            h.theLocation.theOid.name(theRep.redirTo);
            h.theLocation.theHost = NetAddr("127.0.0.1", PortS);
        }
        if (theRep.date)
            h.theDate = TheOriginDate;
        Time expires;
        if (theRep.expires)
            expires = theRep.expired ? TheOriginDate + Time(3600, 0) : TheOriginExpires;
        dp->entry()->times(theRep.lmt ? TheOriginLmt : Time(), expires);
        if (theRep.target)
            h.theTarget = NetAddr("127.0.0.1", PortS);
        if (theRep.xact) {
            h.theXactGroupId = UniqId(1, 2, 3);
            h.theXactId = UniqId(10, 11, 0x7ffffffd);
        }
        h.thePhaseSyncPos = theRep.pos;
        dp->noteReadySize(theRep.lost ? 50 : 100);
        if (!theRep.lost) {
            dp->entry()->objSize(100);
            if (theRep.store) {
                EXPECT_TRUE(dp->cache()->store(dp->entry()));
            }
        }
        dp->delWriter(&theWriter);
        return &theXact;
    }

    Origin theRep;
    int theFetches = 0;

private:
    class NoXact : public Xaction {
    public:
        // The transaction stands for a finished fetch and belongs to no agent.
        Agent *owner() override { return nullptr; }
    };
    DistrPointUser theWriter;
    NoXact theXact;
};

class PxyRepliesTest : public testing::Test {
protected:
    // The order matters: parsing fills the agent list that configureAll() walks, the file scanner
    // is there before any agent is made, and the cache gets its fetcher before startAll() lets
    // requests in.
    static void SetUpTestSuite() {
        ParseCfg(CfgText());
        Clock::Update();
        ReqHttpHdr::Configure();
        FileScanner::Install(std::make_unique<SelectScanner>());
        TheFileScanner->configure(1024);
        Server::TheXacts = nullptr;
        // Server reaches its transactions through this static pointer, so it is set before the
        // agents exist and cleared again after they are deleted.
        Server::SetXactFarm(&TheXacts);
        TheApp = new PxyApp();
        TheApp->configureAll();
        TheApp->cache().client(&TheOrigin);
        TheApp->startAll();
    }
    static void TearDownTestSuite() {
        delete TheApp;
        TheApp = nullptr;
        Server::TheXacts = nullptr;
    }

    // the reply to a request for the object name, with the robot's extra fields, read
    // until closed
    static std::string Get(const int name, const std::string &fields = "") {
        char path[64];
        snprintf(path, sizeof(path), "/w00000001.00000002:00000003/t01/_%08x", name);
        const std::string origin = "127.0.0.1:" + std::to_string(PortS);
        TestClient c(PortX);
        c.send("GET http://" + origin + path + " HTTP/1.0\r\nHost: " + origin + "\r\nX-Target: " +
               origin + "\r\nX-Xact: 00000001.00000002:00000003 0000000a.0000000b:00000002\r\n" +
               fields + "\r\n");
        EXPECT_TRUE(c.waitFor([](const std::string &) {
            DistrPoint::NotifyWaitingPoints();
            return false;
        }));
        return c.got();
    }

    // These statics, and the cache inside the app, are shared by all tests of the suite. Tests
    // therefore ask for different objects: 101 to 107, 200 and 300.
    static ObjFarm<SrvXact> TheXacts;
    static FakeOrigin TheOrigin;
    static PxyApp *TheApp;
};

ObjFarm<SrvXact> PxyRepliesTest::TheXacts(std::make_unique<ResetFarm<SrvXact, PxySrvXact>>());
FakeOrigin PxyRepliesTest::TheOrigin;
PxyApp *PxyRepliesTest::TheApp = nullptr;

std::string DateText(const Time &t) {
    std::ostringstream os;
    HttpDatePrint(os, t);
    return os.str();
}

// the header without the body; dates other than the origin's, and the proxy's own
// transaction number, as placeholders
std::string Hdr(const std::string &reply) {
    static const std::regex now("(Date|Expires|Last-Modified): (?!" + DateText(TheOriginDate) +
                                ")[A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} [0-9:]{8} GMT");
    static const std::regex ownXact("X-Xact: (" + std::string(TheGroupId.str().cstr()) +
                                    ") [0-9a-f.:]+");
    std::string hdr = reply.substr(0, reply.find("\r\n\r\n") + 2);
    hdr = std::regex_replace(hdr, std::regex(DateText(TheOriginExpires)), "<exp>");
    hdr = std::regex_replace(hdr, std::regex(DateText(TheOriginLmt)), "<lmt>");
    hdr = std::regex_replace(hdr, now, "$1: <date>");
    return std::regex_replace(hdr, ownXact, "X-Xact: <proxy> <xact>");
}

TEST_F(PxyRepliesTest, MissRepliesKeepTheOriginsFields) {
    const std::string top = "HTTP/1.0 200 OK\r\nCache-Control: public\r\n";
    const std::string date = "Date: " + DateText(TheOriginDate) + "\r\n";
    const std::string exp = "Expires: <exp>\r\n";
    const std::string lmt = "Last-Modified: <lmt>\r\n";
    const std::string len = "Content-Length: 100\r\nContent-Type: text/plain\r\n";
    const std::string target = "X-Target: 127.0.0.1:" + std::to_string(PortS) + "\r\n";
    // The hex form of the two identifiers FakeOrigin sets: 10, 11 and 0x7ffffffd become 0000000a,
    // 0000000b and 7ffffffd.
    const std::string xact = "X-Xact: 00000001.00000002:00000003 0000000a.0000000b:7ffffffd\r\n";
    const std::string pos = "X-Phase-Sync-Pos: 2\r\n";
    struct Row {
        const char *name;
        Origin rep;
        std::string hdr;
    };
    Origin noDate, noTimes, noTarget, noXact, pos0, noGroups;
    noDate.date = false;
    noTimes.expires = noTimes.lmt = false;
    noTarget.target = false;
    noXact.xact = false;
    pos0.pos = 0;
    noGroups.pos = -1;
    const Row rows[] = {
        {"every field", Origin(), top + date + exp + lmt + len + target + xact + pos},
        {"no Date: the proxy's", noDate,
         top + "Date: <date>\r\n" + exp + lmt + len + target + xact + pos},
        {"no Expires, no Last-Modified", noTimes, top + date + len + target + xact + pos},
        {"no X-Target", noTarget, top + date + exp + lmt + len + xact + pos},
        {"no X-Xact", noXact, top + date + exp + lmt + len + target + pos},
        {"position 0", pos0, top + date + exp + lmt + len + target + xact},
        {"no client group seen yet", noGroups,
         top + date + exp + lmt + len + target + xact + "X-Phase-Sync-Pos: -1\r\n"},
    };
    int name = 100;
    for (const Row &row : rows) {
        TheOrigin.theRep = row.rep;
        // A new name for each row, starting at 101, makes every request a miss that reads the
        // row's own origin reply.
        const std::string reply = Get(++name);
        EXPECT_EQ(Hdr(reply), row.hdr) << row.name;
        // The length is checked apart from the header: headers, the four bytes of the blank line's
        // end mark, and the full body.
        EXPECT_EQ(reply.size(), reply.find("\r\n\r\n") + 4 + 100) << row.name;
    }
}

TEST_F(PxyRepliesTest, HitRepliesAreTheProxysOwnWithTheOriginsTimes) {
    Origin stored;
    stored.store = true;
    TheOrigin.theRep = stored;
    const std::string miss = Get(200);
    ASSERT_NE(miss.find("X-Target: "), std::string::npos) << miss;
    TheOrigin.theRep = Origin(); // a second fetch would not store
    const std::string hit = Get(200);
    EXPECT_EQ(Hdr(hit), "HTTP/1.0 200 OK\r\nCache-Control: public\r\nDate: <date>\r\n"
                        "Expires: <exp>\r\nLast-Modified: <lmt>\r\nContent-Length: 100\r\n"
                        "Content-Type: text/plain\r\nX-Xact: <proxy> <xact>\r\n");
    EXPECT_EQ(hit.size(), hit.find("\r\n\r\n") + 4 + 100);
}

TEST_F(PxyRepliesTest, AReloadIsFetchedAndItsReplyReplacesTheCachedCopy) {
    Origin stored;
    stored.store = true;
    TheOrigin.theRep = stored;
    Get(400);
    ASSERT_NE(Get(400).find("X-Xact: " + std::string(TheGroupId.str().cstr())), std::string::npos)
        << "the object is cached";
    const int fetches = TheOrigin.theFetches;
    const std::string reload = Get(400, "Pragma: no-cache\r\nCache-Control: no-cache\r\n");
    EXPECT_EQ(TheOrigin.theFetches, fetches + 1);
    EXPECT_NE(reload.find("X-Target: "), std::string::npos)
        << "relayed from the origin: " << reload;
    // the fresh copy is cached in the old one's place
    TheOrigin.theRep = Origin();
    EXPECT_NE(Get(400).find("X-Xact: " + std::string(TheGroupId.str().cstr())), std::string::npos);
    EXPECT_EQ(TheOrigin.theFetches, fetches + 1);
}

TEST_F(PxyRepliesTest, ARedirectIsRelayedWithItsLocation) {
    Origin redirect;
    redirect.redirTo = 7;
    TheOrigin.theRep = redirect;
    const std::string url =
        "http://127.0.0.1:" + std::to_string(PortS) + "/w00000001.00000002:00000003/t01/_00000007";
    EXPECT_EQ(Get(420), "HTTP/1.0 302 Found\r\nDate: " + DateText(TheOriginDate) +
                            "\r\nExpires: " + DateText(TheOriginExpires) + "\r\nLocation: " + url +
                            "\r\nContent-Length: " + std::to_string(13 + url.size()) +
                            "\r\n\r\nplease go to " + url);
}

TEST_F(PxyRepliesTest, AnExpiredCopyIsFetchedAgain) {
    Origin expired;
    expired.expired = expired.store = true;
    TheOrigin.theRep = expired;
    Get(410);
    const int fetches = TheOrigin.theFetches;
    EXPECT_NE(Get(410).find("X-Target: "), std::string::npos) << "relayed from the origin";
    EXPECT_EQ(TheOrigin.theFetches, fetches + 1);
}

// the proxy's own 304 decision, on a hit and on a relayed miss alike
TEST_F(PxyRepliesTest, IfModifiedSinceIsJudgedOnTheOriginsLastModified) {
    struct Row {
        const char *name;
        Time ims;
        bool originLmt; // the origin sent Last-Modified
        bool notModified;
    };
    const Row rows[] = {
        {"at the origin's time", TheOriginLmt, true, true},
        {"after it", TheOriginDate, true, true},
        {"a second before it", TheOriginLmt - Time(1, 0), true, false},
        {"no Last-Modified", TheOriginDate, false, false},
    };
    int name = 500;
    for (const Row &row : rows) {
        for (const bool hit : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (hit ? ", hit" : ", miss"));
            Origin origin;
            origin.lmt = row.originLmt;
            origin.store = hit;
            TheOrigin.theRep = origin;
            ++name;
            if (hit)
                Get(name);
            const std::string reply = Get(name, "If-Modified-Since: " + DateText(row.ims) + "\r\n");
            const std::string status =
                row.notModified ? "HTTP/1.0 304 Not Modified\r\n" : "HTTP/1.0 200 OK\r\n";
            EXPECT_EQ(reply.substr(0, status.size()), status) << reply;
            EXPECT_EQ(reply.find("X-Target: ") == std::string::npos, hit || row.notModified)
                << reply;
        }
    }
}

// The header is already out with the full length when the body falls short, so closing early is
// how the robot learns of the loss.
TEST_F(PxyRepliesTest, LostFetchEndsTheReplyEarly) {
    Origin lost;
    lost.lost = true;
    TheOrigin.theRep = lost;
    const std::string reply = Get(300);
    ASSERT_NE(reply.find("Content-Length: 100\r\n"), std::string::npos) << reply;
    // the bytes that were ready went out, and not one more
    EXPECT_EQ(reply.size(), reply.find("\r\n\r\n") + 4 + 50);
}

} // namespace
