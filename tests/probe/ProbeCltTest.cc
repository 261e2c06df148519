/*
 * Runs a probe client over loopback against a probe server, a bare listener or a port where nobody
 * listens, and judges it by the statistics kept for that pair of addresses. SetUp picks the port
 * but starts nothing, so each test decides what answers there and when. A test starts the agents,
 * turns the loop with runUntil() until a counter moves, then checks the counters, the client's
 * transaction and, in one case, the number of open sockets.
 */
#include "probe/ProbeClt.h"

#include "ProbeLoop.h"
#include "probe/ProbeSrv.h"
#include "probe/ProbeXact.h"
#include "runtime/BcastChannel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const NetAddr CltHost("127.0.0.1", -1);

class ProbeCltTest : public ProbeLoopTest {
protected:
    void SetUp() override {
        ProbeLoopTest::SetUp();
        // googletest allows one stderr capture at a time, so TearDown has to end this one before
        // the next test starts its own.
        testing::internal::CaptureStderr();
        theSrvAddr = freeAddr();
    }

    void TearDown() override {
        // The agents go before the base TearDown, which removes the scanner they run on.
        theClt.reset();
        theSrv.reset();
        testing::internal::GetCapturedStderr();
        ProbeLoopTest::TearDown();
    }

    void startClt(const int contactMsec) {
        theClt = std::make_unique<ProbeClt>(CltHost, theSrvAddr, Time::Msec(contactMsec));
        theClt->start();
    }

    void startSrv() {
        theSrv = std::make_unique<ProbeSrv>(theSrvAddr);
        theSrv->start();
    }

    const ProbeLinkStat &stats() { return TheProbeStatMgr.linkStats(CltHost, theSrvAddr); }

    NetAddr theSrvAddr;
    std::unique_ptr<ProbeSrv> theSrv;
    std::unique_ptr<ProbeClt> theClt;
};

} // namespace

TEST_F(ProbeCltTest, ARefusedConnectCountsOneErrorPerContactTimeout) {
    const Time start = Time::Now();
    startClt(100);
    // attempts at about 100, 200 and 300 ms, later on a slow host, never more often
    ASSERT_TRUE(runUntil([&] { return stats().errCount >= 3; }, 5000));
    const int64_t elapsedMsec = (Time::Now() - start).msec();
    // The bound follows the time really spent: 350 ms allows 350 / 100 + 1 = 4 errors, a slow 900
    // ms allows 10.
    EXPECT_LE(stats().errCount, elapsedMsec / 100 + 1) << elapsedMsec << " ms";
    EXPECT_EQ(0, stats().connCount);
    EXPECT_FALSE(theClt->xact());
}

TEST_F(ProbeCltTest, StreamsBothWaysUntilThePhasesEnd) {
    startSrv();
    startClt(10);
    ASSERT_TRUE(runUntil(
        [&] { return stats().readSizes.stats().count() > 0 && stats().writeSizes.stats().count(); },
        5000));
    EXPECT_EQ(1, stats().connCount);
    EXPECT_EQ(0, stats().errCount);
    EXPECT_TRUE(theClt->xact());
    EXPECT_EQ(1, theSrv->xactCount());

    // Taken while the connection is up. The checks after the broadcast do not turn the loop first,
    // so both ends must close within the broadcast itself.
    const int openBefore = Socket::TheOpenCount;
    Broadcast(ThePhasesEndChannel, BcastRcver::ieNone);
    EXPECT_TRUE(theClt->done());
    EXPECT_FALSE(theClt->xact());
    EXPECT_EQ(0, theSrv->xactCount());
    // both ends of the one connection; the listener stays
    EXPECT_EQ(openBefore - 2, Socket::TheOpenCount);
    // 100 ms is ten contact timeouts of 10 ms, time enough for a client that still reconnects to
    // show up in connCount.
    runFor(100);
    EXPECT_EQ(1, stats().connCount);
    EXPECT_FALSE(theClt->xact());
    EXPECT_EQ(openBefore - 2, Socket::TheOpenCount);
}

TEST_F(ProbeCltTest, OneCallMovesSeveralBlocks) {
    startSrv();
    startClt(10);
    // calls of more than one block, once the socket buffers have grown
    const auto several = [](const Log2Hist &sizes) {
        return sizes.stats().max() > ProbeXact::TheBufSize;
    };
    EXPECT_TRUE(runUntil([&] { return several(stats().writeSizes); }, 5000));
    EXPECT_TRUE(runUntil([&] { return several(stats().readSizes); }, 5000));
    EXPECT_LE(stats().writeSizes.stats().max(),
              ProbeXact::TheBlocksPerCall * ProbeXact::TheBufSize);
}

TEST_F(ProbeCltTest, ReconnectsWhenItsConnectionEnds) {
    startSrv();
    startClt(10);
    ASSERT_TRUE(runUntil([&] { return stats().readSizes.stats().count() > 0; }, 5000));
    // the server goes away: the connection ends and the next attempt is refused
    theSrv.reset();
    ASSERT_TRUE(runUntil([&] { return stats().errCount > 0; }, 5000));
    EXPECT_FALSE(theClt->xact());
    // The new server takes the same address, so the running client finds it without a restart; the
    // count of 2 is the old connection plus the new one.
    startSrv();
    EXPECT_TRUE(runUntil([&] { return stats().connCount == 2 && theClt->xact(); }, 5000));
}

TEST_F(ProbeCltTest, AClientEndTakesNoStatsRequests) {
    Socket listener;
    ASSERT_TRUE(listener.create() && listener.reuseAddr(true) && listener.bind(theSrvAddr) &&
                listener.listen());
    startClt(10);
    ASSERT_TRUE(readable(listener, 5000));
    NetAddr peer;
    Socket srvEnd = listener.accept(peer);
    ASSERT_TRUE(srvEnd.isOpen());
    ASSERT_EQ(4, srvEnd.write("\xFF\xFF\xFF\xFF", 4));
    // the bytes are counted as traffic, and the connection goes on
    EXPECT_TRUE(runUntil([&] { return stats().readSizes.stats().sum() == 4; }, 5000));
    EXPECT_TRUE(theClt->xact());
    char buf[16];
    // The loop stands still during this read, so the 16 bytes are ones the client has already
    // sent: its own zero-filled stream, not an answer to the four bytes.
    ASSERT_EQ(16, srvEnd.read(buf, sizeof(buf)));
    EXPECT_EQ(std::string(16, '\0'), std::string(buf, sizeof(buf)));
    srvEnd.close();
    listener.close();
}
