/*
 * Checks how OidGenStat counts pairs of calls: recordNeed() says which kind of oid is wanted and
 * recordGen() which kind was made. The two must alternate, starting with a need. Needs and
 * generations are each counted under their own kind, and a pair whose kinds differ also counts as
 * a lack under the needed kind. The same twelve counters are then merged, stored, loaded and
 * reported.
 */
#include "base/OidGenStat.h"
#include "support/base/StatRecTestUtil.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Counts = std::array<int32_t, 4>;

// The three helpers gather one group into an array, so that a failed comparison shows all four
// kinds together.
Counts needs(const OidGenStat &s) {
    return {s.need(0), s.need(1), s.need(2), s.need(3)};
}
Counts lacks(const OidGenStat &s) {
    return {s.lack(0), s.lack(1), s.lack(2), s.lack(3)};
}
Counts gens(const OidGenStat &s) {
    return {s.gen(0), s.gen(1), s.gen(2), s.gen(3)};
}

} // namespace

TEST(OidGenStatTest, StartsWithNothingCounted) {
    const OidGenStat s;
    EXPECT_EQ(needs(s), (Counts{0, 0, 0, 0}));
    EXPECT_EQ(lacks(s), (Counts{0, 0, 0, 0}));
    EXPECT_EQ(gens(s), (Counts{0, 0, 0, 0}));
}

TEST(OidGenStatTest, NeedLackAndGenerationByKind) {
    // kinds: 0 new private, 1 new public, 2 repeated private, 3 repeated public
    const struct {
        bool needRep, needPub, genRep, genPub;
        Counts need, lack, gen;
    } cases[] = {
        {true, false, false, false, {0, 0, 1, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}},
        {false, false, false, false, {1, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}},
        {false, true, false, true, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}},
        {true, true, true, false, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 1, 0}},
        {false, true, true, true, {0, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}},
        {true, true, true, true, {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 1}},
    };
    for (const auto &c : cases) {
        OidGenStat s;
        s.recordNeed(c.needRep, c.needPub);
        s.recordGen(c.genRep, c.genPub);
        EXPECT_EQ(needs(s), c.need);
        EXPECT_EQ(lacks(s), c.lack);
        EXPECT_EQ(gens(s), c.gen);
    }
}

TEST(OidGenStatDeathTest, NeedsAndGenerationsAlternate) {
    OidGenStat s;
    // The dying call runs in a child process, so this record keeps its state and the next
    // recordNeed() is still its first. After the second death check it is waiting for a
    // generation, which is why recordGen() succeeds there.
    EXPECT_DEATH(s.recordGen(false, false), "assertion failed: 'waitForGen'");
    s.recordNeed(false, false);
    EXPECT_DEATH(s.recordNeed(false, false), "assertion failed: '!waitForGen'");
    s.recordGen(false, false);
    s.recordNeed(true, true); // waiting again only after a generation
}

TEST(OidGenStatTest, MergeAddsEveryCounter) {
    OidGenStat a;
    a.recordNeed(true, false);
    a.recordGen(false, false);
    OidGenStat b;
    b.recordNeed(true, false);
    b.recordGen(true, true);
    b.recordNeed(false, true);
    b.recordGen(false, true);
    // Both records have finished their last pair when they are merged. The two repeated private
    // needs were both missed, by kinds 0 and 3, so need[2] and lack[2] become 2, while the
    // generations stay spread over their own kinds.
    a += b;
    EXPECT_EQ(needs(a), (Counts{0, 1, 2, 0}));
    EXPECT_EQ(lacks(a), (Counts{0, 0, 2, 0}));
    EXPECT_EQ(gens(a), (Counts{1, 1, 0, 1}));
}

namespace {

// needs of kinds 0, 1 x 2, 2 x 3 and 3 x 4, each followed by a generation
OidGenStat filled() {
    OidGenStat s;
    // Each row holds the repeated and public flags of the need and then those of the generation.
    // Rows 3, 5, 6 and 10 have differing pairs, which gives the lacks 0, 1, 2, 1. Each kind gets a
    // different need count, so swapped counters would show in the stored words and in the report.
    const bool flags[][4] = {{false, false, false, false}, {false, true, false, true},
                             {false, true, true, true},    {true, false, true, false},
                             {true, false, false, false},  {true, false, false, true},
                             {true, true, true, true},     {true, true, true, true},
                             {true, true, true, true},     {true, true, false, false}};
    for (const auto &f : flags) {
        s.recordNeed(f[0], f[1]);
        s.recordGen(f[2], f[3]);
    }
    return s;
}

} // namespace

TEST(OidGenStatTest, StoresNeedThenLackThenGeneration) {
    const OidGenStat s = filled();
    ASSERT_EQ(needs(s), (Counts{1, 2, 3, 4}));
    ASSERT_EQ(lacks(s), (Counts{0, 1, 2, 1}));
    ASSERT_EQ(gens(s), (Counts{3, 2, 1, 4}));
    EXPECT_EQ(payloadOf(s), words({1, 2, 3, 4, 0, 1, 2, 1, 3, 2, 1, 4}));

    OidGenStat loaded;
    // The target has already counted a pair, so the comparison also shows that loading replaces
    // the counters: adding to them would make need[0] 2 instead of 1.
    loaded.recordNeed(false, false);
    loaded.recordGen(false, false);
    reload(s, loaded);
    EXPECT_EQ(needs(loaded), needs(s));
    EXPECT_EQ(lacks(loaded), lacks(s));
    EXPECT_EQ(gens(loaded), gens(s));
}

TEST(OidGenStatTest, ReportsEachGroupByKind) {
    // The 3 in the first line does not follow the counters: a record with a single pair reports it
    // too.
    EXPECT_EQ(reportOf(filled(), "oid_gen."), "oid_gen.categories.count:\t 3\n"
                                              "oid_gen.need.new_prv.count:\t 1\n"
                                              "oid_gen.need.new_pub.count:\t 2\n"
                                              "oid_gen.need.rep_prv.count:\t 3\n"
                                              "oid_gen.need.rep_pub.count:\t 4\n"
                                              "oid_gen.lack.new_prv.count:\t 0\n"
                                              "oid_gen.lack.new_pub.count:\t 1\n"
                                              "oid_gen.lack.rep_prv.count:\t 2\n"
                                              "oid_gen.lack.rep_pub.count:\t 1\n"
                                              "oid_gen.gen.new_prv.count:\t 3\n"
                                              "oid_gen.gen.new_pub.count:\t 2\n"
                                              "oid_gen.gen.rep_prv.count:\t 1\n"
                                              "oid_gen.gen.rep_pub.count:\t 4\n");
}
