// Public worlds: their slices, the turns they are offered in, totals and the bound on
// slices learned from peers.
#include "runtime/PubWorld.h"

#include "base/ObjId.h"
#include "base/PopUnif.h"
#include "runtime/Comment.h"
#include "runtime/PopModel.h"
#include "runtime/PopModelCfg.h"
#include "runtime/PubWorlds.h"
#include "xstd/Rnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// a world from its text
ObjWorld world(const char *text) {
    ObjWorld w;
    // EXPECT is used because ASSERT returns without a value, which a function returning ObjWorld
    // does not allow.
    EXPECT_TRUE(w.parse(text, text + std::strlen(text))) << text;
    return w;
}

// The texts read id, wss/size, hot position. A is open with 10 names, B is frozen with the newest
// 20 of its 30 names in the set, and C was frozen while empty.
const char *const TheA = "00000001.00000001:00000002 -1/10 5";
const char *const TheB = "00000001.00000001:00000004 20/30 25";
const char *const TheC = "00000001.00000001:00000006 0/0 0";

// The slices keep the order they are added in, so A, B and C have the indexes 0, 1 and 2. Without
// a create call none of them is local.
PubWorld threeSlices() {
    PubWorld pw;
    for (const char *text : {TheA, TheB, TheC})
        EXPECT_TRUE(pw.addSlice(world(text)));
    return pw;
}

TEST(PubWorld, CreateMakesTheLocalSlice) {
    PubWorld pw;
    EXPECT_FALSE(pw.hasLocalSlice());
    EXPECT_FALSE(pw.localHasWss());
    EXPECT_EQ(pw.totalSize(), 0);
    // With no slice at all the total is -1, the same value an open set has, and not 0.
    EXPECT_EQ(pw.totalWss(), -1);
    EXPECT_FALSE(pw.canRepeat());
    EXPECT_DEATH(PubWorld().create(UniqId()), "localId");

    pw.create(UniqId(3, 3, 2));
    ASSERT_TRUE(pw.hasLocalSlice());
    // The new slice is open and empty, which already counts as having a working set.
    EXPECT_TRUE(pw.localHasWss());
    ObjId oid;
    pw.newOid(oid);
    pw.newOid(oid);
    EXPECT_EQ(oid.name(), 2);
    EXPECT_EQ(oid.world(), UniqId(3, 3, 2));
    EXPECT_EQ(pw.localSlice().size(), 2);
    // Freezing takes the size at that moment as the wss, here 2.
    pw.freezeWss();
    EXPECT_EQ(pw.localSlice().wss(), 2);
    EXPECT_EQ(pw.totalWss(), 2);
}

TEST(PubWorld, WithoutLocalSlice) {
    PubWorld pw = threeSlices();
    ObjId oid;
    EXPECT_DEATH(pw.newOid(oid), "hasLocalSlice");
    // a server's or a proxy's public world has nothing of its own to freeze
    pw.freezeWss();
    // Slice 0 is open but not local, so its wss stays at -1.
    EXPECT_EQ(pw.slice(0).wss(), -1);
}

TEST(PubWorld, FindAndTotals) {
    const PubWorld pw = threeSlices();
    int32_t idx = -1;
    // The lookup goes by id, and the index is the slice's position.
    ASSERT_TRUE(pw.find(world(TheB), idx));
    EXPECT_EQ(idx, 1);
    EXPECT_FALSE(pw.find(world("00000001.00000001:00000008 -1/10 5"), idx));
    EXPECT_EQ(pw.totalSize(), 40);
    // A's -1 is left out rather than added: 20 + 0 gives 20, not 19.
    EXPECT_EQ(pw.totalWss(), 20);
    EXPECT_TRUE(pw.canRepeat());
}

TEST(PubWorld, LearnTakesNewerWorldsAndAddsNewIds) {
    PubWorld pw = threeSlices();
    pw.learn(world("00000001.00000001:00000004 25/40 30")); // B grew
    // The size 5 is below the kept 10 and the wss is equal, so slice 0 keeps its counters.
    pw.learn(world("00000001.00000001:00000002 -1/5 5"));   // an older A
    pw.learn(world("00000001.00000001:00000008 1/2 1"));    // a new id
    ASSERT_EQ(pw.count(), 4);
    EXPECT_EQ(pw.slice(0).size(), 10);
    EXPECT_EQ(pw.slice(1).size(), 40);
    EXPECT_EQ(pw.slice(1).wss(), 25);
    EXPECT_EQ(pw.slice(3).size(), 2);
}

