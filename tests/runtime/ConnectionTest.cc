// Connections and their managers over loopback, under both scanners: opening, I/O,
// parking, reuse, the ways they close, failures, and no descriptor left behind.
#include "runtime/Connection.h"

#include "base/PhaseStatsRec.h"
#include "runtime/BcastChannel.h"
#include "runtime/BcastRcver.h"
#include "runtime/ConnHash.h"
#include "runtime/ConnIdx.h"
#include "runtime/ConnMgr.h"
#include "runtime/LogCat.h"
#include "runtime/PhaseRecSource.h"
#include "runtime/PortMgr.h"
#include "support/runtime/FakePhase.h"
#include "support/runtime/LoopbackPortMgr.h"
#include "support/xstd/scanUntil.h"
#include "xstd/Clock.h"
#include "xstd/ConstDistr.h"
#include "xstd/FileScanner.h"
#include "xstd/PollScanner.h"
#include "xstd/SelectScanner.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <linux/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

// Drives client and server connections over a loopback listener, once per scanner kind. SetUp()
// installs the scanner and points global state at the fixture; exchange() then opens a client
// connection through IdleConnMgr, writes a request and accepts its peer through AcceptMgr. The
// helpers turn ready notices into I/O calls by scanning in a loop, while ConnEvents logs opening,
// establishing and closing, and FakePhase collects statistics. TearDown() drops the managers
// before the scanner and compares descriptor counts with those taken at the start. The tests at
// the end use bare or pooled connections without sockets.
enum class Kind { Select, Poll };

// gtest finds this overload by the argument's namespace and prints the parameter by name instead
// of as raw bytes.
void PrintTo(const Kind kind, std::ostream *os) {
    *os << (kind == Kind::Select ? "select" : "poll");
}

// Counts the entries of Linux's per-process descriptor directory; the leading dot excludes the "."
// and ".." entries.
int OpenFdCount() {
    int count = 0;
    DIR *const dir = ::opendir("/proc/self/fd");
    while (const dirent *const e = ::readdir(dir)) {
        if (e->d_name[0] != '.')
            ++count;
    }
    ::closedir(dir);
    return count - 1; // the directory's own
}

// what each connection went through, by sequence number
class ConnEvents : public BcastRcver {
public:
    ConnEvents() {
        theChannels.append(TheConnOpenChannel);
        theChannels.append(TheConnEstChannel);
        theChannels.append(TheConnCloseChannel);
        startListen();
    }

    // Appends one word per event, so a full life reads "open est close:0 ", the number being
    // closeKind(). Keying by sequence number rather than by pointer keeps two lives apart when the
    // pool hands out the same object again.
    void noteConnEvent(BcastChannel *ch, const Connection *c) override {
        std::string &events = bySeqId[c->seqId()];
        if (ch == TheConnOpenChannel)
            events += "open ";
        else if (ch == TheConnEstChannel)
            events += "est ";
        else
            events += "close:" + std::to_string(c->closeKind()) + " ";
    }

    std::map<int32_t, std::string> bySeqId;
};

// Parks idle connections in a hash like the robots' manager, and reuses them.
class IdleConnMgr : public ConnMgr {
public:
    // an idle connection to addr, else a new one; null on failure
    Connection *open(const NetAddr &addr, PortMgr &ports) {
        ConnHash::Pos pos = nullptr;
        if (theIdle.find(addr, pos)) {
            Connection *const conn = theIdle.pop(pos);
            // The idle watch and any idle timeout must end before the connection is used again.
            // Left on, the next reply would reach noteReadReady() and close the connection as
            // idle, or the timeout would close it in the middle of a use.
            conn->rd().stop();
            TheFileScanner->clearTimeout(conn->sock().fd());
            conn->startUse();
            return conn;
        }
        Connection *const conn = TheConnPool.get();
        // The category is set before connecting because a failed connect is already counted under
        // it.
        conn->logCat(lgcCltSide);
        if (!conn->connect(addr, theSockOpt, &ports)) {
            TheConnPool.put(conn);
            return nullptr;
        }
        // Only a connected object joins the manager; a failed one went straight back to the pool
        // above and must not be touched again.
        addConn(conn);
        conn->startUse();
        return conn;
    }

