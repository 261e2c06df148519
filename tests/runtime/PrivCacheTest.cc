// The robots' private cache: first value wins, the oldest entry goes first, and any
// object hash finds a slot inside the table.
#include "runtime/PrivCache.h"

#include "base/ObjId.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

const UniqId TheWorld(0x0c2f1a90, 0x5e3a0b71, 2);

ObjId object(const int32_t name, const UniqId &world = TheWorld, const int32_t type = 1) {
    ObjId oid;
    oid.world(world);
    oid.type(type);
    oid.name(name);
    return oid;
}

// objects 1, 2, ... whose slots in a cache of the capacity are all different
std::vector<ObjId> distinctSlots(const int32_t capacity, const int count) {
    const uint32_t size = 4u * static_cast<uint32_t>(capacity) + 3u;
    std::vector<bool> used(size);
    std::vector<ObjId> objects;
    for (int32_t name = 1; static_cast<int>(objects.size()) < count; ++name) {
        const ObjId oid = object(name);
        const uint32_t slot = static_cast<uint32_t>(oid.hash()) % size;
        if (!used[slot]) {
            used[slot] = true;
            objects.push_back(oid);
        }
    }
    return objects;
}

TEST(PrivCache, RemembersTheFirstStoredTime) {
    PrivCache cache(4);
    EXPECT_EQ(cache.capacity(), 4);
    EXPECT_FALSE(cache.lookup(object(1)).known());
    cache.store(object(1), Time(1000, 999));
    EXPECT_EQ(cache.lookup(object(1)), Time(1000, 0));
    // a later time for the same object does not replace it
    cache.store(object(1), Time(2000, 0));
    EXPECT_EQ(cache.lookup(object(1)), Time(1000, 0));
    // nor does the same name in another world match
    EXPECT_FALSE(cache.lookup(object(1, UniqId(1, 1, 4))).known());
}

TEST(PrivCache, CollisionKeepsTheFirstObject) {
    PrivCache cache(4); // 19 slots
    // object 1 and object 20 of type 1 fall into the same slot
    const ObjId first = object(1), second = object(20);
    ASSERT_EQ(static_cast<uint32_t>(first.hash()) % 19, static_cast<uint32_t>(second.hash()) % 19);
    cache.store(first, Time(10, 0));
    cache.store(second, Time(20, 0));
    EXPECT_EQ(cache.lookup(first), Time(10, 0));
    EXPECT_FALSE(cache.lookup(second).known());
}

TEST(PrivCache, FullCacheEvictsTheOldestBeforeStoring) {
    const int32_t cap = 3;
    const std::vector<ObjId> objects = distinctSlots(cap, cap + 1);
    PrivCache cache(cap);
    for (int i = 0; i < cap; ++i)
        cache.store(objects[i], Time(100 + i, 0));
    for (int i = 0; i < cap; ++i)
        EXPECT_EQ(cache.lookup(objects[i]), Time(100 + i, 0)) << i;

    cache.store(objects[cap], Time(200, 0));
    EXPECT_FALSE(cache.lookup(objects[0]).known());
    EXPECT_EQ(cache.lookup(objects[1]), Time(101, 0));
    EXPECT_EQ(cache.lookup(objects[cap]), Time(200, 0));

    // a store into a taken slot still evicts: now the second oldest is gone, nothing is added
    cache.store(object(objects[cap].name(), TheWorld, 1), Time(300, 0));
    EXPECT_FALSE(cache.lookup(objects[1]).known());
    EXPECT_EQ(cache.lookup(objects[cap]), Time(200, 0));
    // an evicted slot is free again
    cache.store(objects[0], Time(400, 0));
    EXPECT_EQ(cache.lookup(objects[0]), Time(400, 0));
}

TEST(PrivCache, MostNegativeHashIndexesInsideTheTable) {
    // world hash INT32_MAX, type 1 and name 1 wrap to the hash INT32_MIN
    const ObjId oid = object(1, UniqId(1, 0x7ffffffc, 2));
    ASSERT_EQ(oid.hash(), INT32_MIN);
    for (const int32_t cap : {1, 5, 16384, 100000}) {
        PrivCache cache(cap);
        cache.store(oid, Time(77, 0));
        EXPECT_EQ(cache.lookup(oid), Time(77, 0)) << cap;
    }
}

TEST(PrivCache, LargeCapacitiesKeepEveryEntry) {
    // more slots than 16 bits can number
    const int32_t cap = 20000;
    const std::vector<ObjId> objects = distinctSlots(cap, cap);
    PrivCache cache(cap);
    for (int i = 0; i < cap; ++i)
        cache.store(objects[i], Time(i, 0));
    for (int i = 0; i < cap; ++i)
        ASSERT_EQ(cache.lookup(objects[i]), Time(i, 0)) << i;
    // the oldest is evicted, wherever its slot lies
    const std::vector<ObjId> more = distinctSlots(cap, cap + 1);
    cache.store(more[cap], Time(-5, 0));
    EXPECT_FALSE(cache.lookup(objects[0]).known());
}

TEST(PrivCache, WithoutCapacityKeepsNothing) {
    PrivCache cache(0);
    cache.store(object(1), Time(10, 0));
    EXPECT_FALSE(cache.lookup(object(1)).known());
    cache.capacity(2);
    cache.store(object(1), Time(10, 0));
    EXPECT_EQ(cache.lookup(object(1)), Time(10, 0));
}

TEST(PrivCache, ProgrammingErrors) {
    EXPECT_DEATH(PrivCache(-1), "aCapacity >= 0");
    PrivCache cache(2);
    EXPECT_DEATH(cache.store(object(0), Time(1, 0)), "oid.name\\(\\) > 0");
    cache.store(object(1), Time(1, 0));
    EXPECT_DEATH(cache.capacity(4), "theSlots.empty\\(\\)");
}

} // namespace
