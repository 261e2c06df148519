// Robot transactions over loopback with a stand-in robot: which failures call for a retry,
// what a reply's body and a redirect hand to the robot, and that each ends once.
#include "client/CltXact.h"

#include "client/Client.h"
#include "client/CltConnMgr.h"
#include "runtime/AddrMap.h"
#include "runtime/BcastChannel.h"
#include "runtime/BcastRcver.h"
#include "runtime/CommonOpts.h"
#include "runtime/ContentMgr.h"
#include "runtime/ContentSel.h"
#include "runtime/ErrorCatalogue.h"
#include "runtime/HostCfg.h"
#include "runtime/HostMap.h"
#include "runtime/PhaseRecSource.h"
#include "runtime/PubWorlds.h"
#include "runtime/RepHttpHdr.h"
#include "runtime/SrvRep.h"
#include "runtime/Viserv.h"
#include "support/runtime/ContentTestUtil.h"
#include "support/runtime/ErrorLog.h"
#include "support/runtime/FakePhase.h"
#include "support/runtime/LoopbackPortMgr.h"
#include "support/xstd/scanUntil.h"
#include "xstd/Clock.h"
#include "xstd/ConstDistr.h"
#include "xstd/FileLoc.h"
#include "xstd/FileScanner.h"
#include "xstd/SelectScanner.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// ends of transactions, as the channels tell them
class XactEnds : public BcastRcver {
public:
    XactEnds() {
        theChannels.append(TheXactEndChannel);
        theChannels.append(TheXactErrChannel);
        theChannels.append(TheXactRetrChannel);
        startListen();
    }
    void noteXactEvent(BcastChannel *ch, const Xaction *) override {
        ends.push_back(ch == TheXactEndChannel ? "end" : ch == TheXactErrChannel ? "err" : "retr");
    }

    std::vector<std::string> ends;
};

// keeps what a robot would act on; gives connections back to its manager
class StandInRobot : public Client {
public:
    explicit StandInRobot(CltConnMgr &aMgr) : theMgr(aMgr) {}

    void scheduleLaunch(const Time &) override {}
    void dropXact(CltXact *) override {}
    void wakeUp(const Alarm &) override {}
    void noteXactDone(CltXact *x) override {
        retriable.push_back(x->retriable());
        theMgr.putConn(x->conn());
    }
    void noteEmbedObj(const CltXact &, const ObjId &oid) override { embedded.push_back(oid); }
    void noteRedirect(const CltXact &, const ObjId &oid) override { redirects.push_back(oid); }

    std::vector<bool> retriable;
    std::vector<ObjId> embedded;
    std::vector<ObjId> redirects;

private:
    CltConnMgr &theMgr;
};

class CltXactExchangeTest : public ::testing::Test {
protected:
    // Runs once for the suite. The objects are static locals because pointers to them outlive this
    // call: kind points to size, and Content to sel, which SetUp hands to the host entry.
    static void SetUpTestSuite() {
        RepHttpHdr::Configure();
        static ConstDistr size(1024);
        static FakeContentKindCfg kind;
        kind.printed = "plain";
        kind.theSize = &size;
        TheContentMgr->get(kind);
        static OneKindServer srv(kind);
        static ContentSel sel;
        sel.configure(srv);
        Content = &sel;
    }

    void SetUp() override {
        Clock::Update(false);
        Socket::TheLimit = 1024;
        FileScanner::Install(std::make_unique<SelectScanner>());
        TheFileScanner->configure(1024);
        PhaseRecSource::TheSource = &phase;
        TheOpts->syncPhases.parse("sync_phases", "off");
        ASSERT_TRUE(listener.create());
        ASSERT_TRUE(listener.bind(NetAddr("127.0.0.1", 0)));
        ASSERT_TRUE(listener.listen());
        ASSERT_TRUE(listener.blocking(false));
        srvAddr = NetAddr("127.0.0.1", listener.lport());
        // the listener's address as a viserv with one server
        TheAddrMap->add(srvAddr);
        viserv = Viserv::add(TheAddrMap->count() - 1);
        ThePubWorlds->append(std::make_unique<PubWorld>());
        ThePubWorlds->world(viserv).create(UniqId(0x0c2f1a90, 0x5e3a0b71, 2));
        ASSERT_FALSE(TheHostMap->find(srvAddr, hostIdx));
        HostCfg *const host = TheHostMap->add(hostIdx, srvAddr);
        host->theServerRep = std::make_unique<SrvRep>(srvAddr, viserv);
        rep = host->theServerRep.get();
        host->theContent = Content;
        mgr = std::make_unique<CltConnMgr>();
        mgr->configure(SockOpt(), &useLmt, -1, -1.0, 1, FileLoc());
        mgr->portMgr(&ports);
        robot = std::make_unique<StandInRobot>(*mgr);
    }

