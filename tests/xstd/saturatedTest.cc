/*
 * Pins arithmetic that stops at the nearest end of the range instead of wrapping, for 32-bit sums,
 * doubles converted to int64_t and Time values.
 */
#include "xstd/saturated.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(SaturatedTest, Int32Sums) {
    const struct {
        int32_t a, b, sum;
    } cases[] = {
        {2, 3, 5},
        {INT32_MAX, 1, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MIN, -1, INT32_MIN},
        {INT32_MIN, INT32_MAX, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SaturatedSum(c.a, c.b), c.sum) << c.a << " + " << c.b;
    // The low 32 bits of 2 to the 40th are zero, so plain narrowing would give 0 here.
    EXPECT_EQ(SaturatedInt32(int64_t{1} << 40), INT32_MAX);
    EXPECT_EQ(SaturatedInt32(-(int64_t{1} << 40)), INT32_MIN);
}

TEST(SaturatedTest, DoublesToInt64) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double v;
        int64_t i;
    } cases[] = {
        {2.7, 2},
        {-2.7, -2},
        {1e30, INT64_MAX},
        {-1e30, INT64_MIN},
        {inf, INT64_MAX},
        {-inf, INT64_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClampedInt64(c.v), c.i) << c.v;
}

TEST(SaturatedTest, TimeSums) {
    // 600000 + 500000 passes 1000000, so one second carries over: 1 + 2 + 1 = 4, with 100000 left.
    EXPECT_EQ(SaturatedSum(Time(1, 600000), Time(2, 500000)), Time(4, 100000));
    EXPECT_EQ(SaturatedSum(Time(INT32_MAX, 0), Time(0, 999999)), Time(INT32_MAX, 999999));
    // Here the carry alone overflows the seconds, and both parts go to their maximum.
    EXPECT_EQ(SaturatedSum(Time(INT32_MAX, 1), Time(0, 999999)), Time(INT32_MAX, 999999));
    EXPECT_EQ(SaturatedSum(Time(INT32_MAX - 3, 0), Time(5, 0)), Time(INT32_MAX, 999999));
}
