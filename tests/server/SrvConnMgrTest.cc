// The server's connection manager: how many connections a burst accepts, and what the
// first bytes (or their absence) on a new or idle connection lead to.
#include "server/SrvConnMgr.h"

#include "runtime/BcastChannel.h"
#include "runtime/BcastRcver.h"
#include "runtime/ErrorCatalogue.h"
#include "server/SrvConnOwner.h"
#include "support/runtime/ErrorLog.h"
#include "xstd/Clock.h"
#include "xstd/ConstDistr.h"
#include "xstd/FileScanner.h"
#include "xstd/SelectScanner.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <vector>

namespace {

// Notes the connections handed to it and does nothing with them, so a test that gets one has to
// close it itself.
class FakeOwner : public SrvConnOwner {
public:
    void noteConnReady(Connection *conn) override { ready.push_back(conn); }

    std::vector<Connection *> ready;
};

// the connection the last accept opened, and how the last one closed
class OpenedConns : public BcastRcver {
public:
    // The channels have to be in the list before startListen(), which subscribes to what it finds
    // there.
    OpenedConns() {
        theChannels.append(TheConnOpenChannel);
        theChannels.append(TheConnCloseChannel);
        startListen();
    }
    ~OpenedConns() override { stopListen(); }
    void noteConnEvent(BcastChannel *ch, const Connection *c) override {
        Connection *conn = const_cast<Connection *>(c);
        if (ch == TheConnOpenChannel) {
            last = conn;
            open.insert(conn);
        } else {
            // The kind is copied during the event, because a test cannot ask the connection for it
            // once it is closed.
            closeKind = c->closeKind();
            open.erase(conn);
        }
    }

    // Stays set after that connection closes, so it is good to use just after an accept.
    Connection *last = nullptr;
    std::set<Connection *> open;
    int32_t closeKind = -1;
};

class SrvConnMgrTest : public testing::Test {
protected:
    void SetUp() override {
        Clock::Update();
        FileScanner::Install(std::make_unique<SelectScanner>());
        TheFileScanner->configure(1024);
        ASSERT_TRUE(theListener.create());
        ASSERT_TRUE(theListener.reuseAddr(true));
        ASSERT_TRUE(theListener.bind(NetAddr("127.0.0.1", 0)));
        ASSERT_TRUE(theListener.listen());
        // acceptLoop() takes connections until none is waiting; on a blocking listener the accept
        // that finds the queue empty would hang the test.
        ASSERT_TRUE(theListener.blocking(false));
        thePort = theListener.lport();
        theMgr.configure(SockOpt(), &theUseLmt);
    }

    void TearDown() override {
        // Works on a copy: closeNow() raises a close event, and noteConnEvent() then erases the
        // connection from theOpened.open, which would invalidate an iterator over that set.
        const std::set<Connection *> left = theOpened.open;
        for (Connection *conn : left)
            theMgr.closeNow(conn);
        for (int fd : theClients)
            ::close(fd);
    }

    // a connection that waits in the listener's queue
    int connectClient() {
        // This connect blocks, yet needs no accept to finish: the system completes the handshake
        // for a listening socket by itself.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa = {};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sa.sin_port = htons(static_cast<uint16_t>(thePort));
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof(sa)), 0);
        theClients.push_back(fd);
        return fd;
    }

    void scan() {
        const Time wait(0, 5000);
        TheFileScanner->scan(0, &wait);
        Clock::Update();
    }

    // the one accepted connection of a client
    Connection *acceptOne() {
        bool outOfFds = false;
        const int before = theMgr.connLevel();
        // The limit of 1 stays set on the manager afterwards; a test that needs another one sets
        // it again.
        theMgr.acceptLmt(1);
        EXPECT_TRUE(theMgr.acceptLoop(theListener, outOfFds));
        EXPECT_EQ(theMgr.connLevel(), before + 1);
        return theMgr.connLevel() > before ? lastConn() : nullptr;
    }

    Connection *lastConn() { return theOpened.last; }

    // Declaration order matters here: the use limit, the receiver and the owner come before
    // theMgr, which holds pointers to the limit and the owner, and so they are destroyed after it.
    ConstDistr theUseLmt{5};
    OpenedConns theOpened;
    FakeOwner theOwner;
    SrvConnMgr theMgr{&theOwner};
    Socket theListener;
    int thePort = -1;
    std::vector<int> theClients;
};

