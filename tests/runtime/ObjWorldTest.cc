// Object worlds: growth, freezing, repeats, the newer-world rule and the binary log.
#include "runtime/ObjWorld.h"

#include "WorldTestUtil.h"
#include "base/ObjId.h"
#include "base/PopUnif.h"
#include "runtime/PopModel.h"
#include "runtime/PopModelCfg.h"
#include "support/base/LogTestUtil.h"
#include "xstd/Rnd.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// the world text of TheId with the given counters
std::string text(const int32_t size, const int32_t wss, const int32_t hot) {
    std::ostringstream os;
    // The working set goes before the size, the reverse of the parameter order: text(120, 50, 95)
    // ends in "50/120 95". The order must match what operator<< prints, because
    // NewerWorldsReplaceOlderOnes compares the two texts.
    os << TheId << ' ' << wss << '/' << size << ' ' << hot;
    return os.str();
}

class ObjWorldTest : public ::testing::Test {
protected:
    ObjWorldTest() {
        PopModelCfg cfg;
        cfg.popDistr = &unif;
        model.configure(cfg);
    }

    // The model keeps a pointer to this distribution, so it is declared first and destroyed last.
    PopUnif unif;
    PopModel model;
    // A fixed seed gives the same draws in every run.
    RndGen gen{3};
};

TEST_F(ObjWorldTest, NewWorldRepeatsNothingUntilItHasAName) {
    ObjWorld w(TheId);
    EXPECT_EQ(w.size(), 0);
    EXPECT_EQ(w.wss(), -1);
    EXPECT_EQ(w.hotPos(), 0);
    EXPECT_FALSE(w.canRepeat());
    // A wss of -1 means the set is still open, which counts as having one; only the missing names
    // prevent a repeat here.
    EXPECT_TRUE(w.hasWss());

    ObjId oid;
    // Both flags are set beforehand, so the checks below show that newOid clears them.
    oid.rpt(true);
    oid.hot(true);
    w.newOid(oid);
    EXPECT_EQ(oid.name(), 1);
    EXPECT_EQ(oid.world(), TheId);
    EXPECT_FALSE(oid.rpt());
    EXPECT_FALSE(oid.hot());
    EXPECT_EQ(w.size(), 1);
    ASSERT_TRUE(w.canRepeat());
    for (int i = 0; i < 20; ++i) {
        ObjId rep;
        w.repeatOid(rep, &model, gen);
        EXPECT_EQ(rep.name(), 1);
        EXPECT_TRUE(rep.rpt());
        EXPECT_EQ(rep.world(), TheId);
    }
}

TEST_F(ObjWorldTest, AWorldClaimedFullStaysFull) {
    ObjWorld w;
    // At the top of the range the size cannot be incremented without signed overflow, so newOid
    // has to hand out the last name again.
    const std::string full = text(INT32_MAX, -1, 0);
    ASSERT_TRUE(w.parse(full.data(), full.data() + full.size()));
    ObjId oid;
    w.newOid(oid);
    EXPECT_EQ(oid.name(), INT32_MAX);
    EXPECT_EQ(w.size(), INT32_MAX);
}

TEST_F(ObjWorldTest, OpenWorldKeepsTheHotPositionAtHalfItsSize) {
    ObjWorld w(TheId);
    ObjId oid;
    for (int32_t size = 1; size <= 9; ++size) {
        w.newOid(oid);
        EXPECT_EQ(oid.name(), size);
        // Integer division rounds down: sizes 1 to 5 give hot positions 0, 1, 1, 2, 2.
        EXPECT_EQ(w.hotPos(), size / 2);
    }
}

TEST_F(ObjWorldTest, FrozenWorkingSetLimitsRepeatsToTheNewestNames) {
    ObjWorld w = grown(1000, 100);
    EXPECT_EQ(w.wss(), 100);
    EXPECT_EQ(w.size(), 1000);
    // the hot position follows the working set
    EXPECT_GT(w.hotPos(), 900);
    // With 1000 names and a working set of 100 the window starts at 1000 - 100 + 1 = 901. The many
    // draws make a name outside it likely to show up.
    for (int i = 0; i < 2000; ++i) {
        ObjId oid;
        w.repeatOid(oid, &model, gen);
        EXPECT_GE(oid.name(), 901);
        EXPECT_LE(oid.name(), 1000);
        // The fixture's model leaves the hot set off, so no repeat is marked hot.
        EXPECT_FALSE(oid.hot());
    }
}

TEST_F(ObjWorldTest, FreezingAnEmptyWorldLeavesNothingToRepeat) {
    ObjWorld w = grown(0, 0);
    // Zero is a frozen set without names, unlike -1, which is open. Names made after the freeze do
    // not enlarge it, so the world still cannot repeat.
    EXPECT_EQ(w.wss(), 0);
    EXPECT_FALSE(w.hasWss());
    ObjId oid;
    w.newOid(oid);
    EXPECT_FALSE(w.canRepeat());
}

