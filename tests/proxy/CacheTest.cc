/*
 * Drives the proxy cache through stores, hits, misses, purges and evictions, and checks its books:
 * the names found, the used and free bytes, the index count and the entries out of the shared
 * pool. Entries come from TheEntryFarm; a successful store leaves one with the cache, while a
 * refused one stays with the caller. Readers attach through addReader(), which gives each a
 * DistrPoint, and an entry that is no longer stored goes back to the pool when its reader leaves.
 */
#include "proxy/Cache.h"

#include "CacheTestUtil.h"
#include "proxy/CacheEntry.h"
#include "proxy/CacheEntryHash.h"
#include "proxy/DistrPoint.h"
#include "proxy/DistrPointReader.h"
#include "runtime/Comment.h"
#include "runtime/IcpCache.h"
#include "xstd/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A reader that only attaches and leaves.
class IdleReader : public DistrPointReader {
public:
    ~IdleReader() override {
        if (theDistrPoint)
            theDistrPoint->delReader(this);
    }
    const ReqHttpHdr *origReqHdrs() const override { return nullptr; }
    void noteAbort() override {}
    void noteDataReady() override {}
};

class CacheTest : public ::testing::Test {
protected:
    // Attached readers can leave points in the global waiting list. This body runs before the
    // cache member is destroyed, so the list is drained while the cache still exists and nothing
    // pending reaches the next test.
    ~CacheTest() override { DistrPoint::NotifyWaitingPoints(); }

    // stores a new entry, or gives it back to the pool when refused
    bool store(const ObjId &oid, const int32_t size) {
        CacheEntry *const e = sizedEntry(oid, size);
        if (cache.store(e))
            return true;
        cache.releaseEntry(e);
        return false;
    }

    // which of names 1..n are stored
    std::string storedNames(const int n) const {
        // Names come out in ascending order whatever the order of storing, so the result shows
        // what is stored but not the replacement order.
        std::string names;
        for (int name = 1; name <= n; ++name) {
            if (cache.cached(keyId(name)))
                names += (names.empty() ? "" : ",") + std::to_string(name);
        }
        return names;
    }

    Cache cache;
};

TEST_F(CacheTest, WithoutCapacityOnlyEmptyObjectsAreStored) {
    configureCache(cache, nullptr);
    EXPECT_EQ(cache.capacity(), BigSize(0));
    EXPECT_EQ(cache.index()->bucketCount(), 7);
    EXPECT_FALSE(store(keyId(1), 1));
    EXPECT_TRUE(store(keyId(2), 0));
    EXPECT_TRUE(cache.cached(keyId(2)));
    EXPECT_EQ(cache.space(), BigSize(0));
}

TEST_F(CacheTest, StoringTwiceOrBeyondTheCapacityIsRefusedAndChangesNothing) {
    configureCache(cache, BigSize(3000));
    ASSERT_TRUE(store(keyId(1), 1000));
    // The duplicate is refused although 500 more bytes would fit, and the stored size stays 1000.
    // The next object, at 3001 bytes, would not fit even an empty cache, so nothing may be evicted
    // for it.
    EXPECT_FALSE(store(keyId(1), 500));
    EXPECT_FALSE(store(keyId(2), 3001));
    EXPECT_EQ(cache.usedSize(), BigSize(1000));
    EXPECT_EQ(cache.index()->count(), 1);
    EXPECT_EQ(cache.cachedEntry(keyId(1))->objSize(), 1000);
}

TEST_F(CacheTest, ReplacementTakesEntriesInTheOrderTheyWereStoredHitsOrNot) {
    configureCache(cache, BigSize(3000));
    for (int name = 1; name <= 3; ++name)
        ASSERT_TRUE(store(keyId(name), 1000));
    {
        // a hit on the oldest does not protect it
        IdleReader reader;
        ASSERT_TRUE(cache.addReader(keyId(1), &reader));
    }
    // The cache is full, and evicting name 1 frees only 1000 of the 1500 bytes needed, so name 2
    // goes too. That leaves 1000 + 1500 used and 500 free.
    ASSERT_TRUE(store(keyId(4), 1500));
    EXPECT_EQ(storedNames(5), "3,4");
    EXPECT_EQ(cache.space(), BigSize(500));

    // An object as large as the whole capacity is still accepted, at the price of every other
    // entry.
    ASSERT_TRUE(store(keyId(5), 3000));
    EXPECT_EQ(storedNames(5), "5");
    EXPECT_EQ(cache.usedSize(), BigSize(3000));
    EXPECT_EQ(cache.index()->count(), 1);
}

