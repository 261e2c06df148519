// Robots over loopback: where requests go, waiting for a connection, retries, owed
// launches and the objects they ask for.
#include "client/Client.h"

#include "app/AddrMapSymCfg.h"
#include "app/AgentSymCfg.h"
#include "app/ServerSymContentCfg.h"
#include "base/OLog.h"
#include "base/OLogTimeStamp.h"
#include "base/ObjId.h"
#include "base/PlainFarm.h"
#include "base/ResetFarm.h"
#include "client/AsyncClt.h"
#include "client/CltConnMgr.h"
#include "client/CltXact.h"
#include "client/IcpCltXact.h"
#include "client/PassClt.h"
#include "client/RobotSide.h"
#include "client/SyncClt.h"
#include "runtime/AddrMap.h"
#include "runtime/BcastChannel.h"
#include "runtime/BcastRcver.h"
#include "runtime/Connection.h"
#include "runtime/ContentCfg.h"
#include "runtime/ContentSel.h"
#include "runtime/HostMap.h"
#include "runtime/IOBuf.h"
#include "runtime/IcpClient.h"
#include "runtime/IcpMsg.h"
#include "runtime/PhaseCfg.h"
#include "runtime/PubWorlds.h"
#include "runtime/StatPhaseMgr.h"
#include "runtime/Viserv.h"
#include "support/app/ParseTestUtil.h"
#include "support/base/LogTestUtil.h"
#include "support/runtime/ErrorLog.h"
#include "support/runtime/StatTestUtil.h"
#include "wkx/AddrMapSym.h"
#include "wkx/AgentArrayHostsIter.h"
#include "wkx/ServerSym.h"
#include "wkx/recordMembers.h"
#include "xstd/Clock.h"
#include "xstd/ConstDistr.h"
#include "xstd/FileScanner.h"
#include "xstd/SelectScanner.h"
#include "xstd/Socket.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// the last retry a transaction handed over to
CltXact *TheHeir = nullptr;

// a transaction whose retry the test decides
class TestXact : public CltXact {
public:
    bool retriable() const override { return retry; }
    void handOver(CltXact *heir) override { TheHeir = heir; }
    bool retry = false;
};

// Makes the transactions that Client::TheXacts hands out TestXact objects. The static_casts to
// TestXact in prepare() and in the retry tests hold because newObject() creates nothing else.
class TestXactFarm : public PlainFarm<CltXact> {
protected:
    CltXact *newObject() override { return new TestXact(); }
    // Clears retry along with the transaction's own state, so a transaction that comes through
    // here does not keep the true that an earlier test stored in it.
    CltXact *prepare(CltXact *x) override {
        x->reset();
        static_cast<TestXact *>(x)->retry = false;
        return x;
    }
};

void InstallXactFarm() {
    static ObjFarm<CltXact> farm(std::make_unique<TestXactFarm>());
    static ObjFarm<IcpCltXact> icpFarm(std::make_unique<ResetFarm<IcpCltXact>>());
    if (!Client::TheXacts)
        Client::SetXactFarm(&farm, &icpFarm);
}

// the transactions of the channels a robot announces them on
class Events : public BcastRcver {
public:
    // These four channels match the branches of noteXactEvent(), whose last else takes whatever is
    // not one of the first three as a dropped transaction. A fifth channel here would need a
    // branch of its own there.
    Events() {
        theChannels.append(TheWaitBegChannel);
        theChannels.append(TheWaitEndChannel);
        theChannels.append(TheXactBegChannel);
        theChannels.append(TheXactErrChannel);
        startListen();
    }
    // Stops listening while the vectors still exist, since members are destroyed only after the
    // destructor's body has run.
    ~Events() override { stopListen(); }

