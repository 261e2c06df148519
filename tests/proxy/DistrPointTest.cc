/*
 * Follows a DistrPoint between its reader and its writer: a stored object is ready at once, a miss
 * is handed to the robot, and notices wait in TheWaitingPoints until NotifyWaitingPoints()
 * delivers them. The fake readers and the fake robot write what they see into one shared list, so
 * a test can compare the order of calls across users. Most checks go through notified(), which
 * clears that list, drains the pending points and returns what was recorded.
 */
#include "proxy/DistrPoint.h"

#include "CacheTestUtil.h"
#include "proxy/Cache.h"
#include "proxy/CacheEntry.h"
#include "proxy/CacheFetcher.h"
#include "proxy/DistrPointReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// A reply to a robot: it finishes, and so leaves its point, when the object is lost.
class FakeReader : public DistrPointReader {
public:
    FakeReader(const char *aName, Events &anEvents) : theName(aName), theEvents(anEvents) {}
    ~FakeReader() override { leave(); }

    // Can be called again after the reader has left: the point is null by then, so a test,
    // noteAbort() and the destructor may each call it.
    void leave() {
        if (theDistrPoint)
            theDistrPoint->delReader(this);
    }

    const ReqHttpHdr *origReqHdrs() const override { return nullptr; }
    void noteAbort() override {
        theEvents.push_back(theName + " abort");
        leave();
    }
    void noteDataReady() override {
        theEvents.push_back(theName + " data");
        if (onData)
            onData();
    }

    std::function<void()> onData;

private:
    std::string theName;
    Events &theEvents;
};

class FakeWriter : public DistrPointUser {
public:
    ~FakeWriter() override { leave(); }

    void leave() {
        if (theDistrPoint)
            theDistrPoint->delWriter(this);
    }
};

// The robot: it attaches its writer and launches, or cannot launch.
class FakeFetcher : public CacheFetcher {
public:
    explicit FakeFetcher(Events &anEvents) : theEvents(anEvents) {}

    Xaction *fetchForCache(const ObjId &oid, DistrPoint *const dp) override {
        theEvents.push_back("fetch " + std::to_string(oid.name()));
        // The writer attaches before the launch is decided, which gives the case of a fetch that
        // fails half way. If it never attached, the leave() below does nothing.
        if (attaches)
            dp->addWriter(&writer);
        // A non-null result says that the fetch was launched. There is no Xaction behind this
        // pointer, so it must not be dereferenced.
        if (launches)
            return reinterpret_cast<Xaction *>(&writer);
        // a transaction that did not start leaves the point again
        writer.leave();
        return nullptr;
    }

    bool attaches = true;
    bool launches = true;
    FakeWriter writer;

private:
    Events &theEvents;
};

class DistrPointTest : public ::testing::Test {
protected:
    DistrPointTest() {
        configureCache(cache, BigSize(100000));
        cache.client(&fetcher);
    }

    // a stored object of that size
    void stored(const int32_t name, const int32_t size) {
        ASSERT_TRUE(cache.store(sizedEntry(keyId(name), size)));
    }

    DistrPoint *readFrom(const int32_t name, FakeReader &reader) {
        DistrPoint *const dp = cache.addReader(keyId(name), &reader);
        EXPECT_TRUE(dp);
        return dp;
    }

    // notifies everything pending and gives what the users saw
    Events notified() {
        events.clear();
        DistrPoint::NotifyWaitingPoints();
        EXPECT_TRUE(TheWaitingPoints.empty());
        return events;
    }

    // the point has something to tell its reader again
    static void poke(DistrPoint *const dp) { dp->noteReadySize(dp->readySize()); }

    // The order of these members matters. The fetcher and the readers keep references to events,
    // so it comes first; destruction runs backwards, so the readers and then the writer leave
    // their points while the cache still exists.
    Events events;
    Cache cache;
    FakeFetcher fetcher{events};
    FakeReader r1{"r1", events};
    FakeReader r2{"r2", events};
    FakeReader r3{"r3", events};
    FakeReader r4{"r4", events};
};