    // the peer closed an idle connection or sent unasked bytes
    void noteReadReady(const int fd) override {
        // The scanner reports just a descriptor, so TheConnIdx supplies the connection. This close
        // kind appears as close:2 in the event log.
        closeConn(TheConnIdx.at(fd), Connection::ckIdleForeign);
    }

    int idleCount() const { return theIdle.connCount(); }

protected:
    void parkIdle(Connection *conn) override {
        // The hash entry is what lets open() find the connection by address, and unparkIdle() has
        // to take it out again.
        theIdle.add(conn);
        ConnMgr::parkIdle(conn);
    }
    void unparkIdle(Connection *conn) override {
        ConnHash::Pos pos = nullptr;
        // del() asserts that the address can be found, so an address without idle connections has
        // to return before reaching it.
        if (!theIdle.find(conn->raddr(), pos))
            return;
        theIdle.del(conn);
        // The watch may already be off by now, so it is stopped only if it is still on.
        if (conn->rd().watched())
            conn->rd().stop();
    }

    ConnHash theIdle{7};
};

// Accepts for the server side; its connections are never parked.
class AcceptMgr : public ConnMgr {
public:
    Connection *accept(Socket &listener, bool &hardError) {
        Connection *const conn = TheConnPool.get();
        conn->logCat(lgcSrvSide);
        // Null covers both "nothing is waiting" and a real failure; hardError tells the caller
        // whether the listener itself is at fault and retrying is pointless.
        if (!conn->accept(listener, theSockOpt, hardError)) {
            TheConnPool.put(conn);
            return nullptr;
        }
        addConn(conn);
        conn->startUse();
        return conn;
    }
};

// calls its action when the scanner tells it a descriptor is ready
class ReadyUser : public FileScanUser {
public:
    // Notices are only counted here; the I/O is done by the scan condition that looks at these
    // counters.
    void noteReadReady(int) override { ++readReady; }
    void noteWriteReady(int) override { ++writeReady; }

    int readReady = 0;
    int writeReady = 0;
};

class ConnectionTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        // Both baselines are taken before the scanner and the listener exist, so TearDown() can
        // demand exactly the same numbers.
        fdsBefore = OpenFdCount();
        openBefore = Socket::TheOpenCount;
        Clock::Update(false);
        savedStart = TheStartTime;
        // The start time is a global, so the previous value is kept and put back in TearDown() for
        // other tests.
        TheStartTime = TheClock.time();
        Socket::TheLimit = 1024;
        if (GetParam() == Kind::Select)
            FileScanner::Install(std::make_unique<SelectScanner>());
        else
            FileScanner::Install(std::make_unique<PollScanner>());
        TheFileScanner->configure(1024);
        PhaseRecSource::TheSource = &phase;
        ASSERT_TRUE(listener.create());
        ASSERT_TRUE(listener.reuseAddr(true));
        ASSERT_TRUE(listener.bind(NetAddr("127.0.0.1", 0)));
        ASSERT_TRUE(listener.listen());
        // A blocking listener would hang acceptOne() whenever no connection is waiting yet.
        ASSERT_TRUE(listener.blocking(false));
        // The listener was bound to port 0, so its real port is known only now.
        serverAddr = NetAddr("127.0.0.1", listener.lport());
        client = std::make_unique<IdleConnMgr>();
        server = std::make_unique<AcceptMgr>();
    }

    void TearDown() override {
        client.reset();
        server.reset();
        listener.close();
        EXPECT_EQ(TheFileScanner->reservCount(), 0);
        FileScanner::Install(nullptr);
        PhaseRecSource::TheSource = nullptr;
        Socket::TheLimit = -1;
        TheStartTime = savedStart;
        EXPECT_EQ(Socket::TheOpenCount, openBefore);
        EXPECT_EQ(OpenFdCount(), fdsBefore) << "a descriptor was left open";
        EXPECT_EQ(ports.badReleases, 0) << "a port was released as unusable";
    }

    // waits until the direction is ready, then calls io until it moves something
    static int ioWhenReady(ConnDir &dir, const std::function<int()> &io, const bool reading) {
        ReadyUser user;
        dir.start(&user);
        int r = 0;
        scanUntil([&] {
            if (reading ? user.readReady : user.writeReady) {
                // Clearing the counters makes a call that moved nothing wait for a fresh notice
                // instead of repeating at once.
                user.readReady = user.writeReady = 0;
                r = io();
            }
            // A result of 0 keeps waiting, so the end of the stream looks like a timeout here:
            // both return 0 after about five seconds. An error is negative and ends the wait
            // immediately.
            return r != 0;
        });
        dir.stop();
        return r;
    }

    // Returns the first write() result that is not 0, so it does not finish a text that needs
    // several calls; the tests send only a few bytes at a time.
    static int writeText(Connection &conn, const std::string &text) {
        conn.wrBuf().append(text.data(), static_cast<int32_t>(text.size()));
        return ioWhenReady(
            conn.wr(), [&conn] { return conn.write(); }, false);
    }

    // A read without data comes back as its result in angle brackets, such as "<0>", so a failed
    // comparison shows the code. Otherwise the whole buffer is consumed, leaving nothing for the
    // next call to return twice.
    static std::string readText(Connection &conn) {
        const int r = ioWhenReady(
            conn.rd(), [&conn] { return conn.read(); }, true);
        if (r <= 0)
            return "<" + std::to_string(r) + ">";
        std::string text(conn.rdBuf().content(), static_cast<size_t>(conn.rdBuf().contSize()));
        conn.rdBuf().consumed(conn.rdBuf().contSize());
        return text;
    }

    Connection *acceptOne() {
        Connection *conn = nullptr;
        bool hardError = false;
        // The listener is not registered with the scanner, so the scans merely pace repeated
        // accept() attempts, at most 10 ms apart when nothing else happens.
        scanUntil([&] { return (conn = server->accept(listener, hardError)) != nullptr; });
        EXPECT_FALSE(hardError);
        return conn;
    }

    // a connected pair: the client side with a request written, the server side accepted
    void exchange(Connection *&cltConn, Connection *&srvConn) {
        cltConn = client->open(serverAddr, ports);
        ASSERT_TRUE(cltConn);
        // Writing before the server accepts works because the kernel completes the handshake for
        // connections waiting in the listen backlog.
        EXPECT_EQ(writeText(*cltConn, "GET"), 3);
        srvConn = acceptOne();
        ASSERT_TRUE(srvConn);
        EXPECT_EQ(readText(*srvConn), "GET");
    }

    int fdsBefore = 0;
    int32_t openBefore = 0;
    Time savedStart;
    FakePhase phase;
    ConnEvents events;
    // A port is released when its connection closes, long after open() returned, so this object
    // has to outlive the client manager.
    LoopbackPortMgr ports;
    Socket listener;
    NetAddr serverAddr;
    std::unique_ptr<IdleConnMgr> client;
    std::unique_ptr<AcceptMgr> server;
};

} // namespace

