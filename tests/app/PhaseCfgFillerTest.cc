// Phase and sample settings read from a configuration parsed through the language.
#include "app/PhaseCfgFiller.h"
#include "app/StatsSampleCfgFiller.h"
#include "support/app/ParseTestUtil.h"
#include "wkx/PhaseSym.h"
#include "wkx/recordMembers.h"

#include <gtest/gtest.h>

namespace {

// ThePhases keeps its entries as general symbols, so the helper narrows one to PhaseSym by its
// type name. The reference owns nothing and relies on the list still holding the record.
const PhaseSym &PhaseAt(int i) {
    return *symAs<PhaseSym>(WkxSemx::ThePhases[i].get(), "Phase");
}

TEST(PhaseCfgFillerTest, SetMembersAreCopiedAndUnsetOnesStayEmpty) {
    ParseCfg("StatsSample s1 = { name = \"warm\"; capacity = 7; start = 3sec; };\n"
             "Phase full = { name = \"full\"; goal.duration = 2min; goal.xactions = 100;\n"
             "  goal.errors = 0.5%; load_factor_beg = 0.25; load_factor_end = 1.5;\n"
             "  log_stats = false; stats_samples = [ s1 ]; };\n"
             "Phase bare = { name = \"bare\"; goal.errors = 3; };\n"
             "schedule(full, bare);\n");
    ASSERT_EQ(WkxSemx::ThePhases.count(), 2);

    const PhaseCfg full = PhaseCfgFiller::Fill(PhaseAt(0));
    EXPECT_EQ(full.name, "full");
    EXPECT_EQ(full.goal.theDuration, Time(120, 0));
    EXPECT_EQ(full.goal.theXactCount, 100);
    // The percent sign decides which error limit is set: 0.5% becomes the ratio 0.005 and leaves
    // the count unset, while the plain 3 of the second phase becomes a count.
    EXPECT_DOUBLE_EQ(full.goal.theErrors.theRatio, 0.005);
    EXPECT_FALSE(full.goal.theErrors.countSet());
    // Both factors are checked before they are dereferenced; the ASSERT form ends the test here
    // when either is unset.
    ASSERT_TRUE(full.loadFactorBeg && full.loadFactorEnd);
    EXPECT_DOUBLE_EQ(*full.loadFactorBeg, 0.25);
    EXPECT_DOUBLE_EQ(*full.loadFactorEnd, 1.5);
    // Being set and being true are separate here: the record says false, which must not read like
    // a member left out.
    ASSERT_TRUE(full.logStats);
    EXPECT_FALSE(*full.logStats);
    EXPECT_FALSE(full.recurFactorBeg);
    EXPECT_FALSE(full.rptmstat);
    ASSERT_EQ(full.statsSamples.size(), 1u);
    EXPECT_EQ(full.statsSamples[0].name, "warm");
    EXPECT_EQ(full.statsSamples[0].capacity, 7);
    EXPECT_EQ(full.statsSamples[0].start, Time(3, 0));

    const PhaseCfg bare = PhaseCfgFiller::Fill(PhaseAt(1));
    EXPECT_EQ(bare.name, "bare");
    // An error limit alone does not make a goal: isSet() is false although the count of 3 was
    // copied.
    EXPECT_FALSE(bare.goal.isSet());
    EXPECT_EQ(bare.goal.theErrors.theCount, 3);
    EXPECT_FALSE(bare.goal.theErrors.ratioSet());
    EXPECT_FALSE(bare.loadFactorBeg || bare.logStats || bare.waitWssFreeze);
    EXPECT_TRUE(bare.statsSamples.empty());
}

TEST(PhaseCfgFillerTest, LoadControlOnlyWhenTheRecordAsksForIt) {
    ParseCfg(
        "Phase p = { name = \"p\"; goal.duration = 1min;\n"
        "  rptmstat.sample_dur = 10sec; rptmstat.rptm_min = 1sec; rptmstat.rptm_max = 2sec; };\n"
        "schedule(p);\n");
    const PhaseCfg cfg = PhaseCfgFiller::Fill(PhaseAt(0));
    // The three rptmstat members in the record are what makes this part exist; the phases of the
    // first test set none of them and get none.
    ASSERT_TRUE(cfg.rptmstat);
    EXPECT_EQ(cfg.rptmstat->sampleDur, Time(10, 0));
    EXPECT_EQ(cfg.rptmstat->rptmMin, Time(1, 0));
    EXPECT_EQ(cfg.rptmstat->rptmMax, Time(2, 0));
    // A member left out stays unset even when its neighbours are given.
    EXPECT_FALSE(cfg.rptmstat->loadDelta);
}

TEST(PhaseCfgFillerTest, ScheduledSamplesInOrder) {
    ParseCfg("StatsSample a = { capacity = 5; start = 1min; };\n"
             "StatsSample b = { name = \"b\"; start = 2sec; };\n"
             "schedule(a, b);\n");
    const std::vector<StatsSampleCfg> cfgs =
        StatsSampleCfgFiller::FillAll(WkxSemx::TheStatsSamples);
    ASSERT_EQ(cfgs.size(), 2u);
    // The missing name stays unset and is not replaced by the variable's name, a.
    EXPECT_FALSE(cfgs[0].name);
    EXPECT_EQ(cfgs[0].capacity, 5);
    EXPECT_EQ(cfgs[0].start, Time(60, 0));
    EXPECT_EQ(cfgs[1].name, "b");
    // An unset capacity reads as -1, so it cannot be mistaken for a capacity of 0.
    EXPECT_EQ(cfgs[1].capacity, -1);
}

} // namespace