// Only this process produces names in its own world: a peer's copy, whatever it claims,
// would make the next new names repeat old ones.
TEST(PubWorld, LearnLeavesTheLocalSliceAlone) {
    // For a slice that is not local each of these would win over 3 names in an open set: by wss (2
    // > -1), by size (9 > 3), or by both.
    const char *const claims[] = {
        "00000001.00000001:00000002 2/2 1",  // smaller, frozen
        "00000001.00000001:00000002 -1/9 5", // larger
        "00000001.00000001:00000002 9/9 5",  // larger and frozen
    };
    for (const char *claim : claims) {
        SCOPED_TRACE(claim);
        PubWorld pw;
        pw.create(UniqId(1, 1, 2));
        ObjId oid;
        for (int i = 0; i < 3; ++i)
            pw.newOid(oid);
        pw.learn(world(claim));
        pw.learn(world(TheB));
        ASSERT_EQ(pw.count(), 2) << "another id is still learned";
        EXPECT_EQ(pw.localSlice().size(), 3);
        EXPECT_EQ(pw.localSlice().wss(), -1);
        // Taking the first claim would have set the size back to 2, and this call would give the
        // name 3 a second time.
        pw.newOid(oid);
        EXPECT_EQ(oid.name(), 4);
    }
}

TEST(PubWorld, NextSliceTakesTurns) {
    PubWorld pw;
    EXPECT_EQ(pw.nextSlice(), nullptr);
    // The turn starts at the first slice and wraps after the last.
    pw = threeSlices();
    for (const int32_t expected : {0, 1, 2, 0, 1}) {
        const ObjWorld *s = pw.nextSlice();
        ASSERT_NE(s, nullptr);
        // Addresses are compared, since the pointer must lead to the stored slice and not to a
        // copy.
        EXPECT_EQ(s, &pw.slice(expected));
    }
}

TEST(PubWorld, FindSliceOffersOtherOrNewerSlices) {
    PubWorld pw;
    // It takes index 0, so the real slices A and B are at 1 and 2.
    pw.addSlice(ObjWorld()); // an unset id is never offered
    pw.addSlice(world(TheA));
    pw.addSlice(world(TheB));
    const struct {
        const char *asked;
        int32_t start;
        int32_t offered; // -1: none
    } cases[] = {
        {TheA, 1, 2},                                // the next one
        {TheA, 2, 2},                                //
        {TheA, 4, 2},                                // start taken modulo the count
        {TheA, INT32_MAX, 2},                        // a start at the top does not overflow
        {TheB, 2, 1},                                // wraps past the unset slice
        {"00000001.00000001:00000002 -1/9 4", 1, 1}, // its own slice is newer
        {"00000001.00000001:00000008 -1/1 0", 0, 1}, // a stranger gets the first made one
    };
    for (const auto &c : cases) {
        // The search starts at start modulo 3, skips the unset slice and skips the asked world's
        // own slice unless that one is newer. INT32_MAX modulo 3 is 1, which is A itself, so B at
        // 2 is offered. Asking with A at size 9 gets slice 1 back, because its size is 10.
        const ObjWorld *s = pw.findSlice(world(c.asked), c.start);
        if (c.offered < 0)
            EXPECT_EQ(s, nullptr) << c.asked;
        else
            EXPECT_EQ(s, &pw.slice(c.offered)) << c.asked << " from " << c.start;
    }

    PubWorld one;
    one.addSlice(world(TheA));
    // The only slice has the asked id and equal counters, so there is nothing to offer.
    EXPECT_EQ(one.findSlice(world(TheA), 0), nullptr);
    EXPECT_EQ(PubWorld().findSlice(world(TheA), 0), nullptr);
}

