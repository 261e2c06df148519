// The client-group table: the smallest reported position, and growth past its first
// slots without losing a group.
#include "server/CltGrpGlobMap.h"

#include <gtest/gtest.h>

namespace {

UniqId Group(const int32_t n) {
    return UniqId(0x1000 + n, 0x77, 2 * n + 1);
}

TEST(CltGrpGlobMapTest, MinPosFollowsTheSlowestGroup) {
    CltGrpGlobMap map;
    EXPECT_EQ(map.minPos(), -1);
    map.noteGroupPos(Group(1), 3);
    map.noteGroupPos(Group(2), 5);
    EXPECT_EQ(map.minPos(), 3);
    map.noteGroupPos(Group(1), 6);
    EXPECT_EQ(map.minPos(), 5);
    // a repeated report changes nothing
    map.noteGroupPos(Group(2), 5);
    EXPECT_EQ(map.minPos(), 5);
    EXPECT_EQ(map.count(), 2);
}

TEST(CltGrpGlobMapTest, GrowsPastItsFirstSlotsKeepingEveryGroup) {
    CltGrpGlobMap map;
    const int32_t groups = CltGrpGlobMap::TheInitSlots + 1;
    for (int32_t g = 1; g <= groups; ++g)
        map.noteGroupPos(Group(g), 10 + g);
    EXPECT_EQ(map.count(), groups);
    EXPECT_GT(map.capacity(), CltGrpGlobMap::TheInitSlots);
    EXPECT_EQ(map.minPos(), 11);
    // every group is still found: raising the slowest moves the minimum to the next
    map.noteGroupPos(Group(1), 100);
    EXPECT_EQ(map.minPos(), 12);
    EXPECT_EQ(map.count(), groups);
}

TEST(CltGrpGlobMapTest, DropsNewGroupsPastTheCapWithOneWarning) {
    CltGrpGlobMap map;
    for (int32_t g = 1; g <= CltGrpGlobMap::TheGroupCap; ++g)
        map.noteGroupPos(Group(g), 7);
    testing::internal::CaptureStderr();
    map.noteGroupPos(Group(CltGrpGlobMap::TheGroupCap + 1), 1);
    map.noteGroupPos(Group(CltGrpGlobMap::TheGroupCap + 2), 1);
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(map.count(), CltGrpGlobMap::TheGroupCap);
    // the dropped groups do not hold the others back
    EXPECT_EQ(map.minPos(), 7);
    EXPECT_NE(warnings.find("client groups"), std::string::npos);
    EXPECT_EQ(warnings.find("client groups"), warnings.rfind("client groups"));
    // known groups still report
    map.noteGroupPos(Group(5), 9);
    EXPECT_EQ(map.minPos(), 7);
}

} // namespace