TEST_F(SrvConnMgrTest, AcceptCounts) {
    struct Row {
        int32_t lmt;
        int pending;
        int perCall;
    } rows[] = {
        {1, 3, 1},
        {10, 15, 10},
        // no count limit: every pending one, within the burst time
        {-1, 5, 5},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.lmt);
        theMgr.acceptLmt(row.lmt);
        // Connections of earlier rows stay open, so the level grows from 3 to 18 to 23 over the
        // table, and the checks look at the difference within a row.
        const int before = theMgr.connLevel();
        for (int i = 0; i < row.pending; ++i)
            connectClient();
        // Starts out true so that the check below proves that acceptLoop() clears it.
        bool outOfFds = true;
        ASSERT_TRUE(theMgr.acceptLoop(theListener, outOfFds));
        EXPECT_FALSE(outOfFds);
        EXPECT_EQ(theMgr.connLevel() - before, row.perCall);
        // the rest on later calls, then nothing is pending
        while (theMgr.acceptLoop(theListener, outOfFds) &&
               theMgr.connLevel() - before < row.pending) {
        }
        EXPECT_EQ(theMgr.connLevel() - before, row.pending);
        // With an empty queue the call still succeeds and adds no connection.
        EXPECT_TRUE(theMgr.acceptLoop(theListener, outOfFds));
        EXPECT_EQ(theMgr.connLevel() - before, row.pending);
    }
}

TEST_F(SrvConnMgrTest, AcceptAtTheDescriptorLimitPauses) {
    connectClient();
    const int32_t savedLimit = Socket::TheLimit;
    // With the limit equal to the number of open sockets, the next accept has no descriptor left
    // to use.
    Socket::TheLimit = Socket::TheOpenCount;
    testing::internal::CaptureStdout();
    bool outOfFds = false;
    const bool goOn = theMgr.acceptLoop(theListener, outOfFds);
    testing::internal::GetCapturedStdout();
    // Put back before the checks, so that a failing one cannot leave the lowered limit to later
    // tests.
    Socket::TheLimit = savedLimit;
    EXPECT_TRUE(goOn);
    EXPECT_TRUE(outOfFds);
    EXPECT_EQ(theMgr.connLevel(), 0);
}

TEST_F(SrvConnMgrTest, FirstBytes) {
    struct Row {
        const char *name;
        bool used;   // carried a transaction before
        bool sends;  // the client sends a byte
        Error error; // reported
        bool ready;  // handed to the owner
        int32_t closeKind;
    } rows[] = {
        {"fresh, bytes", false, true, Error(), true, -1},
        {"fresh, closed", false, false, errNoHdrClose, false, Connection::ckBusy},
        {"idle, bytes", true, true, Error(), true, -1},
        // the client closed an idle persistent connection
        {"idle, closed", true, false, Error(), false, Connection::ckIdleForeign},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ErrorLog errors;
        theOwner.ready.clear();
        theOpened.closeKind = -1;
        const int fd = connectClient();
        Connection *conn = acceptOne();
        ASSERT_TRUE(conn);
        // Stops the first read, counts a use and gives the connection back, which makes it an idle
        // persistent one for the manager.
        if (row.used) {
            // as after a transaction
            conn->rd().stop();
            conn->startUse();
            theMgr.putConn(conn);
        }
        if (row.sends)
            ASSERT_EQ(::send(fd, "G", 1, 0), 1);
        else
            ::shutdown(fd, SHUT_WR);
        // Waits for a hand-over or an error, at most 20 scans of 5 ms. The row of the closed idle
        // connection gives neither, so it runs through all 20.
        for (int i = 0; i < 20 && theOwner.ready.empty() && errors.errors.empty(); ++i)
            scan();
        if (!row.ready) {
            // the closed connection is gone without an error of its own
            for (int i = 0; i < 5; ++i)
                scan();
        }
        ASSERT_EQ(theOwner.ready.size(), row.ready ? 1u : 0u);
        if (row.error) {
            ASSERT_EQ(errors.errors.size(), 1u);
            EXPECT_EQ(errors.errors[0], row.error);
        } else {
            EXPECT_TRUE(errors.errors.empty());
        }
        // Compared before closeNow() below, whose own close event would overwrite the -1 that the
        // ready rows expect.
        EXPECT_EQ(theOpened.closeKind, row.closeKind);
        if (row.ready) {
            EXPECT_EQ(conn->rdBuf().contSize(), 1);
            // The startUse() in the used rows accounts for the difference between 1 and 2.
            EXPECT_EQ(conn->useCnt(), row.used ? 2 : 1);
            theMgr.closeNow(conn);
        }
        EXPECT_EQ(theMgr.connLevel(), 0);
    }
}

TEST_F(SrvConnMgrTest, PipelinedBytesAreHandedOnAtOnce) {
    connectClient();
    Connection *conn = acceptOne();
    ASSERT_TRUE(conn);
    conn->rd().stop();
    conn->startUse();
    // These bytes are already in the buffer, so the descriptor would not become readable for them.
    // putConn() itself has to call the owner, which is why the test has no scan().
    conn->rdBuf().append("GET /", 5);
    theMgr.putConn(conn);
    ASSERT_EQ(theOwner.ready.size(), 1u);
    EXPECT_EQ(theOwner.ready[0], conn);
    EXPECT_EQ(conn->useCnt(), 2);
    // The manager must not go on reading while the owner has the connection.
    EXPECT_FALSE(conn->rd().watched());
    theMgr.closeNow(conn);
}

} // namespace