TEST_F(DistrPointTest, DataReadyAndMissOfOnePointComeInTwoPassesDataReadyFirst) {
    DistrPoint *const missed = readFrom(1, r1);
    // Point 1 now has two things pending, ready data and a miss. Its fetch waits for the second
    // pass, which is why "r2 data" comes before "fetch 1".
    missed->noteReadySize(0);
    stored(2, 10);
    readFrom(2, r2);
    EXPECT_EQ(notified(), (Events{"r1 data", "r2 data", "fetch 1"}));
    EXPECT_EQ(fetcher.writer.theDistrPoint, missed);
    EXPECT_EQ(notified(), Events{});
}

TEST_F(DistrPointTest, PointsFinishedInsideACallbackAreNotNotifiedAgain) {
    const int out = TheEntryFarm.farm().outLevel();
    readFrom(1, r1)->noteReadySize(0);
    stored(2, 10);
    readFrom(2, r2);
    // r1 ends its own point, whose miss is pending, and the one r2 waits on
    r1.onData = [this] {
        r1.leave();
        r2.leave();
    };
    EXPECT_EQ(notified(), Events{"r1 data"});
    EXPECT_FALSE(r1.theDistrPoint);
    EXPECT_EQ(TheEntryFarm.farm().outLevel(), out + 1) << "only the stored entry is out";
}

TEST_F(DistrPointTest, PointsScheduledDuringAPassFormTheNextOne) {
    for (const int name : {1, 2, 3, 4})
        stored(name, 10);
    DistrPoint *const dp1 = readFrom(1, r1);
    DistrPoint *const dp2 = readFrom(2, r2);
    DistrPoint *const dp3 = readFrom(3, r3);
    DistrPoint *const dp4 = readFrom(4, r4);
    // Uses up the first data notices of the four hits, so that only the pokes below are seen.
    notified();

    poke(dp1);
    poke(dp4);
    // Points 3 and 2 are scheduled while the pass over 1 and 4 is running. They must wait for r4
    // and then come in the order they were poked, not in the order of their names.
    r1.onData = [&] {
        poke(dp3);
        poke(dp2);
        r1.onData = nullptr;
    };
    EXPECT_EQ(notified(), (Events{"r1 data", "r4 data", "r3 data", "r2 data"}));

    // a point moved to the front of the list still empties its own slot when it ends
    poke(dp1);
    poke(dp4);
    r1.onData = [&] {
        poke(dp3);
        poke(dp2);
    };
    // By now point 2 is pending in the same pass as point 3, right behind it. Once r2 has left,
    // its notice must be gone, so "r2 data" is missing from the result.
    r3.onData = [this] { r2.leave(); };
    EXPECT_EQ(notified(), (Events{"r1 data", "r4 data", "r3 data"}));
}

TEST_F(DistrPointTest, AMissIsFetchedOrEndsTheReader) {
    const struct {
        const char *what;
        bool attaches;
        bool launches;
        Events seen;
    } cases[] = {
        {"launched", true, true, {"fetch 7"}},
        {"refused before attaching", false, false, {"fetch 7", "r1 abort"}},
        {"attached but not launched", true, false, {"fetch 7", "r1 abort"}},
    };
    for (const auto &c : cases) {
        const int out = TheEntryFarm.farm().outLevel();
        fetcher.attaches = c.attaches;
        fetcher.launches = c.launches;
        // Name 7 is never stored, so each round starts with a fresh miss.
        DistrPoint *const dp = readFrom(7, r1);
        EXPECT_EQ(notified(), c.seen) << c.what;
        EXPECT_EQ(r1.theDistrPoint != nullptr, c.launches) << c.what;
        EXPECT_EQ(fetcher.writer.theDistrPoint != nullptr, c.launches) << c.what;
        if (c.launches) {
            // The fake writer delivers nothing, so a launched fetch leaves the size at -1.
            EXPECT_EQ(dp->readySize(), -1) << c.what;
        }
        // After a launch both users hold the point, and both must leave before its entry returns
        // to the pool and r1 can attach for the next round.
        r1.leave();
        fetcher.writer.leave();
        EXPECT_EQ(TheEntryFarm.farm().outLevel(), out) << c.what;
    }
}

TEST_F(DistrPointTest, AMissOfAProxyWithoutARobotEndsTheReader) {
    // This cache is given no client, so nobody can fetch the miss, and the reader ends just as it
    // does after a failed launch.
    Cache robotless;
    configureCache(robotless, BigSize(1000));
    ASSERT_TRUE(robotless.addReader(keyId(7), &r1));
    EXPECT_EQ(notified(), Events{"r1 abort"});
    EXPECT_FALSE(r1.theDistrPoint);
}

