/*
 * Checks the chained hash that finds cache entries by object id. Members of a bucket are kept in
 * key order and linked through the entries themselves, so the hash allocates nothing per entry. A
 * search returns a position, the address of the link where the entry is or would belong, and
 * deletion and insertion work on that position. Most tests use a table of seven buckets, small
 * enough to put chosen names into one chain.
 */
#include "proxy/CacheEntryHash.h"

#include "CacheTestUtil.h"
#include "proxy/CacheEntry.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <string>

namespace {

// The rows agree with 7 plus four thirds of the capacity, rounded down and then made odd: 10240
// gives 13653 + 7 = 13660, hence 13661. A capacity of 0 still has 7 buckets.
TEST(CacheEntryHashTest, BucketCountsAreOddAndGrowByAThird) {
    const struct {
        int32_t capacity;
        int32_t buckets;
    } cases[] = {{0, 7}, {1, 9}, {2, 9}, {3, 11}, {10, 21}, {10240, 13661}};
    for (const auto &c : cases) {
        EXPECT_EQ(CacheEntryHash::BucketCount(c.capacity), c.buckets) << c.capacity;
        EXPECT_EQ(CacheEntryHash(c.capacity).bucketCount(), c.buckets) << c.capacity;
    }
}

// Seven buckets: the names 1, 8, 15 and 22 share bucket 1.
class CacheEntryHashChainTest : public ::testing::Test {
protected:
    ~CacheEntryHashChainTest() override {
        // the hash owns nothing; entries are destroyed unlinked
        for (CacheEntry &e : entries)
            e.nextInIdx = nullptr;
    }

    CacheEntry *add(const ObjId &oid) {
        entries.emplace_back();
        entries.back().id(oid);
        hash.add(&entries.back());
        return &entries.back();
    }

    // The hash keeps pointers to the entries, so they must not move when another is added; a deque
    // leaves them in place where a vector would relocate them.
    std::deque<CacheEntry> entries;
    CacheEntryHash hash{0};
};

// The key is compared by name, then viserv, then the world: its third number first, the second
// next, the first last. That is why world (1, 1, 2) comes behind (9, 9, 1). A failed search ends
// at the first larger member, which is the place to insert.
TEST_F(CacheEntryHashChainTest, ChainsKeepKeyOrderAndFindStopsAtTheFirstMemberNotSmaller) {
    const UniqId firstCounter(9, 9, 1);
    const UniqId secondCounter(1, 1, 2);
    // added out of order; the chain orders them as listed in the comments
    CacheEntry *const name15 = add(keyId(15));                // 7th
    CacheEntry *const v3w2 = add(keyId(8, 3, secondCounter)); // 6th
    CacheEntry *const name1 = add(keyId(1));                  // 1st
    CacheEntry *const v3 = add(keyId(8, 3));                  // 4th
    CacheEntry *const vMinus1 = add(keyId(8, -1));            // 2nd
    CacheEntry *const v3w1 = add(keyId(8, 3, firstCounter));  // 5th
    CacheEntry *const v0 = add(keyId(8, 0));                  // 3rd
    ASSERT_EQ(hash.count(), 7);

    // Same key as the 5th member, but with other properties changed; the search must still find
    // that one.
    ObjId sameKey = keyId(8, 3, firstCounter);
    sameKey.target(4);
    sameKey.chb(true);
    sameKey.hit(true);

    const struct {
        const char *what;
        ObjId searched;
        bool found;
        CacheEntry *stop; // the member the position points at; null past the chain's end
    } cases[] = {
        {"the chain's head", keyId(1), true, name1},
        {"a negative viserv orders first", keyId(8, -1), true, vMinus1},
        {"viserv 0", keyId(8, 0), true, v0},
        {"a missing viserv", keyId(8, 1), false, v3},
        {"the world's counter decides before its seconds", keyId(8, 3, firstCounter), true, v3w1},
        {"target and flags are no part of the key", sameKey, true, v3w1},
        {"then the mix", keyId(8, 3, UniqId(9, 5, 1)), false, v3w1},
        {"then the seconds", keyId(8, 3, UniqId(5, 9, 1)), false, v3w1},
        {"a larger counter", keyId(8, 3, secondCounter), true, v3w2},
        {"between the worlds and the next name", keyId(8, 3, UniqId(1, 1, 3)), false, name15},
        {"the chain's tail", keyId(15), true, name15},
        {"past the tail", keyId(22), false, nullptr},
        {"an empty bucket", keyId(7), false, nullptr},
    };
    for (const auto &c : cases) {
        CacheEntryHash::Loc loc = nullptr;
        EXPECT_EQ(hash.find(c.searched, loc), c.found) << c.what;
        // Even a search in an empty bucket gives a usable position; what is null then is the link
        // it points at.
        ASSERT_TRUE(loc) << c.what;
        EXPECT_EQ(*loc, c.stop) << c.what;
    }
}

TEST_F(CacheEntryHashChainTest, DeletingUnlinksOnlyTheMemberAtThePosition) {
    CacheEntry *const name1 = add(keyId(1));
    CacheEntry *const name8 = add(keyId(8));
    CacheEntry *const name15 = add(keyId(15));

    CacheEntryHash::Loc loc = nullptr;
    ASSERT_TRUE(hash.find(keyId(8), loc));
    EXPECT_EQ(hash.del(loc), name8);
    EXPECT_EQ(name8->nextInIdx, nullptr);
    EXPECT_EQ(hash.count(), 2);
    // A failed search for 8 now stops at 15, its successor in the chain, and so gives the place
    // between 1 and 15 used below.
    EXPECT_FALSE(hash.find(keyId(8), loc));
    EXPECT_EQ(*loc, name15);
    EXPECT_TRUE(hash.find(keyId(1), loc));
    EXPECT_EQ(*loc, name1);
    EXPECT_EQ(name1->nextInIdx, name15);

    // added again at the position a failed search gave
    ASSERT_FALSE(hash.find(keyId(8), loc));
    // No second search is done here, so the position must be fresh: the chain may not change
    // between find() and add().
    hash.add(loc, name8);
    EXPECT_EQ(name1->nextInIdx, name8);
    EXPECT_EQ(name8->nextInIdx, name15);
}

// Without care the remainder of this hash by 7 is -2, an index before the table.
TEST_F(CacheEntryHashChainTest, TheMostNegativeHashStillNamesABucket) {
    // |INT32_MIN| is INT32_MIN again
    const ObjId oid = keyId(INT32_MIN);
    ASSERT_EQ(oid.hash(), INT32_MIN);
    CacheEntry *const e = add(oid);
    CacheEntryHash::Loc loc = nullptr;
    EXPECT_TRUE(hash.find(oid, loc));
    EXPECT_EQ(*loc, e);
}

} // namespace
