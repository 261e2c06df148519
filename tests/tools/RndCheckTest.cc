// The distribution tester's recording of trials: clamping and truncation.
#include "tools/RndCheck.h"

#include "base/Log2Hist.h"
#include "xstd/ConstDistr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

// A plain C++ cast of a double outside the int32 range, or of NaN, is undefined, so the table
// fixes those results. The halves 2147483647.5 and -2147483648.5 sit just past the limits and are
// exact in a double.
TEST(RndCheckTest, RecordedClampsToInt32AndDropsTheFraction) {
    const struct {
        double trial;
        int32_t recorded;
    } cases[] = {
        {5.9, 5},
        {-1.5, -1}, // toward zero, not down
        {-0.5, 0},
        {2147483647.0, INT32_MAX},
        {2147483647.5, INT32_MAX},
        {1e12, INT32_MAX},
        {HUGE_VAL, INT32_MAX},
        {-2147483648.0, INT32_MIN},
        {-2147483648.5, INT32_MIN},
        {-1e12, INT32_MIN},
        {-HUGE_VAL, INT32_MIN},
        {NAN, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RndCheck::Recorded(c.trial), c.recorded) << "trial " << c.trial;
}

TEST(RndCheckTest, DrawRecordsEveryTrialInTheHistogram) {
    // The range starts at 0, so the trial -3e9, recorded as INT32_MIN, lands in slot 0, yet the
    // stats still report its value. Both draws fill this one histogram: 3 + 2 = 5.
    Log2Hist hist(0, 2147483647);
    ConstDistr below(nullptr, -3e9);
    RndCheck::Draw(below, 3, hist);
    ConstDistr above(nullptr, 3e9);
    RndCheck::Draw(above, 2, hist);

    EXPECT_EQ(hist.stats().count(), 5);
    EXPECT_EQ(hist.stats().min(), INT32_MIN);
    EXPECT_EQ(hist.stats().max(), INT32_MAX);
    EXPECT_EQ(hist.bins()[0], 3);             // below the range
    EXPECT_EQ(hist.bins()[hist.binMax()], 2); // the last slot
}