TEST_F(DistrPointTest, AWriterLeavingTellsTheReaderWhetherTheObjectIsComplete) {
    const struct {
        const char *what;
        int32_t readySize; // -1: no reply byte arrived
        int32_t objSize;   // -1: the fetch ended without a size
        Events seen;
    } cases[] = {
        {"no reply", -1, -1, {"r1 abort"}},
        {"a failure after the header", 500, -1, {"r1 abort"}},
        {"a body cut short", 500, 1000, {"r1 abort"}},
        {"the whole body", 1000, 1000, {"r1 data"}},
        {"an empty body", 0, 0, {"r1 data"}},
    };
    // The object is complete when its size is known and that many bytes are ready: 500 of 1000
    // aborts, 1000 of 1000 and 0 of 0 do not. Equality alone is not enough, since -1 and -1 also
    // match and still abort.
    for (const auto &c : cases) {
        DistrPoint *const dp = readFrom(9, r1);
        // Runs the fetch, which attaches the writer that the next line expects.
        notified();
        ASSERT_EQ(fetcher.writer.theDistrPoint, dp) << c.what;
        if (c.readySize >= 0) {
            dp->noteReadySize(c.readySize);
            // Takes away the notice for the bytes that arrived, so the last check sees only what
            // the writer's leaving caused.
            notified();
        }
        dp->entry()->objSize(c.objSize);
        fetcher.writer.leave();
        EXPECT_EQ(notified(), c.seen) << c.what;
        r1.leave();
    }
}

TEST_F(DistrPointTest, AStoredEmptyObjectIsReadyAtOnce) {
    stored(5, 0);
    DistrPoint *const dp = readFrom(5, r1);
    // Size 0 counts as ready and is not mistaken for -1, so no fetch follows.
    EXPECT_EQ(dp->readySize(), 0);
    EXPECT_EQ(notified(), Events{"r1 data"});
}

TEST_F(DistrPointTest, AFetchedObjectStoredBeforeTheWriterLeavesStaysCached) {
    const int out = TheEntryFarm.farm().outLevel();
    DistrPoint *const dp = readFrom(3, r1);
    notified();
    dp->storeRepHdr().theStatus = 200;
    dp->noteReadySize(40);
    dp->entry()->objSize(40);
    ASSERT_TRUE(cache.store(dp->entry()));
    // The entry is in the cache by now, so neither the writer's leaving nor the reader's may send
    // it back to the pool; it accounts for the out + 1 below.
    fetcher.writer.leave();
    EXPECT_EQ(notified(), Events{"r1 data"});
    EXPECT_TRUE(dp->hasRepHdr());
    EXPECT_EQ(dp->repHdr().theStatus, 200);
    r1.leave();
    EXPECT_TRUE(cache.cached(keyId(3)));
    EXPECT_EQ(TheEntryFarm.farm().outLevel(), out + 1);

    // the next reader gets a point of its own, ready with the whole object
    DistrPoint *const hit = readFrom(3, r2);
    // The reply header belongs to the point, not to the entry, so a hit finds the whole object but
    // no header.
    EXPECT_FALSE(hit->hasRepHdr());
    EXPECT_EQ(hit->readySize(), 40);
}

TEST_F(DistrPointTest, MisuseIsAnInternalError) {
    stored(1, 10);
    DistrPoint *const dp = readFrom(1, r1);
    // EXPECT_DEATH runs its statement in a child process, so dp and r1 stay usable for the checks
    // that follow. Here 9 is less than the 10 bytes already ready, and the size may not shrink.
    EXPECT_DEATH(dp->noteReadySize(9), "assertion failed: 'theReadySize <= readySize'");
    EXPECT_DEATH(dp->addReader(&r2), "assertion failed: 'theEntry && !theReader'");
    EXPECT_DEATH(dp->delReader(&r2), "assertion failed: 'r && r == theReader'");
    EXPECT_DEATH(dp->repHdr(), "assertion failed: 'hasRepHdr\\(\\)'");
    // The first call is allowed and runs in the test process itself; only the second one dies.
    dp->storeRepHdr();
    EXPECT_DEATH(dp->storeRepHdr(), "assertion failed: '!gotReply'");
}

} // namespace
