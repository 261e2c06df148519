/*
 * Checks how the probe server tells a request for statistics from test traffic and what it does
 * with either. A real ProbeSrv listens on a free local address while the tests act as clients
 * through plain sockets. The first bytes a client sends decide: a non-zero byte gets the
 * statistics image back, zero bytes start a stream of zeros. The server's view of a connection is
 * read from the global TheProbeStatMgr, which shares the process with the tests.
 */
#include "probe/ProbeXact.h"

#include "ProbeLoop.h"
#include "ProbeTestUtil.h"
#include "probe/ProbeSrv.h"
#include "runtime/BcastChannel.h"

#include <gtest/gtest.h>

#include <string>

TEST(ProbeXactTest, AnyNonZeroByteOfTheFirstFourIsAStatsRequest) {
    const struct {
        const char *name;
        char bytes[4];
        bool request;
    } cases[] = {
        {"test traffic", {0, 0, 0, 0}, false},
        {"the request", {'\xFF', '\xFF', '\xFF', '\xFF'}, true},
        {"one byte read", {'\xFF', 0, 0, 0}, true},
        {"last byte", {0, 0, 0, 1}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.request, ProbeXact::StatsRequest(c.bytes)) << c.name;
}

// The order matters at both ends. Capturing starts before the server does and ends after it is
// destroyed, which keeps its messages out of the test output. The server also has to go before the
// base class takes down what it runs on.
class ProbeSrvXactTest : public ProbeLoopTest {
protected:
    void SetUp() override {
        ProbeLoopTest::SetUp();
        theAddr = freeAddr();
        theSrv = std::make_unique<ProbeSrv>(theAddr);
        testing::internal::CaptureStderr();
        theSrv->start();
    }

    void TearDown() override {
        theSrv.reset();
        testing::internal::GetCapturedStderr();
        ProbeLoopTest::TearDown();
    }

    // the link of a client socket to this server
    const ProbeLinkStat *linkOf(const Socket &clt) {
        return TheProbeStatMgr.find(NetAddr("127.0.0.1", clt.lport()), theAddr);
    }

    NetAddr theAddr;
    std::unique_ptr<ProbeSrv> theSrv;
};

// A first read may bring fewer than four bytes, and the kind must be decided from what has
// arrived: one 0xFF byte is a request, three zero bytes are traffic.
TEST_F(ProbeSrvXactTest, FirstReadTellsARequestFromTraffic) {
    const struct {
        const char *name;
        std::string sent;
        bool request;
    } cases[] = {
        {"four zero bytes", std::string(4, '\0'), false},
        {"the request", std::string(4, '\xFF'), true},
        {"a one-byte request", std::string(1, '\xFF'), true},
        {"three zero bytes", std::string(3, '\0'), false},
    };
    for (const auto &c : cases) {
        Socket clt = connectTo(theAddr);
        ASSERT_EQ(static_cast<int>(c.sent.size()), clt.write(c.sent.data(), c.sent.size()))
            << c.name;
        ASSERT_TRUE(readable(clt, 5000)) << c.name;
        if (c.request) {
            const std::string image = readAll(clt);
            // The program log header is 24 bytes long: 8 of text and four words.
            EXPECT_EQ(progHeader(), image.substr(0, 24)) << c.name;
            ProbeStatMgr loaded;
            ASSERT_TRUE(loaded.loadImage(image, "srv")) << c.name;
            // the requester's own connection is counted before the image is made
            const ProbeLinkStat *stats = loaded.find(numAddr("127.0.0.1", clt.lport()),
                                                     numAddr("127.0.0.1", theAddr.port()));
            ASSERT_TRUE(stats) << c.name;
            EXPECT_EQ(1, stats->connCount) << c.name;
        } else {
            char buf[100];
            const int n = clt.read(buf, sizeof(buf));
            ASSERT_GT(n, 0) << c.name;
            // Traffic consists of zero bytes only, however many this one read returned.
            EXPECT_EQ(std::string(static_cast<size_t>(n), '\0'), std::string(buf, n)) << c.name;
            ASSERT_TRUE(linkOf(clt)) << c.name;
            EXPECT_EQ(static_cast<int>(c.sent.size()), linkOf(clt)->readSizes.stats().sum())
                << c.name;
        }
        clt.close();
        // The next case must not start before the transaction of this one is gone.
        EXPECT_TRUE(runUntil([&] { return theSrv->xactCount() == 0; }, 5000)) << c.name;
    }
}

TEST_F(ProbeSrvXactTest, ServerEndWritesOnlyAfterItsFirstRead) {
    Socket clt = connectTo(theAddr);
    // The server stays silent for as long as the client does, yet the connection has been counted
    // by the end of this wait.
    EXPECT_FALSE(readable(clt, 200));
    ASSERT_TRUE(linkOf(clt));
    EXPECT_EQ(1, linkOf(clt)->connCount);
    EXPECT_EQ(0, linkOf(clt)->writeSizes.stats().count());
    ASSERT_EQ(4, clt.write("\0\0\0\0", 4));
    EXPECT_TRUE(readable(clt, 5000));
    EXPECT_GT(linkOf(clt)->writeSizes.stats().count(), 0);
    clt.close();
}

// The end of the phases stops running transactions at once, without another turn of the loop. The
// listener stays open: a late client with traffic is closed without a byte, and one asking for
// statistics is still answered.
TEST_F(ProbeSrvXactTest, AfterThePhasesEndTheListenerServesOnlyRequests) {
    Socket streaming = connectTo(theAddr);
    ASSERT_EQ(4, streaming.write("\0\0\0\0", 4));
    ASSERT_TRUE(runUntil([&] { return theSrv->xactCount() == 1; }, 5000));

    Broadcast(ThePhasesEndChannel, BcastRcver::ieNone);
    EXPECT_TRUE(theSrv->done());
    EXPECT_EQ(0, theSrv->xactCount());
    // what was sent before the end, then the end
    EXPECT_EQ(std::string::npos, readAll(streaming).find_first_not_of('\0'));

    Socket late = connectTo(theAddr);
    ASSERT_EQ(4, late.write("\0\0\0\0", 4));
    EXPECT_EQ("", readAll(late));

    Socket asking = connectTo(theAddr);
    ASSERT_EQ(4, asking.write("\xFF\xFF\xFF\xFF", 4));
    EXPECT_EQ(progHeader(), readAll(asking).substr(0, 24));
    EXPECT_TRUE(runUntil([&] { return theSrv->xactCount() == 0; }, 5000));
}

TEST_F(ProbeSrvXactTest, AtTheDescriptorLimitTheListenerWaitsForAFreeDescriptor) {
    Socket first = connectTo(theAddr);
    // With the limit set to the number of sockets already open, the server cannot accept the
    // waiting connection and has to pause instead of failing.
    Socket::TheLimit = Socket::TheOpenCount;
    ASSERT_TRUE(runUntil([&] { return theSrv->paused(); }, 5000));
    EXPECT_EQ(0, theSrv->xactCount());
    // still queued, and the loop does not spin on it
    theSrv->resumeAccepting();
    EXPECT_TRUE(theSrv->paused());

    // Raising the limit alone does not wake the listener; resumeAccepting() does, and the
    // connection that waited in the queue is then accepted.
    Socket::TheLimit = -1;
    theSrv->resumeAccepting();
    EXPECT_FALSE(theSrv->paused());
    EXPECT_TRUE(runUntil([&] { return theSrv->xactCount() == 1; }, 5000));
    first.close();
}