    void noteXactEvent(BcastChannel *ch, const Xaction *x) override {
        // The downcast relies on these channels carrying client transactions. The const is cast
        // away because tests pass the recorded pointers back to noteXactDone() and Retire(), which
        // change the transaction.
        CltXact *const cx = const_cast<CltXact *>(static_cast<const CltXact *>(x));
        if (ch == TheWaitBegChannel)
            waitBeg.push_back(cx);
        else if (ch == TheWaitEndChannel)
            waitEnd.push_back(cx);
        else if (ch == TheXactBegChannel)
            began.push_back(cx);
        else
            dropped.push_back(cx);
    }

    // Pointers in the order of announcement, not owned. One transaction can stand in several
    // lists, for example in waitBeg and later in waitEnd. A finished one may be back in the farm,
    // so its pointer is then good for comparing only.
    std::vector<CltXact *> waitBeg, waitEnd, began, dropped;
};

// a listening loopback port
class Listener {
public:
    // Port 0 lets the kernel pick a free port, which lport() reports after the bind. No test here
    // accepts: the kernel completes connections to a listening port on its own, up to the backlog.
    // The checks are EXPECT because ASSERT cannot be used in a constructor.
    Listener() {
        EXPECT_TRUE(theSock.create());
        EXPECT_TRUE(theSock.reuseAddr(true));
        EXPECT_TRUE(theSock.bind(NetAddr("127.0.0.1", 0)));
        EXPECT_TRUE(theSock.listen());
    }
    NetAddr addr() const { return NetAddr("127.0.0.1", theSock.lport()); }
    std::string text() const { return "127.0.0.1:" + std::to_string(theSock.lport()); }

    Socket theSock;
};

// a robot whose proxy and launch count the test sets
template <class Discipline> class TestRobot : public Discipline {
public:
    void proxy(const NetAddr &addr) { this->theProxyAddr = addr; }
    void launched(const int32_t count) { this->theLaunchCount = count; }
};

// ends a running transaction of a closed-loop robot without a new launch: its
// connection goes back and the transaction to the farm
void Retire(Client &robot, CltXact *x) {
    // The connection is read from the transaction, so it has to go back before the transaction
    // itself does. noteXactDone() would not serve here, because a closed-loop robot answers an end
    // with its next launch.
    robot.connMgr()->putConn(x->conn());
    Client::TheXacts->put(x);
}

// One server with one content kind at the origin listener, and a robot of the given
// members that reaches it.
class ClientTest : public testing::Test {
protected:
    // The address map, the viserv list and the public worlds belong to the whole process, so they
    // are emptied before each test. Viservs are then numbered from 0 again, which the first test
    // relies on. The host map is renewed in make() instead.
    void SetUp() override {
        FileScanner::Install(std::make_unique<SelectScanner>());
        TheFileScanner->configure(1024);
        Clock::Update(false);
        *TheAddrMap = AddrMap();
        *TheViservs = Array<int32_t>();
        *ThePubWorlds = PubWorlds();
        InstallXactFarm();
    }

