#include "base/AggrStat.h"

#include "support/base/StatRecTestUtil.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Records the samples in list order; an empty list gives the same state as a default record.
AggrStat aggrOf(std::initializer_list<int32_t> samples) {
    AggrStat s;
    for (const int32_t v : samples)
        s.record(v);
    return s;
}

} // namespace

TEST(AggrStatTest, RecordsCountExtremesAndSums) {
    const AggrStat s = aggrOf({5, 3, 9});
    EXPECT_EQ(s.count(), 3);
    EXPECT_EQ(s.min(), 3);
    EXPECT_EQ(s.max(), 9);
    EXPECT_DOUBLE_EQ(s.sum(), 17);
    // 25 + 9 + 81 = 115. The deviation divides by one less than the count: (115 - 17 * 17 / 3) / 2
    // is about 9.33, whose root is 3.0551. Relative to the mean of 5.6667 that is 53.91 percent.
    EXPECT_DOUBLE_EQ(s.sqSum(), 115);
    EXPECT_NEAR(s.mean(), 5.6667, 1e-4);
    EXPECT_NEAR(s.stdDev(), 3.0551, 1e-4);
    EXPECT_NEAR(s.relDevp(), 53.91, 1e-2);
    EXPECT_TRUE(s.sane());
}

TEST(AggrStatTest, SquaresLargeSamplesWithoutOverflow) {
    const AggrStat s = aggrOf({2147483647, 2147483647});
    EXPECT_DOUBLE_EQ(s.sum(), 4294967294.0);
    // The square of this sample does not fit an int32, so it has to be computed in floating point.
    EXPECT_DOUBLE_EQ(s.sqSum(), 2.0 * 2147483647.0 * 2147483647.0);
    // Equal samples must give exactly 0, even where the sums are this large.
    EXPECT_EQ(s.stdDev(), 0);
}

TEST(AggrStatTest, DerivedValuesOfSmallAndDegenerateSets) {
    struct Case {
        const char *name;
        AggrStat stat;
        double mean, stdDev, relDevp;
    };
    // -1 marks a value that cannot be derived: nothing from an empty record, no deviation from one
    // sample. For -1 and 1 the deviation is the root of 2, but a mean of zero allows no ratio, and
    // relDevp() gives -100.
    const Case cases[] = {
        {"empty", aggrOf({}), -1, -1, -1},
        {"one sample", aggrOf({7}), 7, -1, -1},
        {"equal samples", aggrOf({4, 4, 4}), 4, 0, 0},
        {"mean of zero", aggrOf({-1, 1}), 0, 1.4142135623730951, -100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.stat.mean(), c.mean);
        EXPECT_DOUBLE_EQ(c.stat.stdDev(), c.stdDev);
        EXPECT_DOUBLE_EQ(c.stat.relDevp(), c.relDevp);
    }
}

TEST(AggrStatTest, EmptyHasNoExtremes) {
    const AggrStat s;
    EXPECT_EQ(s.count(), 0);
    // A recorded sample can be -1 too, so only the count tells an empty record from a filled one.
    EXPECT_EQ(s.min(), -1);
    EXPECT_EQ(s.max(), -1);
    EXPECT_EQ(s.sum(), 0);
    EXPECT_TRUE(s.sane());
}

TEST(AggrStatTest, MergeCopiesIntoEmptyAndCombinesOtherwise) {
    struct Case {
        const char *name;
        AggrStat left, right;
        int32_t count, min, max;
        double sum, sqSum;
    };
    // The -1 extremes of an empty side must not enter the comparison: {5, 3} merged with nothing
    // keeps its minimum of 3. With both sides filled the sums add up: 8 + 10 = 18 and 34 + 82 =
    // 116.
    const Case cases[] = {
        {"other empty", aggrOf({5, 3}), aggrOf({}), 2, 3, 5, 8, 34},
        {"this empty", aggrOf({}), aggrOf({-2, 6}), 2, -2, 6, 4, 40},
        {"both", aggrOf({5, 3}), aggrOf({1, 9}), 4, 1, 9, 18, 116},
        {"both empty", aggrOf({}), aggrOf({}), 0, -1, -1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AggrStat s = c.left;
        s += c.right;
        EXPECT_EQ(s.count(), c.count);
        EXPECT_EQ(s.min(), c.min);
        EXPECT_EQ(s.max(), c.max);
        EXPECT_DOUBLE_EQ(s.sum(), c.sum);
        EXPECT_DOUBLE_EQ(s.sqSum(), c.sqSum);
    }
}

TEST(AggrStatTest, SaneRejectsImpossibleRecords) {
    AggrStat negCount;
    // The fields are set directly, since these states are meant to contradict what recording
    // produces.
    negCount.theCount = -1;
    AggrStat crossed = aggrOf({1, 2});
    crossed.theMin = 5;
    AggrStat negSquares = aggrOf({1});
    negSquares.theSqSum = -1;
    EXPECT_FALSE(negCount.sane());
    EXPECT_FALSE(crossed.sane());
    EXPECT_FALSE(negSquares.sane());
}

TEST(AggrStatTest, StoresCountMinMaxAndSums) {
    EXPECT_EQ(payloadOf(aggrOf({})), be(0));

    const std::string bytes = payloadOf(aggrOf({5, 3, 9}));
    ASSERT_EQ(bytes.size(), 28u);
    EXPECT_EQ(bytes.substr(0, 12), be(3) + be(3) + be(9)); // min before max

    AggrStat back;
    reload(aggrOf({5, 3, 9}), back);
    expectLoaded(back, aggrOf({5, 3, 9}));
}

TEST(AggrStatTest, LoadingAnEmptyRecordLeavesNothingBehind) {
    AggrStat used = aggrOf({4, 8});
    reload(AggrStat(), used);
    expectLoaded(used, AggrStat());
}

TEST(AggrStatTest, ReportsSevenLines) {
    const std::string text = reportText([](std::ostream &os) {
        aggrOf({5, 3, 9}).report(os, "rep.rptm.");
    });
    EXPECT_EQ(text, "rep.rptm.count:  \t 3\n"
                    "rep.rptm.mean:   \t 5.67\n"
                    "rep.rptm.min:    \t 3\n"
                    "rep.rptm.max:    \t 9\n"
                    "rep.rptm.std_dev:\t 3.06\n"
                    "rep.rptm.rel_dev:\t 53.91\n"
                    "rep.rptm.sum:    \t 17.00\n");
}

TEST(AggrStatTest, ReportsAnEmptyRecordWithoutPrefix) {
    const std::string text = reportText([](std::ostream &os) { AggrStat().report(os, ""); });
    EXPECT_EQ(text, "count:  \t 0\n"
                    "mean:   \t -1.00\n"
                    "min:    \t -1\n"
                    "max:    \t -1\n"
                    "std_dev:\t -1.00\n"
                    "rel_dev:\t -1.00\n"
                    "sum:    \t 0.00\n");
}