TEST_F(CacheTest, AnEvictionInTheNewEntrysChainLeavesItFindable) {
    // names 1, 8 and 15 share a bucket: 8 goes right behind 1, which is evicted for it
    configureCache(cache, BigSize(2000));
    ASSERT_TRUE(store(keyId(1), 1000));
    ASSERT_TRUE(store(keyId(15), 1000));
    // All three names leave remainder 1 when divided by 7. No byte is free, so this one call both
    // evicts 1 and links 8 into the same chain; a link position found before the eviction and used
    // after it would hang 8 on an entry that has left the index.
    ASSERT_TRUE(store(keyId(8), 1000));
    EXPECT_FALSE(cache.cached(keyId(1)));
    EXPECT_TRUE(cache.cached(keyId(8)));
    EXPECT_TRUE(cache.cached(keyId(15)));
    EXPECT_EQ(cache.index()->count(), 2);
}

TEST_F(CacheTest, AnEvictedEntryInUseReturnsToThePoolWhenItsTransferEnds) {
    configureCache(cache, BigSize(1000));
    ASSERT_TRUE(store(keyId(1), 1000));
    CacheEntry *const inUse = cache.cachedEntry(keyId(1));
    auto reader = std::make_unique<IdleReader>();
    ASSERT_TRUE(cache.addReader(keyId(1), reader.get()));
    // This level already counts entry 1. Evicting it does not lower the level while the reader
    // uses it, so storing name 2 gives out + 1, and the level falls back to out only when the
    // reader leaves.
    const int out = TheEntryFarm.farm().outLevel();

    ASSERT_TRUE(store(keyId(2), 1000));
    EXPECT_FALSE(cache.cached(keyId(1)));
    EXPECT_TRUE(inUse->isolated());
    EXPECT_EQ(TheEntryFarm.farm().outLevel(), out + 1) << "the new entry joins the one in use";
    ASSERT_TRUE(reader->theDistrPoint);
    EXPECT_EQ(reader->theDistrPoint->entry(), inUse);

    reader.reset();
    EXPECT_EQ(TheEntryFarm.farm().outLevel(), out);
}

TEST_F(CacheTest, PurgingUnlinksTheEntryOnce) {
    configureCache(cache, BigSize(3000));
    ASSERT_TRUE(store(keyId(1), 1000));
    ASSERT_TRUE(store(keyId(2), 1000));
    CacheEntry *const e = cache.cachedEntry(keyId(1));
    ASSERT_TRUE(cache.purgeEntry(e));
    // The second purge finds the entry already unlinked and must not credit its 1000 bytes again:
    // 3000 - 1000 leaves 2000 free, not 3000.
    EXPECT_FALSE(cache.purgeEntry(e));
    EXPECT_TRUE(e->isolated());
    EXPECT_EQ(cache.space(), BigSize(2000));
    EXPECT_EQ(storedNames(2), "2");
    // Purging only unlinks; returning the entry to the pool is left to the caller.
    cache.releaseEntry(e);
}

TEST_F(CacheTest, CapacitiesBeyondTwoGigabytesAreCountedInFull) {
    // 1536 MB is 1610612736 bytes, which fits in 32 bits with a sign, but twice that is 3221225472
    // and does not. The sum is therefore made of two BigSize values, not of two int32_t ones.
    const int32_t halfAndAHalfGb = 1536 * 1048576;
    const BigSize threeGb = BigSize(halfAndAHalfGb) + BigSize(halfAndAHalfGb);
    configureCache(cache, threeGb);
    ASSERT_TRUE(store(keyId(1), halfAndAHalfGb));
    ASSERT_TRUE(store(keyId(2), halfAndAHalfGb));
    EXPECT_EQ(storedNames(3), "1,2");
    EXPECT_EQ(cache.usedSize(), threeGb);
    EXPECT_EQ(cache.space(), BigSize(0));
    // With no space left, a single byte costs the whole first object: 1610612735 bytes are free
    // afterwards.
    ASSERT_TRUE(store(keyId(3), 1));
    EXPECT_EQ(storedNames(3), "2,3");
    EXPECT_EQ(cache.space(), threeGb - BigSize(halfAndAHalfGb) - BigSize(1));
}