    // the members go into the robot's record, the prefix before the records; "ORIGIN"
    // stands for the origin's address
    template <class Robot>
    std::unique_ptr<Robot> make(std::string members, std::string prefix = "") {
        for (std::string *text : {&members, &prefix}) {
            for (std::string::size_type pos; (pos = text->find("ORIGIN")) != std::string::npos;)
                text->replace(pos, 6, origin.text());
        }
        static int robots = 0;
        // a distinct record each time, so no configuration is shared between tests
        ParseCfg(prefix +
                 "Content cnt = { kind = \"cnt\"; mime = { type = \"text/plain\"; "
                 "extensions = [ \".txt\" ]; }; size = const(1KB); cachable = 100%; };\n"
                 "Server S = { kind = \"S\"; contents = [ cnt ]; direct_access = [ cnt ];\n"
                 "  addresses = [ '" +
                 origin.text() + "' ]; };\nRobot R = { kind = \"R" + std::to_string(++robots) +
                 "\"; addresses = [ '127.0.0.1' ];\n" + members + " };\nuse(S, R);\n");

        Array<const AddrMapCfg *> maps;
        for (int i = 0; i < WkxSemx::TheAddrMaps.count(); ++i) {
            theMapCfgs.push_back(std::make_unique<AddrMapSymCfg>(
                *symAs<AddrMapSym>(WkxSemx::TheAddrMaps[i].get(), "AddrMap")));
            maps.append(theMapCfgs.back().get());
        }
        TheAddrMap->configure(maps);

        *TheHostMap = HostMap(1);
        AgentArrayHostsIter srv(WkxSemx::TheAgents, nullptr, "Server");
        theSrvCfg =
            std::make_unique<ServerSymContentCfg>(*symAs<ServerSym>(srv.typedAgent(), "Server"));
        theSel = std::make_unique<ContentSel>();
        theSel->configure(*theSrvCfg);
        int idx = -1;
        EXPECT_FALSE(TheHostMap->find(origin.addr(), idx));
        TheHostMap->add(idx, origin.addr())->theContent = theSel.get();

        AgentArrayHostsIter rbt(WkxSemx::TheAgents, nullptr, "Robot");
        theRobotCfg = std::make_unique<AgentSymCfg>(*rbt.typedAgent(), rbt.host());
        auto robot = std::make_unique<Robot>();
        theRobots.configure(*robot, *theRobotCfg);
        return robot;
    }

    Listener origin;
    Listener other; // a proxy or an HTTP peer
    Events events;
    std::vector<std::unique_ptr<AddrMapSymCfg>> theMapCfgs;
    std::unique_ptr<ServerSymContentCfg> theSrvCfg;
    std::unique_ptr<ContentSel> theSel;
    std::unique_ptr<AgentSymCfg> theRobotCfg;
    // its farm stays unused: the test's own is installed
    RobotSide theRobots{std::make_unique<ResetFarm<CltXact>>()};
};

TEST_F(ClientTest, NewObjectsNameTheOriginsServerAndContent) {
    auto robot = make<PassClt>("origins = [ 'ORIGIN' ];");
    int hostIdx = -1;
    ASSERT_TRUE(TheHostMap->find(origin.addr(), hostIdx));
    std::set<int32_t> names;
    for (int i = 0; i < 3; ++i) {
        CltXact *x = robot->genOid();
        EXPECT_EQ(x->oid().viserv(), 0);
        EXPECT_EQ(x->oid().target(), hostIdx);
        // The selector is asked with the same object id, so the expected type is the one it picks
        // for this very object.
        EXPECT_EQ(x->oid().type(), theSel->pick(x->oid())->id());
        // no recurrence: each a new private object of the robot's world
        EXPECT_FALSE(x->oid().rpt());
        EXPECT_EQ(x->oid().world(), robot->id());
        // The set drops duplicates, so its size of 3 at the end proves that no name was given
        // twice.
        names.insert(x->oid().name());
        Client::TheXacts->put(x);
    }
    EXPECT_EQ(names.size(), 3u);
}

TEST_F(ClientTest, UniqueUrlsNeverRepeatAWorld) {
    // A recurrence of 100% asks for repeats as soon as there is something to repeat, so five
    // different worlds can only come from unique_urls. The popularity model has to be there
    // because a positive recurrence without one is refused.
    auto robot = make<PassClt>("origins = [ 'ORIGIN' ]; unique_urls = true; recurrence = 100%;\n"
                               "  pop_model = { pop_distr = popUnif(); };");
    std::set<std::string> worlds;
    for (int i = 0; i < 5; ++i) {
        CltXact *x = robot->genOid();
        worlds.insert(x->oid().world().str().cstr());
        Client::TheXacts->put(x);
    }
    EXPECT_EQ(worlds.size(), 5u);
}

struct RouteCase {
    const char *label;
    const char *members;
    bool proxy;       // the robot sends through the other listener
    int32_t icpState; // what the ICP peer answered, -1 not asked
    bool toOther;     // the request goes to the other listener (a proxy), not the origin
};

