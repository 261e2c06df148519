// The hot position as its world grows and freezes.
#include "runtime/HotSet.h"

#include <gtest/gtest.h>

namespace {

HotSet synced(const int32_t pos, const int32_t size, const int32_t wss) {
    HotSet hs;
    hs.pos(pos);
    hs.syncPos(size, wss);
    return hs;
}

TEST(HotSet, SyncPosKeepsOrHalvesThePosition) {
    const struct {
        int32_t pos, size, wss;
        int32_t expected;
    } cases[] = {
        {0, 0, -1, 0},     // an empty world
        {5, 0, 10, 5},     // ... is left alone
        {3, 10, 0, 3},     // so is an empty working set
        {0, 7, -1, 3},     // open: half the size, rounded down
        {6, 1, -1, 0},     //
        {2, 8, -1, 4},     //
        {95, 120, 50, 95}, // frozen and still among the newest 50
        {71, 120, 50, 71}, // the oldest of them
        {10, 10, 10, 10},  // a set as large as the world keeps every positive position
    };
    for (const auto &c : cases)
        EXPECT_EQ(synced(c.pos, c.size, c.wss).pos(), c.expected)
            << c.pos << " " << c.size << " " << c.wss;
}

TEST(HotSet, PositionOutsideAFrozenSetMovesIntoItReproducibly) {
    const struct {
        int32_t pos, size, wss;
    } cases[] = {
        {70, 120, 50}, // the newest name outside the set
        {0, 120, 50},  {0, 10, 10}, {999, 1000, 1}, {1, 1000, 100},
    };
    for (const auto &c : cases) {
        const int32_t moved = synced(c.pos, c.size, c.wss).pos();
        EXPECT_GT(moved, c.size - c.wss) << c.pos << " " << c.size << " " << c.wss;
        EXPECT_LE(moved, c.size);
        // the position alone picks the new one
        EXPECT_EQ(synced(c.pos, c.size, c.wss).pos(), moved);
    }
    // a set of one name has one place
    EXPECT_EQ(synced(999, 1000, 1).pos(), 1000);
}

} // namespace
