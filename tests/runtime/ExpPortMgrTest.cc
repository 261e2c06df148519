// Explicit port ranges on loopback: the scan, allocation order, exhaustion and recycling.
#include "runtime/ExpPortMgr.h"

#include "runtime/Comment.h"
#include "xstd/Socket.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// a bound socket that keeps a port from being used
std::unique_ptr<Socket> Hold(const int port) {
    // The port stays taken for as long as the caller keeps the result; null means that the port
    // could not be bound.
    auto sock = std::make_unique<Socket>();
    if (!sock->create() || !sock->bind(NetAddr("127.0.0.1", port)))
        return nullptr;
    return sock;
}

// the first of count consecutive ports that no socket holds, below the ephemeral range;
// each process starts elsewhere, so that tests running side by side pick other ports
int FreeRange(const int count) {
    constexpr int low = 21000;
    constexpr int span = 10000;
    // Neighbouring process ids begin 16 ports apart. Process 1000 gives 1000 % 625 * 16 = 6000 and
    // so starts at port 27000. The modulo in the loop keeps the last port of a range at 30998 or
    // less.
    const int start = static_cast<int>(::getpid() % (span / 16)) * 16;
    for (int offset = 0; offset < span; offset += count) {
        const int first = low + (start + offset) % (span - count);
        bool free = true;
        // Each probe socket is closed again at once, so the range is only seen to be free, not
        // reserved.
        for (int port = first; free && port < first + count; ++port)
            free = Hold(port) != nullptr;
        if (free)
            return first;
    }
    return -1;
}

class ExpPortMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        TheVerbLevel = 6;
        // The record of bound ports is global, so a test that checks its level must start from
        // zero.
        TheBoundPorts->reset();
    }
    void TearDown() override { TheVerbLevel = 0; }

    // a new manager over the history, with what it printed
    std::unique_ptr<ExpPortMgr> make(const int low, const int high) {
        testing::internal::CaptureStdout();
        auto mgr = std::make_unique<ExpPortMgr>(NetAddr("127.0.0.1", 80), low, high, history);
        scanOut = testing::internal::GetCapturedStdout();
        return mgr;
    }

    // binds a new socket; the port or -1, with what the manager printed
    int bind(ExpPortMgr &mgr) {
        // The socket stays in the vector after the call, since destroying it would give up the
        // port; tests close it by its position there.
        sockets.emplace_back(std::make_unique<Socket>());
        EXPECT_TRUE(sockets.back()->create());
        testing::internal::CaptureStdout();
        const int port = mgr.bind(*sockets.back());
        bindOut = testing::internal::GetCapturedStdout();
        return port;
    }

    // Shared by the managers a test makes, which are locals of the test body and so go before it.
    PortHistory history;
    std::vector<std::unique_ptr<Socket>> sockets;
    std::string scanOut;
    std::string bindOut;
};

TEST_F(ExpPortMgrTest, RangeOfOnePortRunsOutAndRecycles) {
    const int p = FreeRange(1);
    ASSERT_GT(p, 0);
    auto mgr = make(p, p);
    const std::string range = std::to_string(p) + ":" + std::to_string(p);
    EXPECT_NE(scanOut.find("port mgr is scanning ports " + range + " to find used ones\n"),
              std::string::npos)
        << scanOut;
    EXPECT_NE(scanOut.find("port mgr scanned 1 ports and found 0 used ones\n"), std::string::npos)
        << scanOut;

    EXPECT_EQ(bind(*mgr), p);
    EXPECT_EQ(bind(*mgr), -1);
    EXPECT_EQ(Error::Last().no(), EADDRNOTAVAIL);
    const std::string ps = std::to_string(p);
    // The expected text holds the source position of the message in ExpPortMgr.cc, so moving code
    // there changes it.
    EXPECT_NE(bindOut.find("ExpPortMgr.cc:128: no ports left at 127.0.0.1; bound: 1 valid: 0 "
                           "void:  0 range: [" +
                           ps + "," + ps + "]\n"),
              std::string::npos)
        << bindOut;

    // close() comes first: release() makes the port valid again for the manager, but the system
    // refuses it while the old socket holds it.
    sockets.front()->close();
    mgr->release(p, true);
    EXPECT_EQ(bind(*mgr), p) << "a released port is valid again";
    EXPECT_EQ(TheBoundPorts->level(), 1);
}