TEST_F(ClientTest, Routing) {
    const std::string peers = "peer_http = 'OTHER'; peer_icp = '127.0.0.1:9';";
    const RouteCase cases[] = {
        {"origin", "", false, -1, false},
        {"proxy", "", true, -1, true},
        {"ICP hit: the HTTP peer", "PEERS", false, 1, true},
        {"ICP miss: the origin", "PEERS", false, 0, false},
        {"ICP miss: the proxy", "PEERS", true, 0, true},
    };
    for (const RouteCase &c : cases) {
        SCOPED_TRACE(c.label);
        std::string members = std::string("origins = [ 'ORIGIN' ]; ") + c.members;
        if (const auto pos = members.find("PEERS"); pos != std::string::npos)
            members.replace(pos, 5, peers);
        if (const auto pos = members.find("OTHER"); pos != std::string::npos)
            members.replace(pos, 5, other.text());
        auto robot = make<TestRobot<PassClt>>(members);
        if (c.proxy)
            robot->proxy(other.addr());
        CltXact *x = robot->genOid();
        x->icpState(c.icpState);
        ASSERT_TRUE(robot->launch(x));
        EXPECT_EQ(x->connAddr(), c.toOther ? other.addr() : origin.addr());
        ASSERT_TRUE(x->conn());
        // a proxy, the HTTP peer too, needs the absolute URL; an origin gets the path
        const IOBuf &req = x->conn()->wrBuf();
        EXPECT_EQ(std::string(req.content(), 11) == "GET http://", c.toOther)
            << std::string(req.content(), static_cast<size_t>(req.contSize()));
        EXPECT_EQ(robot->launchCount(), 1);
        EXPECT_EQ(robot->ccXactLevel(), 1);
        robot->noteXactDone(x);
        EXPECT_EQ(robot->ccXactLevel(), 0);
    }
}

// the count a load factor's progress reads goes on for days of launches
TEST_F(ClientTest, TheLaunchCountStopsAtItsLimit) {
    auto robot = make<TestRobot<PassClt>>("origins = [ 'ORIGIN' ];");
    robot->launched(INT32_MAX);
    CltXact *x = robot->genOid();
    ASSERT_TRUE(robot->launch(x));
    EXPECT_EQ(robot->launchCount(), INT32_MAX);
    robot->noteXactDone(x);
}

TEST_F(ClientTest, TheIcpPeerIsAskedFirst) {
    Socket peer;
    ASSERT_TRUE(peer.create(AF_INET, SOCK_DGRAM, 0));
    ASSERT_TRUE(peer.bind(NetAddr("127.0.0.1", 0)));
    // Without this a missing query would hang the test in recvFrom() instead of failing it.
    ASSERT_TRUE(peer.blocking(false));
    const NetAddr peerAddr("127.0.0.1", peer.lport());
    auto robot = make<PassClt>("origins = [ 'ORIGIN' ]; peer_http = '" + other.text() +
                               "'; peer_icp = '127.0.0.1:" + std::to_string(peer.lport()) + "';");
    EXPECT_EQ(robot->icpPeer(), peerAddr);
    IcpClient icp;
    icp.addr(NetAddr("127.0.0.1", 0));
    icp.configure();
    robot->icpClient(&icp);

    CltXact *x = robot->genOid();
    ASSERT_TRUE(robot->launch(x));
    // launch() returns true although nothing is connected yet: the address stays empty until the
    // peer has answered.
    EXPECT_FALSE(x->connAddr());
    char query[512];
    NetAddr from;
    EXPECT_GT(peer.recvFrom(query, sizeof(query), from, 0), 0);

    // the peer's hit sends the request to its HTTP side
    IcpMsg hit;
    // The reply is built by hand instead of being sent through the socket. Its address, object and
    // request number describe the one query that icp has sent.
    hit.theAddr = peerAddr;
    hit.theOid = x->oid();
    hit.theReqNum = 1;
    hit.theOpcode = IcpMsg::opHit;
    // The launch goes on inside this call, so address and connection can be checked right after it
    // without running the file scanner.
    icp.noteReply(hit);
    EXPECT_EQ(x->icpState(), 1);
    EXPECT_EQ(x->connAddr(), other.addr());
    EXPECT_TRUE(x->conn());
    robot->noteXactDone(x);
}

