// The robots' connection manager over loopback: reuse by address and age, eviction at
// open_conn_lmt, substitute addresses, idle connections the peer closes, bad settings.
#include "client/CltConnMgr.h"

#include "runtime/AddrSubsts.h"
#include "runtime/BcastChannel.h"
#include "runtime/BcastRcver.h"
#include "runtime/ConnIdx.h"
#include "runtime/PhaseRecSource.h"
#include "support/runtime/FakePhase.h"
#include "support/runtime/LoopbackPortMgr.h"
#include "support/xstd/scanUntil.h"
#include "xstd/Clock.h"
#include "xstd/ConstDistr.h"
#include "xstd/FileLoc.h"
#include "xstd/FileScanner.h"
#include "xstd/SelectScanner.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// close kinds by connection sequence number
class CloseLog : public BcastRcver {
public:
    CloseLog() {
        theChannels.append(TheConnCloseChannel);
        startListen();
    }
    void noteConnEvent(BcastChannel *, const Connection *c) override {
        // Numbers are stored and not the connection, so a test can ask how a connection ended
        // after it is gone.
        kinds[c->seqId()] = c->closeKind();
    }

    std::map<int32_t, int32_t> kinds;
};

// a loopback listener that accepts into plain sockets
struct Server {
    Server() {
        EXPECT_TRUE(listener.create());
        EXPECT_TRUE(listener.bind(NetAddr("127.0.0.1", 0)));
        EXPECT_TRUE(listener.listen());
        // acceptOne() is polled from scanUntil(), so it has to return at once when no connection
        // is waiting.
        EXPECT_TRUE(listener.blocking(false));
        addr = NetAddr("127.0.0.1", listener.lport());
    }
    ~Server() {
        for (Socket &s : accepted)
            s.close();
        listener.close();
    }
    bool acceptOne() {
        NetAddr peer;
        Socket s = listener.accept(peer);
        if (!s.isOpen())
            return false;
        accepted.push_back(std::move(s));
        return true;
    }

    Socket listener;
    NetAddr addr;
    std::vector<Socket> accepted;
};

class CltConnMgrTest : public ::testing::Test {
protected:
    // The scanner and the source of statistics are in place before the manager is made, and the
    // port manager is set before a test opens a connection.
    void SetUp() override {
        Clock::Update(false);
        Socket::TheLimit = 1024;
        FileScanner::Install(std::make_unique<SelectScanner>());
        TheFileScanner->configure(1024);
        PhaseRecSource::TheSource = &phase;
        *TheAddrSubsts = AddrSubsts();
        mgr = std::make_unique<CltConnMgr>();
        mgr->portMgr(&ports);
    }

    void TearDown() override {
        // Goes first, because the manager's connections hold places in the scanner. The count of 0
        // below then shows that none was left behind, and only after that may the scanner be
        // removed.
        mgr.reset();
        *TheAddrSubsts = AddrSubsts();
        EXPECT_EQ(TheFileScanner->reservCount(), 0);
        FileScanner::Install(nullptr);
        PhaseRecSource::TheSource = nullptr;
        Socket::TheLimit = -1;
    }

    void configure(const int32_t lmt, const double minimize = -1.0) {
        mgr->configure(SockOpt(), &useLmt, lmt, minimize, 4, FileLoc());
    }

    // a connection to srv, used once and given back idle
    Connection *openAndPark(Server &srv) {
        // If an idle connection to srv were there, open() would return that one and the wait for
        // an accept below would fail.
        Connection *const conn = mgr->open(srv.addr);
        EXPECT_TRUE(conn);
        if (!conn)
            return nullptr;
        EXPECT_TRUE(scanUntil([&] { return srv.acceptOne(); }));
        mgr->putConn(conn);
        return conn;
    }

    FakePhase phase;
    CloseLog closes;
    LoopbackPortMgr ports;
    // Allows 10 uses, more than the two that a connection gets here, so no connection is closed
    // for its number of uses.
    ConstDistr useLmt{10};
    // Declared after ports and useLmt, to which it is given pointers, so it is destroyed before
    // them.
    std::unique_ptr<CltConnMgr> mgr;
};

} // namespace

TEST_F(CltConnMgrTest, LimitOfOneEvictsTheIdleConnectionToAnotherServer) {
    Server a, b;
    configure(1);
    Connection *const toA = openAndPark(a);
    // Copied now, because the next open() closes this connection and the pointer may not be used
    // after that.
    const int32_t toASeq = toA->seqId();
    EXPECT_FALSE(mgr->atHardConnLimit()) << "an idle connection is not busy";

    Connection *const toB = mgr->open(b.addr);
    ASSERT_TRUE(toB);
    EXPECT_EQ(toB->raddr(), b.addr);
    // The level counts idle connections too. It is still 1 because the connection to a was closed
    // to make room for this one.
    EXPECT_EQ(mgr->connLevel(), 1);
    EXPECT_EQ(closes.kinds.at(toASeq), Connection::ckIdleLocal) << "the idle connection to a";
    EXPECT_EQ(mgr->idleCount(), 0);
    EXPECT_NE(toB->seqId(), toASeq);
    EXPECT_TRUE(mgr->atHardConnLimit());
    mgr->closeNow(toB);
    EXPECT_FALSE(mgr->atHardConnLimit());
}