TEST(PubWorld, RepeatsFromSlicesThatCanRepeat) {
    PopUnif unif;
    PopModelCfg cfg;
    cfg.popDistr = &unif;
    PopModel model;
    model.configure(cfg);
    const PubWorld pw = threeSlices();
    RndGen gen(5);
    // Both must turn true, which shows that the draws are spread over the slices and do not stay
    // with the first one able to repeat.
    bool seenA = false, seenB = false;
    for (int i = 0; i < 200; ++i) {
        ObjId oid;
        pw.repeatOid(oid, &model, gen);
        EXPECT_TRUE(oid.rpt());
        if (oid.world() == world(TheA).id()) {
            seenA = true;
            // A is open, so any of its 10 names may come up.
            EXPECT_LE(oid.name(), 10);
        } else {
            // the empty slice C never repeats
            ASSERT_EQ(oid.world(), world(TheB).id());
            seenB = true;
            // B's window holds its newest 20 names: 30 - 20 + 1 = 11 up to 30.
            EXPECT_GE(oid.name(), 11);
            EXPECT_LE(oid.name(), 30);
        }
    }
    EXPECT_TRUE(seenA && seenB);

    PubWorld empty;
    empty.addSlice(world(TheC));
    ObjId oid;
    // C is the only slice here and cannot repeat, so no slice is left to choose. Callers have to
    // ask canRepeat first.
    EXPECT_DEATH(empty.repeatOid(oid, &model, gen), "some slice passes the test");
}

class SliceCapTest : public ::testing::Test {
protected:
    // The level is a global, so it is set here instead of relying on what an earlier test left
    // behind.
    void SetUp() override { TheVerbLevel = 0; }
};

TEST_F(SliceCapTest, PeersCannotGrowAPublicWorldWithoutBound) {
    PubWorld pw;
    pw.create(UniqId(9, 9, 2));
    // Counting starts at 1 because the local slice takes one of the places: one local and
    // TheSliceCap - 1 learned slices fill the world exactly.
    for (int32_t i = 1; i < PubWorld::TheSliceCap; ++i)
        ASSERT_TRUE(pw.addSlice(ObjWorld(UniqId(1, 1, 2 * i))));
    EXPECT_EQ(pw.count(), PubWorld::TheSliceCap);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(pw.addSlice(ObjWorld(UniqId(2, 2, 2))));
    EXPECT_FALSE(pw.addSlice(ObjWorld(UniqId(2, 2, 4))));
    // The copy is full as well. Its refused slice must not print a second warning, so the warning
    // cannot be tracked per world. A test that overflowed a world earlier in the same process
    // would use up the one warning expected here.
    PubWorld other = pw;
    EXPECT_FALSE(other.addSlice(ObjWorld(UniqId(2, 2, 6))));
    const std::string out = testing::internal::GetCapturedStdout();
    // one warning for the whole process
    const std::string warning =
        "| warning: a public world holds 4096 slices; worlds learned from peers beyond that are "
        "ignored\n";
    const size_t at = out.find(warning);
    ASSERT_NE(at, std::string::npos) << out;
    // Searching again from one past the first match finds any second warning.
    EXPECT_EQ(out.find(warning, at + 1), std::string::npos) << out;

    EXPECT_EQ(pw.count(), PubWorld::TheSliceCap);
    // known slices still learn
    int32_t idx = -1;
    // A world with only its id set is enough for the lookup.
    ASSERT_TRUE(pw.find(ObjWorld(UniqId(1, 1, 2)), idx));
    // The slice is updated in place, which needs no free place under the cap.
    EXPECT_TRUE(pw.slice(idx).assign(world("00000001.00000001:00000002 -1/3 1")));
    // and the local slice still grows
    ObjId oid;
    pw.newOid(oid);
    EXPECT_EQ(pw.localSlice().size(), 1);
}

TEST(PubWorlds, TotalWssSumsThePositiveOnes) {
    PubWorlds worlds;
    // No worlds give -1, as a public world without slices does.
    EXPECT_EQ(worlds.totalWss(), -1);
    for (const char *text : {TheA, TheB, TheC, "00000001.00000001:00000008 7/9 9"}) {
        // Each text gets a public world of its own, whose ownership moves into the list.
        auto pw = std::make_unique<PubWorld>();
        pw->addSlice(world(text));
        worlds.append(std::move(pw));
    }
    // The open A and the empty C add nothing: 20 + 7 = 27.
    EXPECT_EQ(worlds.totalWss(), 27);
    EXPECT_EQ(&worlds.world(1).slice(0), &worlds[1]->slice(0));
    // Four worlds have the indexes 0 to 3, so 4 is the first one out of range.
    EXPECT_DEATH(worlds.world(4), "viserv < count");
}

} // namespace