TEST_F(ClientTest, NamesAreLookedUpFirst) {
    Socket dns;
    ASSERT_TRUE(dns.create(AF_INET, SOCK_DGRAM, 0));
    ASSERT_TRUE(dns.bind(NetAddr("127.0.0.1", 0)));
    ASSERT_TRUE(dns.blocking(false));
    // The map in the prefix makes the configuration accept the name as an origin. It does not
    // spare the robot the lookup: launch() still sends a query to the resolver on the test's
    // socket.
    auto robot = make<PassClt>(
        "origins = [ 'www.test:" + std::to_string(origin.addr().port()) +
            "' ];\n  dns_resolver = { servers = [ '127.0.0.1:" + std::to_string(dns.lport()) +
            "' ]; timeout = 5sec; };",
        "AddrMap M = { names = [ 'www.test:" + std::to_string(origin.addr().port()) +
            "' ]; addresses = [ 'ORIGIN' ]; };\nuse(M);\n");

    CltXact *x = robot->genOid();
    ASSERT_TRUE(robot->launch(x));
    // Until the lookup ends the transaction carries the name itself as its address, and it has no
    // connection.
    EXPECT_EQ(x->connAddr().host(), "www.test");
    EXPECT_FALSE(x->conn());
    char query[512];
    NetAddr from;
    EXPECT_GT(dns.recvFrom(query, sizeof(query), from, 0), 0);

    // the answer resumes the launch with the address found
    robot->noteDnsDone(origin.addr(), x);
    EXPECT_EQ(x->connAddr(), origin.addr());
    EXPECT_TRUE(x->conn());
    EXPECT_EQ(robot->launchCount(), 1);
    robot->noteXactDone(x);

    // a failed lookup drops the transaction
    CltXact *y = robot->genOid();
    ASSERT_TRUE(robot->launch(y));
    // An empty address stands for the failed lookup. The drop finishes y, so the test does not end
    // it, and the launch count stays at the 1 that x made.
    robot->noteDnsDone(NetAddr(), y);
    EXPECT_EQ(events.dropped, std::vector<CltXact *>{y});
    EXPECT_EQ(robot->launchCount(), 1);
}

struct WaitCase {
    const char *members;
    int waiting; // of three launched at the connection limit
};

TEST_F(ClientTest, WaitingForAConnectionNewestFirst) {
    const WaitCase cases[] = {
        {"", 3},
        {"wait_xact_lmt = 0;", 0},
        {"wait_xact_lmt = 2;", 2},
    };
    for (const WaitCase &c : cases) {
        SCOPED_TRACE(c.members);
        // A recorder for each row, because the fixture's own events would also hold the
        // transactions of earlier rows.
        Events seen;
        auto robot =
            make<PassClt>(std::string("origins = [ 'ORIGIN' ]; open_conn_lmt = 1; ") + c.members);
        std::vector<CltXact *> xacts;
        for (int i = 0; i < 4; ++i) {
            xacts.push_back(robot->genOid());
            // The first launch takes the only connection, later ones wait until wait_xact_lmt is
            // reached and the rest are refused. With a limit of 2, launches 0, 1 and 2 return true
            // and launch 3 returns false.
            EXPECT_EQ(robot->launch(xacts.back()), i <= c.waiting);
        }
        // Waiting transactions are not counted as launched until they get their connection.
        EXPECT_EQ(robot->launchCount(), 1);
        EXPECT_EQ(robot->waitingCount(), c.waiting);
        ASSERT_EQ(seen.waitBeg.size(), static_cast<size_t>(c.waiting));
        EXPECT_EQ(seen.dropped.size(), static_cast<size_t>(3 - c.waiting));

        // each end runs the newest waiting transaction
        CltXact *running = xacts[0];
        // Walks waitBeg from its end. With two waiting, the first end starts waitBeg[1] and the
        // second waitBeg[0].
        for (int w = c.waiting; w > 0; --w) {
            // The freed connection goes to the next waiting transaction inside this call, which is
            // why the level below is 1 again and not 0.
            robot->noteXactDone(running);
            running = seen.waitBeg[w - 1];
            EXPECT_EQ(seen.waitEnd.back(), running);
            EXPECT_TRUE(running->conn());
            EXPECT_EQ(robot->ccXactLevel(), 1);
        }
        robot->noteXactDone(running);
        EXPECT_EQ(robot->ccXactLevel(), 0);
        // Each waiting transaction counts once it runs, a refused one never: a limit of 2 gives 3
        // launches out of 4 attempts.
        EXPECT_EQ(robot->launchCount(), 1 + c.waiting);
    }
}