TEST_F(ExpPortMgrTest, TheBoundPortIsTheConnectionsPort) {
    const int p = FreeRange(1);
    ASSERT_GT(p, 0);
    Socket listener;
    ASSERT_TRUE(listener.create() && listener.bind(NetAddr("127.0.0.1", 0)) && listener.listen());
    auto mgr = make(p, p);
    ASSERT_EQ(bind(*mgr), p);
    Socket &sock = *sockets.back();
    EXPECT_EQ(sock.lport(), p) << "bound before connecting";
    ASSERT_TRUE(sock.connect(NetAddr("127.0.0.1", listener.lport())));
    EXPECT_EQ(sock.lport(), p);
}

TEST_F(ExpPortMgrTest, PortsInUseAtTheScanAreVoidAndTriedLast) {
    const int p = FreeRange(3);
    ASSERT_GT(p, 0);
    std::unique_ptr<Socket> holder = Hold(p + 1);
    ASSERT_TRUE(holder);
    auto mgr = make(p, p + 2);
    EXPECT_NE(scanOut.find("port mgr scanned 3 ports and found 1 used ones\n"), std::string::npos)
        << scanOut;
    EXPECT_EQ(history.theValidPorts.count(), 2);
    EXPECT_EQ(history.theVoidPorts.count(), 1);

    // The order in which valid ports are handed out is left open, so a set is compared.
    const std::set<int> valid = {bind(*mgr), bind(*mgr)};
    EXPECT_EQ(valid, (std::set<int>{p, p + 2}));
    // With the valid ports gone the manager tries the void one, fails and keeps it as void, which
    // is why the message still counts one.
    EXPECT_EQ(bind(*mgr), -1) << "the void port is still held";
    EXPECT_NE(bindOut.find("failed to bind to 127.0.0.1:" + std::to_string(p + 1) + "\n"),
              std::string::npos)
        << bindOut;
    EXPECT_NE(bindOut.find("no ports left at 127.0.0.1; bound: 2 valid: 0 void:  1 range: "),
              std::string::npos)
        << bindOut;

    holder.reset();
    EXPECT_EQ(bind(*mgr), p + 1) << "a void port is tried again once the valid ones ran out";
}

TEST_F(ExpPortMgrTest, FailedPortWaitsForTheValidOnesThenReturnsToThem) {
    const int p = FreeRange(2);
    ASSERT_GT(p, 0);
    // The scan runs before the port is held, so p begins as valid and only a failed bind makes it
    // void.
    auto mgr = make(p, p + 1);
    std::unique_ptr<Socket> holder = Hold(p);
    ASSERT_TRUE(holder);

    EXPECT_EQ(bind(*mgr), p + 1);
    EXPECT_EQ(bind(*mgr), -1) << "the held port failed";
    EXPECT_EQ(history.theVoidPorts.count(), 1);
    sockets[0]->close();
    mgr->release(p + 1, true);

    EXPECT_EQ(bind(*mgr), p + 1) << "the valid port comes before the void one";
    holder.reset();
    EXPECT_EQ(bind(*mgr), p) << "the void port, now free";
    // p went from valid to void to bound. Released, it joins the valid ring, which is empty
    // because p + 1 is bound again.
    sockets.back()->close();
    mgr->release(p, true);
    EXPECT_EQ(history.theValidPorts.count(), 1);
    EXPECT_EQ(history.theVoidPorts.count(), 0);
    EXPECT_EQ(history.theValidPorts.dequeue(), p);
}

TEST_F(ExpPortMgrTest, LaterManagersShareTheFirstScan) {
    const int p = FreeRange(2);
    ASSERT_GT(p, 0);
    auto first = make(p, p + 1);
    // The history already has a range, so the second manager's own range is ignored and it hands
    // out ports of the first.
    auto second = make(p + 5, p + 9);
    EXPECT_EQ(scanOut, "") << "no second scan";
    EXPECT_EQ(history.thePortMin, p);
    EXPECT_EQ(history.thePortMax, p + 1);
    const std::set<int> ports = {bind(*first), bind(*second)};
    EXPECT_EQ(ports, (std::set<int>{p, p + 1}));
    EXPECT_EQ(bind(*second), -1);
}

TEST_F(ExpPortMgrTest, ManagerMadeWhileEveryPortIsBoundDoesNotRescan) {
    const int p = FreeRange(1);
    ASSERT_GT(p, 0);
    auto first = make(p, p);
    EXPECT_EQ(bind(*first), p);
    // The only port is bound, so empty rings cannot stand for a range not yet scanned. A rescan
    // would find p in use and make it void, which the counts after the release would show.
    auto second = make(p, p);
    EXPECT_EQ(scanOut, "") << "both rings are empty, yet the range was scanned";
    sockets.front()->close();
    first->release(p, true);
    EXPECT_EQ(history.theValidPorts.count(), 1);
    EXPECT_EQ(history.theVoidPorts.count(), 0);
    EXPECT_EQ(bind(*second), p);
}

} // namespace