TEST_P(ConnectionTest, ConnectWriteReadAndCloseAfterOneUse) {
    Connection *cltConn = nullptr;
    Connection *srvConn = nullptr;
    exchange(cltConn, srvConn);
    EXPECT_EQ(cltConn->useStart(), cltConn->openTime()) << "the first use includes connecting";
    EXPECT_EQ(writeText(*srvConn, "200 OK"), 6);
    EXPECT_EQ(readText(*cltConn), "200 OK");
    EXPECT_EQ(cltConn->wr().ioCnt(), 1);
    EXPECT_EQ(cltConn->rd().ioCnt(), 1);
    // The numbers are read before putConn(), which closes both connections here, so that the log
    // can still be looked up afterwards.
    const int32_t cltId = cltConn->seqId();
    const int32_t srvId = srvConn->seqId();

    EXPECT_FALSE(cltConn->reusable()) << "without a use-limit distribution";
    // Without a distribution the use limit is 1, and the first use has reached it, so putConn()
    // closes instead of parking.
    client->putConn(cltConn);
    server->putConn(srvConn);
    EXPECT_EQ(client->connLevel(), 0);
    EXPECT_EQ(server->connLevel(), 0);
    // Kind 0 is a close outside parking; the idle tests below expect 1 for a timeout and 2 for a
    // peer that hung up.
    EXPECT_EQ(events.bySeqId[cltId], "open est close:0 ");
    EXPECT_EQ(events.bySeqId[srvId], "open est close:0 ");
    // Only the client takes a port from the manager; the accepted side never asks for one.
    EXPECT_EQ(ports.binds, 1);
    EXPECT_EQ(ports.releases, 1);

    const PhaseStatsRec &cltRec = phase.theRecs[lgcCltSide];
    EXPECT_EQ(cltRec.theSoWrite.stats().count(), 1);
    // The sums are bytes: 6 for "200 OK" on the client side, 3 for "GET" on the server side.
    EXPECT_EQ(cltRec.theSoRead.stats().sum(), 6);
    EXPECT_EQ(phase.theRecs[lgcSrvSide].theSoRead.stats().sum(), 3);
}

// the TCP state of a socket, as the kernel tells it
tcp_info TcpInfo(const Socket &sock) {
    tcp_info info{};
    socklen_t len = sizeof(info);
    EXPECT_EQ(::getsockopt(sock.fd(), IPPROTO_TCP, TCP_INFO, &info, &len), 0);
    return info;
}

TEST_P(ConnectionTest, AClosingWriteLeavesItsLastSegmentForTheFin) {
    const struct {
        bool closing;
        uint32_t segments; // what the client receives for the reply and the end
    } cases[] = {{false, 2}, {true, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.closing);
        Connection *cltConn = nullptr;
        Connection *srvConn = nullptr;
        exchange(cltConn, srvConn);
        // the request's acknowledgement has come, alone or not
        ASSERT_TRUE(scanUntil([&] { return TcpInfo(cltConn->sock()).tcpi_unacked == 0; }));
        const uint32_t before = TcpInfo(cltConn->sock()).tcpi_segs_in;
        srvConn->wrBuf().append("200 OK", 6);
        EXPECT_EQ(srvConn->write(c.closing), 6);
        server->closeNow(srvConn);
        EXPECT_EQ(readText(*cltConn), "200 OK");
        EXPECT_EQ(readText(*cltConn), "<0>") << "the end of the stream";
        EXPECT_EQ(TcpInfo(cltConn->sock()).tcpi_segs_in - before, c.segments);
        client->closeNow(cltConn);
    }
}

