// Network pipes: bandwidth in bits per second and the pipe's directions.
#include "RecordTestUtil.h"

#include "wkx/BoolSym.h"
#include "wkx/BwidthSym.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(NetPipeSymTest, BandwidthIsInBitsPerSecondWithinAnInt) {
    struct BandwidthCase {
        double bytesPerSec;
        int bits;
    };
    const std::vector<BandwidthCase> cases = {
        {1048576, 8388608},            // 1MB/sec
        {300 * 1048576.0, 2147483647}, // 300MB/sec
        {268435455.875, 2147483647},   // exactly the largest int
        {0.1, 0},
        {0, 0},
        {-1024, 0},
    };
    for (const BandwidthCase &c : cases) {
        SCOPED_TRACE(c.bytesPerSec);
        NetPipeSym pipe;
        setMember(pipe, "bandwidth", std::make_unique<BwidthSym>(c.bytesPerSec));
        int bits = -1;
        EXPECT_TRUE(pipe.bandwidth(bits));
        EXPECT_EQ(c.bits, bits);
    }
}

TEST(NetPipeSymTest, AnUnsetDirectionMeansBothDirections) {
    struct DirectionCase {
        int outgoing; // -1: unset
        bool isOutgoing;
        bool isIncoming;
    };
    const std::vector<DirectionCase> cases = {
        {-1, true, true},
        {0, false, true},
        {1, true, false},
    };
    for (const DirectionCase &c : cases) {
        SCOPED_TRACE(c.outgoing);
        NetPipeSym pipe;
        if (c.outgoing >= 0)
            setMember(pipe, "outgoing", std::make_unique<BoolSym>(c.outgoing == 1));
        EXPECT_EQ(c.isOutgoing, pipe.outgoing());
        EXPECT_EQ(c.isIncoming, pipe.incoming());
    }
}

} // namespace
