// The host map: its sizes, where addresses land on collisions, and its misuse.
#include "runtime/HostMap.h"

#include <gtest/gtest.h>

namespace {

TEST(HostMapTest, SizeIsOddAndAboveTheHostCount) {
    const struct {
        int hosts;
        int slots;
    } cases[] = {{0, 7}, {3, 11}, {4, 13}, {100, 141}};
    for (const auto &c : cases)
        EXPECT_EQ(HostMap(c.hosts).capacity(), c.slots) << c.hosts << " hosts";
}

TEST(HostMapTest, EmptyMapGivesTheFirstHashSlot) {
    const HostMap map;
    int idx = -1;
    // class A: host part 5, port 3
    EXPECT_FALSE(map.find(NetAddr("10.0.0.5", 3), idx));
    EXPECT_EQ(idx, 1);
}

// in 7 slots; class A addresses have network 10 and the low 24 bits as host part
TEST(HostMapTest, CollisionsRunFromTheSecondHashAndWrap) {
    const struct {
        const char *host;
        int port;
        int slot;
    } cases[] = {
        {"10.0.0.1", 0, 1},  // first hash 1
        {"10.0.0.8", 0, 2},  // first hash 1 taken; second (0 + 10) ^ 8 = 2
        {"10.0.0.6", 0, 6},  // first hash 6
        {"10.0.0.46", 2, 0}, // first hash 48 % 7 = 6 taken; second 12 ^ 46 = 34, slot 6, wraps to 0
        {"10.0.0.1", 7,
         3}, // first hash 8 % 7 = 1 taken by another port; second 17 ^ 1 = 16, slot 2 taken
    };
    HostMap map;
    for (const auto &c : cases) {
        const NetAddr addr(c.host, c.port);
        int idx = -1;
        ASSERT_FALSE(map.find(addr, idx)) << addr;
        EXPECT_EQ(idx, c.slot) << addr;
        map.add(idx, addr);
    }
    for (const auto &c : cases) {
        const NetAddr addr(c.host, c.port);
        int idx = -1;
        EXPECT_TRUE(map.find(addr, idx)) << addr;
        EXPECT_EQ(idx, c.slot) << addr;
        ASSERT_TRUE(map.at(idx));
        EXPECT_EQ(map.at(idx)->theAddr, addr);
    }
}

TEST(HostMapTest, EntriesStartWithoutRepresentativeOrContent) {
    HostMap map(3);
    int idx = -1;
    const NetAddr addr("127.0.0.1", 8080);
    EXPECT_FALSE(map.find(addr, idx));
    const HostCfg *const cfg = map.add(idx, addr);
    EXPECT_EQ(map.at(idx), cfg);
    EXPECT_EQ(cfg->theServerRep, nullptr);
    EXPECT_EQ(cfg->theContent, nullptr);
    EXPECT_EQ(map.srvRep(idx), nullptr);
    EXPECT_EQ(map.at(-1), nullptr);
    EXPECT_EQ(map.at(map.capacity()), nullptr);
    EXPECT_EQ(map.srvRep(map.capacity()), nullptr);
}

TEST(HostMapDeathTest, MisuseIsAnAssertion) {
    HostMap map;
    int idx = -1;
    map.find(NetAddr("10.0.0.1", 80), idx);
    map.add(idx, NetAddr("10.0.0.1", 80));
    EXPECT_DEATH(map.add(idx, NetAddr("10.0.0.2", 80)), "!theIndex\\[idx\\]");
    EXPECT_DEATH(map.add(0, NetAddr()), "'addr'");

    // more entries than slots: the search has nowhere to stop
    HostMap full;
    for (int i = 0; i < full.capacity(); ++i) {
        const NetAddr addr("10.0.0.1", i);
        ASSERT_FALSE(full.find(addr, idx));
        full.add(idx, addr);
    }
    EXPECT_DEATH(full.find(NetAddr("10.0.0.1", 100), idx), "'false'");
}

} // namespace