    void TearDown() override {
        for (Socket &s : accepted)
            s.close();
        listener.close();
        robot.reset();
        mgr.reset();
        TheOpts->syncPhases.parse("sync_phases", "on");
        EXPECT_EQ(TheFileScanner->reservCount(), 0);
        FileScanner::Install(nullptr);
        PhaseRecSource::TheSource = nullptr;
        Socket::TheLimit = -1;
    }

    // In a request the default reads /w5a000001.00000012:00000034/t01/_00000001. The even world
    // counter, 0x34, stands for a container, whose reply body is scanned for tags; odd counters
    // stand for embedded objects.
    ObjId oid(const int32_t name = 1) const {
        ObjId o;
        o.world(UniqId(0x5a000001, 0x12, 0x34));
        o.viserv(viserv);
        o.target(hostIdx);
        o.type(1);
        o.name(name);
        return o;
    }

    // Runs one transaction on a connection the manager gives; the server side reads the
    // request and answers with reply, then closes when told to.
    void run(CltXact &x, const std::string &reply, const bool srvCloses) {
        Connection *const conn = mgr->open(srvAddr);
        ASSERT_TRUE(conn);
        const size_t ends = robot->retriable.size();
        x.exec(robot.get(), conn);
        // A use count of 1 means a new connection, which the server has yet to accept. A reused
        // one has its server end in accepted already, and that must be the last entry, since
        // accepted.back() serves both cases.
        if (conn->useCnt() == 1) {
            ASSERT_TRUE(scanUntil([&] {
                NetAddr peer;
                Socket s = listener.accept(peer);
                if (!s.isOpen())
                    return false;
                accepted.push_back(std::move(s));
                return true;
            }));
        }
        Socket &srv = accepted.back();
        std::string req;
        // recv() with MSG_DONTWAIT gives -1 while nothing has come, and the loop then lets the
        // scanner write more of the request. The blank line ends the request, as a GET here has no
        // body.
        ASSERT_TRUE(scanUntil([&] {
            char buf[4096];
            const ssize_t n = ::recv(srv.fd(), buf, sizeof(buf), MSG_DONTWAIT);
            if (n > 0)
                req.append(buf, static_cast<size_t>(n));
            return req.find("\r\n\r\n") != std::string::npos;
        }));
        if (!reply.empty()) {
            ASSERT_EQ(::send(srv.fd(), reply.data(), reply.size(), MSG_NOSIGNAL),
                      static_cast<ssize_t>(reply.size()));
        }
        // Popping the closed socket keeps accepted.back() from naming it in the next run. srv
        // dangles from then on.
        if (srvCloses) {
            srv.close();
            accepted.pop_back();
        }
        ASSERT_TRUE(scanUntil([&] { return robot->retriable.size() > ends; }));
    }

    FakePhase phase;
    XactEnds xacts;
    ErrorLog errors;
    LoopbackPortMgr ports;
    ConstDistr useLmt{10};
    Socket listener;
    std::vector<Socket> accepted;
    NetAddr srvAddr;
    int32_t viserv = -1;
    int hostIdx = -1;
    SrvRep *rep = nullptr; // the host map's
    std::unique_ptr<CltConnMgr> mgr;
    std::unique_ptr<StandInRobot> robot;
    static ContentSel *Content;
};

ContentSel *CltXactExchangeTest::Content = nullptr;