TEST_F(ClientTest, RetryTakesTheFinishedTransactionsPlace) {
    auto robot = make<SyncClt>("origins = [ 'ORIGIN' ];");
    robot->start();
    ASSERT_EQ(events.began.size(), 1u);
    auto *first = static_cast<TestXact *>(events.began[0]);
    const ObjId oid = first->oid();
    first->retry = true;
    TheHeir = nullptr;
    first->lineage({3, 1});
    robot->noteXactDone(first);
    ASSERT_EQ(events.began.size(), 2u);
    // what the first was attached to (a proxy's fetch point) goes on with the retry
    EXPECT_EQ(TheHeir, events.began[1]);
    EXPECT_EQ(events.began[1]->oid().name(), oid.name());
    EXPECT_EQ(events.began[1]->oid().world(), oid.world());
    EXPECT_EQ(events.began[1]->lineage().redirects, 3) << "a retry is the same request";
    EXPECT_EQ(events.began[1]->lineage().level, 1);
    // the closed loop keeps one transaction going
    EXPECT_EQ(robot->ccXactLevel(), 1);
    Retire(*robot, events.began[1]);
}

TEST_F(ClientTest, ARetryThatCannotConnectLeavesTheLoopToTheAlarmClock) {
    auto robot = make<SyncClt>("origins = [ 'ORIGIN' ];");
    robot->start();
    ASSERT_EQ(events.began.size(), 1u);
    static_cast<TestXact *>(events.began[0])->retry = true;

    // no socket may be opened, so the retry's connect fails at once (by the count limit,
    // not the process's own, under which a sanitizer build needs descriptors of its own)
    const int32_t limit = Socket::TheLimit;
    Socket::TheLimit = 0;
    robot->noteXactDone(events.began[0]);
    Socket::TheLimit = limit;

    // The retry is dropped before it begins, so only the first transaction was ever announced as
    // begun. Nothing runs afterwards, hence no Retire() here.
    EXPECT_EQ(events.began.size(), 1u);
    EXPECT_EQ(events.dropped.size(), 1u);
    EXPECT_EQ(robot->ccXactLevel(), 0);
    EXPECT_EQ(robot->pendAlarmCount(), 1) << "the alarm clock makes the next launch";
}

struct LaunchFailureCase {
    const char *failure;
    const char *members;
    int reports; // error lines of the launch; a failed lookup is its DNS transaction's
};