TEST_P(ConnectionTest, IdleConnectionIsParkedAndReused) {
    ConstDistr useLmt(5.2);
    client->configure(SockOpt(), &useLmt);
    Connection *cltConn = nullptr;
    Connection *srvConn = nullptr;
    exchange(cltConn, srvConn);
    // The constant draw of 5.2 is truncated to 5, which leaves uses over and lets putConn() park
    // the connection.
    EXPECT_EQ(cltConn->useLmt(), 5);
    const int fd = cltConn->sock().fd();

    client->putConn(cltConn);
    EXPECT_EQ(client->idleCount(), 1);
    EXPECT_TRUE(cltConn->rd().watched());
    EXPECT_EQ(TheFileScanner->entry(fd).priority(), 1);
    EXPECT_FALSE(TheFileScanner->entry(fd).timeout().known()) << "no idle timeout is set";

    // The clock is refreshed so that the second use gets a start time of its own, unlike the
    // first, which starts with the opening.
    Clock::Update(false);
    Connection *const again = client->open(serverAddr, ports);
    EXPECT_EQ(again, cltConn);
    EXPECT_EQ(again->useCnt(), 2);
    EXPECT_EQ(again->useStart(), TheClock.time());
    EXPECT_EQ(client->idleCount(), 0);
    EXPECT_EQ(writeText(*again, "GET2"), 4);
    // The server still holds its first socket, so receiving this text there shows that one TCP
    // connection carried both requests.
    EXPECT_EQ(readText(*srvConn), "GET2");

    const int32_t id = again->seqId();
    // Only 2 of the 5 uses are spent, so putConn() would park the connection again; closeNow()
    // ends it regardless.
    client->closeNow(again);
    server->closeNow(srvConn);
    // There is a single "open est" although the connection was used twice: reuse announces neither
    // event.
    EXPECT_EQ(events.bySeqId[id], "open est close:0 ");
}

TEST_P(ConnectionTest, IdleConnectionsToOneAddressAreReusedOldestFirst) {
    ConstDistr useLmt(3);
    client->configure(SockOpt(), &useLmt);
    Connection *first = nullptr;
    Connection *firstPeer = nullptr;
    Connection *second = nullptr;
    Connection *secondPeer = nullptr;
    exchange(first, firstPeer);
    exchange(second, secondPeer);
    client->putConn(first);
    client->putConn(second);
    EXPECT_EQ(client->idleCount(), 2);
    // Both connections are stored under the same address, so the order of the putConn() calls
    // decides which one comes out first.
    EXPECT_EQ(client->open(serverAddr, ports), first);
    EXPECT_EQ(client->open(serverAddr, ports), second);
    for (Connection *conn : {first, second})
        client->closeNow(conn);
    for (Connection *conn : {firstPeer, secondPeer})
        server->closeNow(conn);
}

TEST_P(ConnectionTest, IdleTimeoutClosesAsIdleLocal) {
    ConstDistr useLmt(3);
    // A zero timeout is still a timeout and expires in a coming scan; it differs from an unset
    // one, which leaves the scanner entry without any.
    for (const Time tout : {Time(0, 0), Time(0, 50000)}) {
        SCOPED_TRACE(tout.tv_usec);
        // Each round gets a fresh manager; the old one can go because its only connection has
        // timed out by then.
        client = std::make_unique<IdleConnMgr>();
        client->configure(SockOpt(), &useLmt);
        client->idlePconnTimeout(tout);
        Connection *cltConn = nullptr;
        Connection *srvConn = nullptr;
        exchange(cltConn, srvConn);
        const int32_t id = cltConn->seqId();
        client->putConn(cltConn);
        ASSERT_TRUE(scanUntil([this] { return client->connLevel() == 0; }));
        EXPECT_EQ(client->idleCount(), 0);
        EXPECT_EQ(events.bySeqId[id], "open est close:1 ");
        server->closeNow(srvConn);
    }
}

TEST_P(ConnectionTest, PeerClosingAnIdleConnectionClosesItAsIdleForeign) {
    ConstDistr useLmt(3);
    client->configure(SockOpt(), &useLmt);
    Connection *cltConn = nullptr;
    Connection *srvConn = nullptr;
    exchange(cltConn, srvConn);
    const int32_t id = cltConn->seqId();
    client->putConn(cltConn);
    server->closeNow(srvConn);
    // The server's close makes the parked descriptor readable, which leads through noteReadReady()
    // to a close of kind 2.
    ASSERT_TRUE(scanUntil([this] { return client->connLevel() == 0; }));
    EXPECT_EQ(events.bySeqId[id], "open est close:2 ");
}