// The keep-alive field allows the connection to be reused, and Content-Length matches the two
// bytes of "ok". The X-Xact field keeps the reply from being reported as foreign.
const std::string TheOkReply = "HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nContent-Length: 2\r\n"
                               "X-Xact: 00000001.00000002:00000003 00000004.00000005:00000006\r\n"
                               "\r\nok";

} // namespace

// The rows cut the exchange at different points. A server may close an idle connection just as it
// is reused, so a close before the reply is retried there without an error; on a new connection it
// is errNoHdrClose. Once reply bytes have come there is no retry: "HTTP/1.0 200" stops inside the
// header, and "ab" is 2 of 5 promised body bytes.
TEST_F(CltXactExchangeTest, RetriableOnlyWhenAReusedConnectionFailsBeforeTheReply) {
    const struct {
        bool reused;
        std::string reply; // then the server closes
        bool retriable;
        std::vector<Error> reported;
    } cases[] = {
        {true, "", true, {}},
        {false, "", false, {errNoHdrClose}},
        {true, "HTTP/1.0 200", false, {errPrematureEoh}},
        {true,
         "HTTP/1.0 200 OK\r\nContent-Length: 5\r\nX-Xact: 00000001.00000002:00000003 "
         "00000004.00000005:00000006\r\n\r\nab",
         false,
         {errPrematureEof}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        errors.errors.clear();
        xacts.ends.clear();
        if (c.reused) {
            CltXact first;
            first.oid(oid());
            run(first, TheOkReply, false);
            // The connection must be idle now, or the next open() would make a new one and the row
            // would test the wrong case.
            ASSERT_EQ(mgr->idleCount(), 1);
        }
        CltXact x;
        x.oid(oid());
        run(x, c.reply, true);
        EXPECT_EQ(robot->retriable.back(), c.retriable);
        // The last entry is compared because the first transaction, if there was one, has put its
        // own end in the list.
        EXPECT_EQ(xacts.ends.back(), c.retriable ? "retr" : "err");
        EXPECT_EQ(errors.errors, c.reported);
    }
}

TEST_F(CltXactExchangeTest, EmbeddedObjectsGoToTheRobotWithTheContainersFlags) {
    const std::string body =
        std::string("<html><img src=\"/w5a000001.00000012:00000036/t01/_00000009\">") +
        "<img src=\"http://127.0.0.1:" + std::to_string(srvAddr.port()) +
        "/w5a000001.00000012:00000036/t01/_0000000a\"></html>";
    const std::string reply = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nX-Xact: 00000001.00000002:00000003 "
                              "00000004.00000005:00000006\r\n\r\n" +
                              body;
    ObjId container = oid();
    container.rpt(true);
    container.hot(true);
    container.ims(true); // an IMS request is never a hit, so its reply is scanned
    CltXact x;
    x.oid(container);
    run(x, reply, true);
    ASSERT_EQ(robot->embedded.size(), 2u);
    for (const ObjId &e : robot->embedded) {
        EXPECT_EQ(e.viserv(), viserv);
        EXPECT_EQ(e.target(), hostIdx);
        // The world is the one named in the tag, counter 0x36, and not the container's, 0x34.
        EXPECT_EQ(e.world(), UniqId(0x5a000001, 0x12, 0x36));
        EXPECT_TRUE(e.rpt() && e.hot() && e.ims());
        EXPECT_FALSE(e.reload() || e.rediredReq());
    }
    EXPECT_EQ(robot->embedded[0].name(), 9);
    EXPECT_EQ(robot->embedded[1].name(), 10);
    EXPECT_TRUE(errors.errors.empty());
    EXPECT_EQ(xacts.ends, std::vector<std::string>{"end"});
}

// The Location path leads to the host that answered, and its object is marked as a repeat and as a
// redirected request although the first request set neither. The 14 bytes of body still have to be
// read before the kept-alive connection can serve another transaction.
TEST_F(CltXactExchangeTest, ARedirectIsFollowedAndEndsItsTransactionOnce) {
    const std::string body = "please go to x";
    const std::string reply = "HTTP/1.0 302 Found\r\nConnection: keep-alive\r\nLocation: "
                              "/w5a000001.00000012:00000034/t01/_00000005\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
    CltXact x;
    x.oid(oid());
    run(x, reply, false);
    ASSERT_EQ(robot->redirects.size(), 1u);
    const ObjId &r = robot->redirects[0];
    EXPECT_TRUE(r.rediredReq());
    EXPECT_TRUE(r.rpt());
    EXPECT_EQ(r.name(), 5);
    EXPECT_EQ(r.target(), hostIdx);
    EXPECT_EQ(xacts.ends, std::vector<std::string>{"end"});
    // One entry means that noteXactDone() was called once, and not a second time for the redirect.
    EXPECT_EQ(robot->retriable.size(), 1u);
    EXPECT_EQ(mgr->idleCount(), 1) << "the connection carries on";
    EXPECT_TRUE(errors.errors.empty());
}

// one launch starts a bounded amount of work, and says so once when it reaches a bound
TEST_F(CltXactExchangeTest, RedirectChainsAndEmbeddingLevelsEnd) {
    const std::string redirBody = "please go to x";
    const std::string redirect = "HTTP/1.0 302 Found\r\nConnection: keep-alive\r\nLocation: "
                                 "/w5a000001.00000012:00000034/t01/_00000005\r\nContent-Length: " +
                                 std::to_string(redirBody.size()) + "\r\n\r\n" + redirBody;
    const std::string page = "<img src=\"/w5a000001.00000012:00000036/t01/_00000009\">";
    const std::string container =
        "HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nContent-Length: " +
        std::to_string(page.size()) +
        "\r\nX-Xact: 00000001.00000002:00000003 00000004.00000005:00000006\r\n\r\n" + page;
    const struct {
        CltXact::Lineage lineage;
        const std::string &reply;
        bool followed;
    } cases[] = {
        {{0, 0}, redirect, true},   {{7, 2}, redirect, true},   {{8, 0}, redirect, false},
        {{9, 0}, redirect, false},  {{0, 0}, container, true},  {{8, 1}, container, true},
        {{0, 2}, container, false}, {{0, 3}, container, false},
    };
    testing::internal::CaptureStdout();
    for (const auto &c : cases) {
        const std::string trace = std::to_string(c.lineage.redirects) + " redirects, level " +
                                  std::to_string(c.lineage.level);
        SCOPED_TRACE(trace);
        robot->redirects.clear();
        robot->embedded.clear();
        ObjId o = oid();
        o.ims(true); // an IMS request is never a hit, so its reply is scanned
        CltXact x;
        x.oid(o);
        x.lineage(c.lineage);
        run(x, c.reply, false);
        const size_t followed = robot->redirects.size() + robot->embedded.size();
        EXPECT_EQ(followed, c.followed ? 1u : 0u);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const auto count = [&out](const std::string &text) {
        size_t n = 0;
        for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("warning: redirect chain longer than 8 redirects; not following it further"),
              1u)
        << out;
    EXPECT_EQ(count("warning: objects embedded deeper than 2 levels; not fetching them"), 1u)
        << out;
    EXPECT_TRUE(errors.errors.empty());
}

// The server leaves the connection open, so the client has to give it up. After a keep-alive reply
// the surplus could be taken for the answer to the next request, so the connection is dropped
// though the transaction ends well. Without keep-alive nothing may follow the body, and "junk"
// becomes errExtraRepData.
TEST_F(CltXactExchangeTest, BytesPastTheReplyNeverReachTheNextTransaction) {
    const std::string closing = "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n"
                                "X-Xact: 00000001.00000002:00000003 00000004.00000005:00000006\r\n"
                                "\r\nok";
    const struct {
        std::string reply;
        std::vector<Error> reported;
        std::string end;
    } cases[] = {
        // a persistent reply ends well, but its connection is not kept for another
        {TheOkReply + TheOkReply, {}, "end"},
        {closing + "junk", {errExtraRepData}, "err"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        errors.errors.clear();
        xacts.ends.clear();
        CltXact x;
        x.oid(oid());
        run(x, c.reply, false);
        EXPECT_EQ(errors.errors, c.reported);
        EXPECT_EQ(xacts.ends, std::vector<std::string>{c.end});
        EXPECT_EQ(mgr->idleCount(), 0);
    }
}