// Every launch that fails before its transaction starts is one failed transaction in the
// process-wide count, as in the phase's xact_err count, and its failure one error.
TEST_F(ClientTest, AFailedLaunchCountsOnce) {
    const LaunchFailureCase cases[] = {
        {"no descriptor left", "", 1},
        {"connect fails at once", "", 1},
        {"failed lookup", "", 0},
        {"too many waiting", "open_conn_lmt = 1; wait_xact_lmt = 0;", 1},
    };
    for (const LaunchFailureCase &c : cases) {
        SCOPED_TRACE(c.failure);
        Events seen;
        ErrorLog reported;
        auto robot = make<TestRobot<PassClt>>(std::string("origins = [ 'ORIGIN' ]; ") + c.members);
        CltXact *running = nullptr;
        const std::string failure = c.failure;
        if (failure == "too many waiting") {
            running = robot->genOid();
            ASSERT_TRUE(robot->launch(running));
        }
        // a multicast address: the loopback-bound socket's connect fails without a packet
        if (failure == "connect fails at once")
            robot->proxy(NetAddr("224.0.0.1", 80));
        const int32_t errCount = TheOLogTimeStamp.theErrCount;
        const int32_t limit = Socket::TheLimit;
        if (failure == "no descriptor left")
            Socket::TheLimit = 0;

        CltXact *x = robot->genOid();
        if (failure == "failed lookup") {
            robot->noteDnsDone(NetAddr(), x);
        } else {
            EXPECT_FALSE(robot->launch(x));
        }
        Socket::TheLimit = limit;

        EXPECT_EQ(seen.dropped, std::vector<CltXact *>{x});
        EXPECT_EQ(TheOLogTimeStamp.theErrCount, errCount + 1);
        EXPECT_EQ(reported.errors.size(), static_cast<size_t>(c.reports));
        if (running)
            robot->noteXactDone(running);
    }
}

// A launch window puts the first launch at a random point of it; without one the robot
// launches at once.
TEST_F(ClientTest, TheLaunchWindowDelaysTheFirstLaunch) {
    const struct {
        const char *members;
        size_t began;
        int alarms;
    } cases[] = {
        {"", 1, 0},
        {"launch_win = 10sec;", 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.members);
        Events seen;
        auto robot = make<SyncClt>(std::string("origins = [ 'ORIGIN' ]; ") + c.members);
        robot->start();
        EXPECT_EQ(seen.began.size(), c.began);
        EXPECT_EQ(robot->pendAlarmCount(), c.alarms);
        if (!seen.began.empty())
            Retire(*robot, seen.began[0]);
    }
}

// an open-loop robot that plans a launch every quarter of a second
class QuarterSecondRobot : public AsyncClt {
public:
    QuarterSecondRobot() : AsyncClt(&theGap) {}

private:
    ConstDistr theGap{0.25};
};

// In a child, whose clock the test moves: exits 0 when each launch comes when planned
// (the first a quarter of a second after the start), not a gap after a late wake-up, and
// when the plan starts again from the wake-up after a stall, without a burst of launches.
void LaunchesKeepToTheirPlan(const std::function<std::unique_ptr<QuarterSecondRobot>()> &make,
                             const Events &seen) {
    TestClock clock;
    auto robot = make();
    robot->start();
    const struct {
        int msec; // since the start
        size_t launches;
    } steps[] = {
        {249, 0},  {300, 1}, // woken 50 ms late
        {499, 1},  {501, 2}, // at the planned 500, not at 550
        {2001, 3},           // a stall: 750 is more than a second behind
        {2249, 3}, {2252, 4} // a gap after the wake-up, no catching up
    };
    const Time start = TestClock::now();
    for (const auto &step : steps) {
        TestClock::advance(start + Time::Msec(step.msec) - TestClock::now());
        if (seen.began.size() != step.launches) {
            std::cerr << seen.began.size() << " launches at " << step.msec << " ms, expected "
                      << step.launches << std::endl;
            std::exit(1);
        }
    }
    std::exit(0);
}

TEST_F(ClientTest, OpenLoopLaunchesKeepToTheirPlan) {
    EXPECT_EXIT(LaunchesKeepToTheirPlan(
                    [this] { return make<QuarterSecondRobot>("origins = [ 'ORIGIN' ];"); }, events),
                testing::ExitedWithCode(0), "");
}