TEST_P(ConnectionTest, AtTheEndOfTheStreamUnreadBytesKeepTheConnectionReusable) {
    ConstDistr useLmt(3);
    client->configure(SockOpt(), &useLmt);
    Connection *cltConn = nullptr;
    Connection *srvConn = nullptr;
    exchange(cltConn, srvConn);
    EXPECT_EQ(writeText(*srvConn, "tail"), 4);
    server->closeNow(srvConn);

    // The four bytes stay in the read buffer on purpose; readText() would have consumed them.
    EXPECT_EQ(ioWhenReady(
                  cltConn->rd(), [cltConn] { return cltConn->read(); }, true),
              4);
    ReadyUser user;
    cltConn->rd().start(&user);
    // At the end of the stream read() returns 0, which ioWhenReady() takes for "nothing moved
    // yet", hence this separate loop.
    ASSERT_TRUE(scanUntil([&] { return user.readReady && cltConn->read() == 0; }));
    cltConn->rd().stop();
    EXPECT_TRUE(cltConn->atEof());
    EXPECT_FALSE(cltConn->bad());
    EXPECT_TRUE(cltConn->reusable()) << "4 bytes are still unread";
    cltConn->rdBuf().consumed(4);
    // With the last bytes gone, the end of the stream alone decides, and putConn() below closes
    // rather than parks.
    EXPECT_FALSE(cltConn->reusable());
    client->putConn(cltConn);
    EXPECT_EQ(client->connLevel(), 0);
}