TEST_F(CacheTest, ConfigurationPreallocatesForTheCapacityAndSaysSoAtLevelFive) {
    // The level is global, so it is set back to 0 for the tests that follow.
    TheVerbLevel = 5;
    testing::internal::CaptureStdout();
    configureCache(cache, BigSize::MBy(100));
    const std::string out = testing::internal::GetCapturedStdout();
    TheVerbLevel = 0;
    EXPECT_NE(out.find("| pre-allocating cache structures for at least 10240 objects\n"),
              std::string::npos)
        << out;
    // At least, not exactly: the pool is shared by all caches and may hold idle entries from
    // earlier tests. 10240 objects for 100 MB is one object per 10 KB.
    EXPECT_GE(TheEntryFarm.farm().idleCount(), 10240);
    EXPECT_EQ(cache.index()->bucketCount(), 13661);

    Cache quiet;
    // One level lower, and with a capacity one byte short of a single 10 KB share, configuring
    // prints nothing.
    TheVerbLevel = 4;
    testing::internal::CaptureStdout();
    configureCache(quiet, BigSize(10239));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    TheVerbLevel = 0;
}

TEST_F(CacheTest, TheIcpResponderSeesTheStoredObjects) {
    configureCache(cache, BigSize(1000));
    ASSERT_TRUE(store(keyId(1), 10));
    const IcpCache &icp = cache;
    ObjId asked = keyId(1);
    // The stored id has no such target, so a hit shows that the target takes no part in the
    // lookup.
    asked.target(3);
    EXPECT_TRUE(icp.cached(asked));
    EXPECT_FALSE(icp.cached(keyId(2)));
}

TEST_F(CacheTest, EveryReaderOfACachedObjectIsServedTheStoredCopyStays) {
    configureCache(cache, BigSize(1000));
    CacheEntry *const stored = sizedEntry(keyId(1), 10);
    stored->times(Time(1000, 0), Time(2000, 0));
    ASSERT_TRUE(cache.store(stored));
    // Counted after the store, so the level includes the stored entry but none of the copies made
    // for readers.
    const int out = TheEntryFarm.farm().outLevel();
    {
        IdleReader readers[3];
        DistrPoint *points[3] = {};
        for (int i = 0; i < 3; ++i) {
            points[i] = cache.addReader(keyId(1), &readers[i]);
            ASSERT_TRUE(points[i]) << "reader " << i;
            EXPECT_EQ(readers[i].theDistrPoint, points[i]);
            EXPECT_EQ(points[i]->readySize(), 10) << "reader " << i;
            const CacheEntry *const e = points[i]->entry();
            EXPECT_EQ(e->id().name(), 1);
            EXPECT_EQ(e->objSize(), 10);
            EXPECT_EQ(e->lmt(), Time(1000, 0));
            EXPECT_EQ(e->expires(), Time(2000, 0));
        }
        // The first reader gets the stored entry itself. Later ones, arriving while it is in use,
        // get entries of their own that carry the same id, size and times.
        EXPECT_EQ(points[0]->entry(), stored);
        EXPECT_NE(points[1]->entry(), stored);
        EXPECT_NE(points[2]->entry(), points[1]->entry());
        DistrPoint::NotifyWaitingPoints();
    }
    // the copies go back to the pool, the stored entry stays stored and indexed once
    EXPECT_EQ(TheEntryFarm.farm().outLevel(), out);
    EXPECT_EQ(cache.cachedEntry(keyId(1)), stored);
    EXPECT_EQ(cache.index()->count(), 1);
    EXPECT_EQ(cache.usedSize(), BigSize(10));
}

TEST_F(CacheTest, ConcurrentMissesOfOneObjectGetEntriesOfTheirOwn) {
    configureCache(cache, BigSize(1000));
    IdleReader first;
    IdleReader second;
    DistrPoint *const dp1 = cache.addReader(keyId(1), &first);
    DistrPoint *const dp2 = cache.addReader(keyId(1), &second);
    ASSERT_TRUE(dp1 && dp2);
    EXPECT_NE(dp1->entry(), dp2->entry());
    EXPECT_FALSE(cache.cached(keyId(1)));
    // -1 means that nothing has arrived yet; 0 would already be a ready, empty object.
    EXPECT_EQ(dp1->readySize(), -1);

    dp1->entry()->objSize(10);
    dp2->entry()->objSize(10);
    // Whichever fetch stores first wins. The second is refused as a duplicate, and its entry keeps
    // serving its own reader.
    EXPECT_TRUE(cache.store(dp1->entry()));
    EXPECT_FALSE(cache.store(dp2->entry()));
}

} // namespace