TEST_F(ClientTest, RedirectsAndEmbeddedObjectsTakeTheNextLaunches) {
    auto robot = make<SyncClt>("origins = [ 'ORIGIN' ]; embed_recur = 100%;");
    robot->start();
    ASSERT_EQ(events.began.size(), 1u);
    CltXact &first = *events.began[0];
    first.lineage({2, 1});
    ObjId redirected = first.oid();
    redirected.rediredReq(true);
    robot->noteRedirect(first, redirected);
    robot->noteEmbedObj(first, first.oid());
    EXPECT_EQ(robot->launchesOwed(), 2);
    ASSERT_EQ(events.began.size(), 3u);
    // a redirect is one more step of the chain; an embedded object starts its own, a level down
    EXPECT_EQ(events.began[1]->lineage().redirects, 3);
    EXPECT_EQ(events.began[1]->lineage().level, 1);
    EXPECT_EQ(events.began[2]->lineage().redirects, 0);
    EXPECT_EQ(events.began[2]->lineage().level, 2);

    // two ends are written off, the third launches anew
    for (int i = 0; i < 3; ++i)
        robot->noteXactDone(events.began[i]);
    EXPECT_EQ(robot->launchesOwed(), 0);
    ASSERT_EQ(events.began.size(), 4u);
    EXPECT_EQ(robot->ccXactLevel(), 1);
    Retire(*robot, events.began[3]);
}

// The child exits with 0 only if the phase was still unlocked after the private robot's start and
// locked after the public one's. The private robot has to start first, since a lock set by the
// other would hide its result. Both robots are gone before exit() runs the static destructors.
TEST_F(ClientTest, OnlyRobotsThatMakePublicObjectsLockTheWarmup) {
    // the phase manager is the process's: the run goes on in a child
    EXPECT_EXIT(
        {
            PhaseCfg cfg;
            cfg.name = "p";
            cfg.goal.theDuration = Time(60, 0);
            auto phase = std::make_unique<StatPhase>();
            phase->configure(cfg, nullptr);
            TheStatPhaseMgr.add(std::move(phase));
            TheStatPhaseMgr.start();
            auto priv = make<SyncClt>("origins = [ 'ORIGIN' ]; public_interest = 0%;");
            priv->start();
            const bool privLocked = TheStatPhaseMgr.phase()->locked();
            auto pub = make<SyncClt>("origins = [ 'ORIGIN' ]; public_interest = 50%;");
            pub->start();
            const bool pubLocked = TheStatPhaseMgr.phase()->locked();
            Retire(*priv, events.began.at(0));
            Retire(*pub, events.began.at(1));
            priv.reset();
            pub.reset();
            std::exit(!privLocked && pubLocked ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The expected text is a regular expression: the dots of the address may stay, as a dot matches
// itself too, but the question mark has to be escaped.
TEST_F(ClientTest, AnHttpPeerNeedsAnIcpPeer) {
    EXPECT_EXIT(make<PassClt>("origins = [ 'ORIGIN' ]; peer_http = '" + other.text() + "';"),
                testing::ExitedWithCode(253),
                "the HTTP peer is at " + other.text() + ", but where is the ICP peer\\?");
}

TEST_F(ClientTest, StateEntryHoldsTheLaunchesAndPrivateWorlds) {
    auto robot = make<PassClt>("origins = [ 'ORIGIN' ];");
    for (int i = 0; i < 2; ++i)
        Client::TheXacts->put(robot->genOid());
    CltXact *x = robot->genOid();
    ASSERT_TRUE(robot->launch(x));
    robot->noteXactDone(x);

    LogSink sink;
    {
        // The log is closed and destroyed in its own block, so the sink is read only after
        // everything has been written.
        OLog log;
        log.stream("state.log", sink.stream());
        robot->noteLogEvent(TheLogStateChannel, log);
        log.close();
    }
    // launches, then the one private world's size and open working set
    const std::string state = be(robot->seqNo()) + be(1) + be(1) + be(3) + be(-1);
    EXPECT_NE(sink.bytes().find(be(0x1010b)), std::string::npos);
    EXPECT_NE(sink.bytes().find(state), std::string::npos);
}

} // namespace