TEST_P(ConnectionTest, PeerResetIsAReadErrorThatMakesTheConnectionBad) {
    Connection *cltConn = nullptr;
    Connection *srvConn = nullptr;
    exchange(cltConn, srvConn);
    // closing with lingering on for no time resets the connection
    const linger resetOnClose = {1, 0};
    ASSERT_EQ(::setsockopt(srvConn->sock().fd(), SOL_SOCKET, SO_LINGER, &resetOnClose,
                           sizeof(resetOnClose)),
              0);
    server->closeNow(srvConn);

    // Errors are logged to standard output, so it is captured around the failing call only.
    testing::internal::CaptureStdout();
    const int r = ioWhenReady(
        cltConn->rd(), [cltConn] { return cltConn->read(); }, true);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_LT(r, 0);
    EXPECT_TRUE(cltConn->bad());
    EXPECT_FALSE(cltConn->reusable());
    // 104 is ECONNRESET on Linux, the same error that the statistics are asked for below.
    EXPECT_NE(out.find("error: 1/1 (s104) "), std::string::npos) << out;
    // The failing read is itself the one read reported: nothing was read on this connection before
    // it.
    EXPECT_NE(out.find("| error reading from " + std::string("127.0.0.1:") +
                       std::to_string(serverAddr.port()) + " after 1 reads, 1 writes, 1 xacts\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(phase.theRecs[lgcCltSide].theErrors.count(Error(ECONNRESET)), 1);
    const int32_t id = cltConn->seqId();
    client->putConn(cltConn);
    EXPECT_EQ(events.bySeqId[id], "open est close:0 ");
}

TEST_P(ConnectionTest, RefusedConnectFailsAtOnceOrAtTheFirstWrite) {
    const int port = serverAddr.port();
    // With the listener gone nobody accepts on that port, so a connect to it is refused.
    listener.close();
    testing::internal::CaptureStdout();
    Connection *const conn = client->open(NetAddr("127.0.0.1", port), ports);
    int r = 0;
    // The refusal may come from connect() itself, giving null, or stay pending until the first
    // write. Either way the log must show 111, ECONNREFUSED on Linux.
    if (conn) {
        r = writeText(*conn, "GET");
        EXPECT_LT(r, 0);
        EXPECT_EQ(conn->wr().ioCnt(), 0) << "a pending error counts no call";
        EXPECT_TRUE(conn->bad());
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("error: 1/1 (s111) "), std::string::npos) << out;
    if (conn) {
        EXPECT_NE(out.find("| error writing to 127.0.0.1:" + std::to_string(port) +
                           " after 0 reads, 0 writes, 1 xacts\n"),
                  std::string::npos)
            << out;
        client->putConn(conn);
    }
    ASSERT_EQ(events.bySeqId.size(), 1u);
    // Both outcomes must announce an opening and a closing with no "est" between them.
    EXPECT_EQ(events.bySeqId.begin()->second, "open close:0 ") << "never established";
    EXPECT_EQ(client->connLevel(), 0);
    EXPECT_EQ(ports.releases, ports.binds);
}

// by Socket::TheLimit: the process keeps descriptors under its own limit for the sanitizers
TEST_P(ConnectionTest, DescriptorLimitRefusesNewSocketsAndAccepts) {
    Socket peer;
    ASSERT_TRUE(peer.create());
    // This plain socket connects while the limit still allows it, so a connection is already
    // waiting when accept() is tried.
    ASSERT_TRUE(peer.connect(serverAddr));
    // Setting the limit to the present count leaves no room for even one more socket.
    Socket::TheLimit = Socket::TheOpenCount;

    testing::internal::CaptureStdout();
    EXPECT_FALSE(client->open(serverAddr, ports));
    // Starting from true makes the later check show that accept() clears the flag.
    bool hardError = true;
    EXPECT_FALSE(server->accept(listener, hardError));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(hardError) << "a busy host is no failure of the listener";
    // 24 is EMFILE on Linux, the error counted once for each side below.
    EXPECT_NE(out.find("error: 1/1 (s24) "), std::string::npos) << out;
    EXPECT_EQ(phase.theRecs[lgcCltSide].theErrors.count(Error(EMFILE)), 1);
    EXPECT_EQ(phase.theRecs[lgcSrvSide].theErrors.count(Error(EMFILE)), 1);
    EXPECT_TRUE(events.bySeqId.empty());
    // The client was refused before it asked for a port, so there is none to give back.
    EXPECT_EQ(ports.binds, 0);

    Socket::TheLimit = 1024;
    Connection *const conn = acceptOne();
    ASSERT_TRUE(conn) << "the connection waited in the backlog";
    server->closeNow(conn);
    peer.close();
}

TEST_P(ConnectionTest, AcceptOnASocketThatDoesNotListenIsAHardError) {
    Socket plain;
    ASSERT_TRUE(plain.create());
    bool hardError = false;
    testing::internal::CaptureStdout();
    // Accepting on a socket that never called listen() fails with EINVAL, 22 on Linux, and no
    // retry can cure that.
    EXPECT_FALSE(server->accept(plain, hardError));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(hardError);
    EXPECT_NE(out.find("error: 1/1 (s22) "), std::string::npos) << out;
    plain.close();
}

TEST_P(ConnectionTest, FailedPortBindLeavesNoSocket) {
    class NoPorts : public PortMgr {
    public:
        NoPorts() : PortMgr(NetAddr()) {}

    protected:
        int allocPort(Socket &) override { return -1; }
        void freePort(int, bool) override { ADD_FAILURE() << "nothing was bound"; }
    } noPorts;
    // open() has to return null without announcing anything, and TearDown() checks that no
    // descriptor stays open.
    EXPECT_FALSE(client->open(serverAddr, noPorts));
    EXPECT_TRUE(events.bySeqId.empty());
}

TEST_P(ConnectionTest, ZeroIoLimitMovesNothingOnceThenLimitsOneCall) {
    Connection *cltConn = nullptr;
    Connection *srvConn = nullptr;
    exchange(cltConn, srvConn);
    srvConn->wrBuf().append("abcdef", 6);
    // A zero limit stays in force over repeated calls and causes no system call, so the I/O count
    // remains 0.
    srvConn->ioLmt(0);
    EXPECT_EQ(srvConn->write(), 0);
    EXPECT_EQ(srvConn->write(), 0) << "a zero limit is not used up";
    EXPECT_EQ(srvConn->wr().ioCnt(), 0);
    // A positive limit covers one call: 2 of the 6 bytes go out, then the next write() sends the
    // remaining 4.
    srvConn->ioLmt(2);
    EXPECT_EQ(srvConn->write(), 2);
    EXPECT_EQ(srvConn->write(), 4);
    EXPECT_EQ(readText(*cltConn), "abcdef");
    client->closeNow(cltConn);
    server->closeNow(srvConn);
}

INSTANTIATE_TEST_SUITE_P(BothScanners, ConnectionTest, ::testing::Values(Kind::Select, Kind::Poll),
                         [](const ::testing::TestParamInfo<Kind> &info) {
                             return std::string(info.param == Kind::Select ? "select" : "poll");
                         });

TEST(ConnectionUseTest, UseLimitIsTheTruncatedDrawAndAtLeastOne) {
    struct Case {
        double draw;
        int32_t limit;
    };
    // The draw is cut toward zero and then kept in range: 5.2 gives 5, 0.9 would give 0 and is
    // raised to 1, as is -3, and 1e12 exceeds 32 bits and becomes INT32_MAX.
    const Case cases[] = {{0.9, 1}, {1.7, 1}, {5.2, 5}, {-3, 1}, {1e12, INT32_MAX}};
    // Makes drawUseLimit() callable from the test, so limits can be checked without opening a
    // connection.
    class DrawingMgr : public ConnMgr {
    public:
        using ConnMgr::drawUseLimit;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.draw);
        ConstDistr distr(c.draw);
        DrawingMgr mgr;
        mgr.configure(SockOpt(), &distr);
        Connection conn;
        mgr.drawUseLimit(&conn);
        EXPECT_EQ(conn.useLmt(), c.limit);
    }
    DrawingMgr plain;
    Connection conn;
    plain.drawUseLimit(&conn);
    EXPECT_EQ(conn.useLmt(), 1) << "without a distribution";
}

TEST(ConnectionUseTest, Reusability) {
    struct Case {
        const char *name;
        std::function<void(Connection &)> setup;
        bool reusable;
    };
    // One use against a limit of 2 leaves room for another, against a limit of 1 it does not. The
    // last two cases bar reuse before any use has begun.
    const Case cases[] = {
        {"fresh, no limit", [](Connection &) {}, true},
        {"uses below the limit", [](Connection &c) { c.useLmt(2), c.startUse(); }, true},
        {"limit reached", [](Connection &c) { c.useLmt(1), c.startUse(); }, false},
        {"last use", [](Connection &c) { c.lastUse(true); }, false},
        {"bad", [](Connection &c) { c.bad(true); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Connection conn;
        c.setup(conn);
        EXPECT_EQ(conn.reusable(), c.reusable);
    }
}

TEST(ConnectionUseTest, SequenceNumbersOfPooledConnectionsIncrease) {
    Connection *const a = TheConnPool.get();
    const int32_t first = a->seqId();
    // Returning the first object lets the pool hand it out again, and even then the number must be
    // a new, larger one.
    TheConnPool.put(a);
    Connection *const b = TheConnPool.get();
    Connection *const c = TheConnPool.get();
    EXPECT_GT(b->seqId(), first);
    EXPECT_GT(c->seqId(), b->seqId());
    TheConnPool.put(b);
    TheConnPool.put(c);
}

TEST(ConnectionUseDeathTest, MisusedIndexSlots) {
    Connection conn;
    // The connection was never opened, so it has no descriptor that could serve as an index.
    EXPECT_DEATH(TheConnIdx.add(&conn), "assertion failed: 'fd >= 0 && fd < count\\(\\)'");
    EXPECT_DEATH(TheConnIdx.at(-1), "assertion failed: 'fd >= 0 && fd < count\\(\\)'");
    conn.lastUse(true);
    // Marking the last use makes the connection non-reusable, and startUse() refuses to begin a
    // use on such a connection.
    EXPECT_DEATH(conn.startUse(), "assertion failed: 'reusable\\(\\)'");
}