TEST_F(ObjWorldTest, RepeatNeedsAModel) {
    const ObjWorld w = grown(3);
    ObjId oid;
    EXPECT_DEATH(w.repeatOid(oid, nullptr, gen), "popModel");
}

TEST_F(ObjWorldTest, PrivateObjectsCountOnlyWhileTheSetIsOpen) {
    ObjWorld w(TheId);
    ObjId oid;
    // The counter is shared by the whole process, so only its change is checked.
    const int64_t before = ThePrivObjsBeforeFreeze;
    w.newPrivOid(oid);
    w.newPrivOid(oid);
    EXPECT_EQ(ThePrivObjsBeforeFreeze, before + 2);
    w.freezeWss();
    w.newPrivOid(oid);
    // Freezing stops the counter, not the naming: the third object still gets the next name.
    EXPECT_EQ(oid.name(), 3);
    EXPECT_EQ(ThePrivObjsBeforeFreeze, before + 2);
}

TEST_F(ObjWorldTest, CountUnfrozen) {
    // countUnfrozen returns the frozen wss, or 0 for an open world, and adds open worlds to this
    // counter. The counter carries over between calls, so it stays 1 through the two frozen
    // worlds.
    int32_t open = 0;
    EXPECT_EQ(grown(5).countUnfrozen(open), 0);
    EXPECT_EQ(open, 1);
    EXPECT_EQ(grown(5, 3).countUnfrozen(open), 3);
    EXPECT_EQ(grown(5, 0).countUnfrozen(open), 0);
    EXPECT_EQ(open, 1);
}

TEST_F(ObjWorldTest, NewerWorldsReplaceOlderOnes) {
    // a received world replaces the kept one when its size or its wss is larger
    const struct {
        int32_t size, wss, hot;    // kept
        int32_t rSize, rWss, rHot; // received
        bool taken;
    } cases[] = {
        {120, 50, 95, 120, 50, 80, false}, // equal counters
        {120, 50, 95, 121, 50, 80, true},  // a larger size
        {120, -1, 60, 120, 50, 80, true},  // frozen since
        {120, 50, 95, 119, 50, 80, false}, // older
        {120, 50, 95, 130, 40, 80, true},  // larger size, smaller wss
        {120, 50, 95, 110, 60, 80, true},  // smaller size, larger wss
    };
    for (const auto &c : cases) {
        const std::string kept = text(c.size, c.wss, c.hot);
        const std::string received = text(c.rSize, c.rWss, c.rHot);
        ObjWorld w, r;
        ASSERT_TRUE(w.parse(kept.data(), kept.data() + kept.size()));
        ASSERT_TRUE(r.parse(received.data(), received.data() + received.size()));
        // This has to be asked before assign, which overwrites the kept world when the received
        // one is newer.
        EXPECT_EQ(r.newerThan(w), c.taken) << received << " over " << kept;
        EXPECT_EQ(w.assign(r), c.taken) << received << " over " << kept;
        // Comparing whole texts shows that a world is taken or left as a unit. In the 130/40 row
        // the wss drops from 50 to 40 rather than keeping the larger value of each counter.
        std::ostringstream after;
        after << w;
        EXPECT_EQ(after.str(), c.taken ? received : kept);
    }
}

TEST_F(ObjWorldTest, NewerThanComparesOneWorldOnly) {
    const ObjWorld a(TheId), b(UniqId(1, 1, 4));
    EXPECT_DEATH(a.newerThan(b), "theId == w.theId");
}

TEST_F(ObjWorldTest, ResetForgetsEverything) {
    ObjWorld w = grown(10, 5);
    w.reset();
    std::ostringstream os;
    os << w;
    // The id is cleared along with the counters, and wss returns to -1, so the world is open
    // again.
    EXPECT_EQ(os.str(), "00000000.00000000:00000000 -1/0 0");
}

TEST_F(ObjWorldTest, StoresSizeThenWssWithoutTheId) {
    const ObjWorld w = grown(120, 50);
    LogSink sink;
    {
        TestProgLog log;
        log.stream("w.log", sink.stream());
        log.entry(7, [&w](OLog &l) { w.store(l); });
    }
    const std::string bytes = sink.bytes();
    // The log puts size before wss, the opposite of the text form.
    EXPECT_NE(bytes.find(be(120) + be(50)), std::string::npos);

    std::istringstream in(bytes);
    ILog log;
    log.stream("w.log", &in);
    log.begEntry();
    // The id comes from the constructor, since the log entry does not carry it.
    ObjWorld loaded(TheId);
    loaded.load(log);
    EXPECT_EQ(loaded.size(), 120);
    EXPECT_EQ(loaded.wss(), 50);
}

} // namespace
