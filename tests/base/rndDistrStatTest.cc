/*
 * Checks the aggregate that rndDistrStat builds by drawing a number of trials, multiplying each by
 * a factor and recording it as an int32. Constant distributions pin down the conversion, a uniform
 * one checks the spread and mean, and the remaining tests cover zero trials, NaN and a null
 * distribution.
 */
#include "base/rndDistrStat.h"
#include "xstd/ConstDistr.h"
#include "xstd/UnifDistr.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// a distribution whose trials are no number
class NanDistr : public RndDistr {
public:
    NanDistr() : RndDistr(nullptr) {}
    const char *pdfName() const override { return "nan"; }
    double trial() override { return std::numeric_limits<double>::quiet_NaN(); }
    double mean() const override { return -1; }
    double stdDev() const override { return 0; }
};

} // namespace

TEST(rndDistrStatTest, ScalesClampsAndTruncatesEachTrial) {
    const struct {
        double value, factor;
        int32_t sample;
    } cases[] = {
        {2.5, 2, 5},
        {2.7, 1, 2},
        {-2.7, 1, -2},
        {0.4, 1000, 400},
        {3, 1e10, 2147483647},
        {-3, 1e10, -2147483647 - 1},
        {1e300, 1, 2147483647},
        {2147483646.9, 1, 2147483646},
    };
    for (const auto &c : cases) {
        // All four trials are equal, so min and max both expose the converted sample. Truncation
        // goes toward zero, making -2.7 into -2, and 3 x 1e10 is clamped to the int32 maximum.
        ConstDistr d(c.value);
        const AggrStat s = rndDistrStat(&d, c.factor, 4);
        EXPECT_EQ(s.count(), 4);
        EXPECT_EQ(s.min(), c.sample) << c.value << " x " << c.factor;
        EXPECT_EQ(s.max(), c.sample) << c.value << " x " << c.factor;
        EXPECT_DOUBLE_EQ(s.sum(), 4.0 * c.sample);
    }
}

TEST(rndDistrStatTest, SamplesTheDistribution) {
    UnifDistr d(0, 1);
    const AggrStat s = rndDistrStat(&d, 1000, 10000);
    EXPECT_EQ(s.count(), 10000);
    EXPECT_GE(s.min(), 0);
    EXPECT_LE(s.max(), 999);
    // Truncated samples run from 0 to 999, with mean 499.5. Over 10000 trials the mean's standard
    // error is about 2.9, so 15 leaves ample room.
    EXPECT_NEAR(s.mean(), 499.5, 15);
}

TEST(rndDistrStatTest, NoTrialsGiveAnEmptyAggregate) {
    ConstDistr d(1);
    EXPECT_EQ(rndDistrStat(&d, 1, 0).count(), 0);
}

TEST(rndDistrStatTest, ANanTrialRecordsZero) {
    NanDistr d;
    const AggrStat s = rndDistrStat(&d, 1, 3);
    // A NaN trial still counts as a sample, with value 0.
    EXPECT_EQ(s.count(), 3);
    EXPECT_EQ(s.min(), 0);
    EXPECT_EQ(s.max(), 0);
}

TEST(rndDistrStatDeathTest, WithoutADistribution) {
    EXPECT_DEATH(rndDistrStat(nullptr, 1, 1), "assertion failed: 'd'");
}