TEST_F(CltConnMgrTest, ReusesTheOldestIdleConnectionOfTheAddressAndEvictsTheOldestOverall) {
    Server a, b, c;
    configure(3);
    // Both are opened before either is given back, since a second open() would otherwise return
    // the first connection.
    Connection *const a1 = mgr->open(a.addr);
    Connection *const a2 = mgr->open(a.addr);
    ASSERT_TRUE(a1 && a2);
    // The order in which they are given back sets their age: a1 is the oldest, then a2, then b1.
    mgr->putConn(a1);
    mgr->putConn(a2);
    Connection *const b1 = openAndPark(b);
    ASSERT_TRUE(b1);
    EXPECT_EQ(mgr->idleCount(), 3);

    // the connection to a idle longest comes back first, out of the idle structures
    Connection *const reused = mgr->open(a.addr);
    EXPECT_EQ(reused, a1);
    // An idle connection is watched for the peer's close; in use again, it must be out of that
    // watch.
    EXPECT_FALSE(reused->rd().watched());
    EXPECT_EQ(reused->useCnt(), 2);
    EXPECT_EQ(mgr->idleCount(), 2);

    // at the limit a new address closes the idle connection that waited longest: a2
    const int32_t a2Seq = a2->seqId();
    // With a1 in use and a2 and b1 idle the limit of 3 is reached, so a connection to c needs one
    // to go. Age decides, and a2 has waited longer than b1.
    Connection *const c1 = mgr->open(c.addr);
    ASSERT_TRUE(c1);
    EXPECT_EQ(mgr->idleCount(), 1);
    EXPECT_EQ(closes.kinds.at(a2Seq), Connection::ckIdleLocal);
    Connection *const again = mgr->open(b.addr);
    EXPECT_EQ(again, b1) << "the newer idle connection survived";
    EXPECT_EQ(mgr->connLevel(), 3);
    for (Connection *busy : {reused, c1, again})
        mgr->closeNow(busy);
}

TEST_F(CltConnMgrTest, TakesAnIdleSubstituteOnlyWhenAllowed) {
    Server a, b, other;
    Array<Array<NetAddr>> groups;
    Array<NetAddr> group;
    group.append(a.addr);
    group.append(b.addr);
    groups.append(group);
    TheAddrSubsts->configure(groups);

    struct Row {
        double minimize;
        bool reusesSubstitute;
    };
    for (const Row &row : {Row{1.0, true}, Row{-1.0, false}}) {
        SCOPED_TRACE(row.minimize);
        // A new manager for each row, so an idle connection of the first row cannot be reused in
        // the second.
        mgr = std::make_unique<CltConnMgr>();
        mgr->portMgr(&ports);
        configure(-1, row.minimize);
        Connection *const toB = openAndPark(b);
        // An idle connection to an address outside the group, which must not be taken in place of
        // a.
        openAndPark(other);
        Connection *const conn = mgr->open(a.addr);
        ASSERT_TRUE(conn);
        EXPECT_EQ(conn == toB, row.reusesSubstitute);
        EXPECT_EQ(conn->raddr(), row.reusesSubstitute ? b.addr : a.addr);
        mgr->closeNow(conn);
    }
}

TEST_F(CltConnMgrTest, AnIdleConnectionThePeerClosesIsClosedAsForeign) {
    Server a;
    configure(-1);
    Connection *const conn = openAndPark(a);
    ASSERT_TRUE(conn);
    const int32_t seq = conn->seqId();
    EXPECT_EQ(TheFileScanner->entry(conn->sock().fd()).priority(), 1);
    // The accepted socket is the peer's end of the idle connection, as openAndPark() has waited
    // for the accept. Closing it makes the robot's end readable, which the scan below notices.
    a.accepted.back().close();
    // Removed so that the destructor of Server does not close it a second time.
    a.accepted.pop_back();
    EXPECT_TRUE(scanUntil([&] { return mgr->idleCount() == 0; }));
    EXPECT_EQ(mgr->connLevel(), 0);
    EXPECT_EQ(closes.kinds.at(seq), Connection::ckIdleForeign);
}

// Needs no fixture: the child ends inside configure(), before a port manager or a scanner would be
// used. The place given as FileLoc has to appear in front of the message.
TEST(CltConnMgrConfig, MinimizeNewConnWithoutSubstitutesEndsTheProgram) {
    *TheAddrSubsts = AddrSubsts();
    EXPECT_EXIT(
        {
            CltConnMgr mgr;
            mgr.configure(SockOpt(), nullptr, -1, 0.5, 1, FileLoc("robots.wkx", 7));
        },
        ::testing::ExitedWithCode(255),
        "robots.wkx:7: Robot's minimize_new_conn must be used with address substitutes to make "
        "sense \n");
}
