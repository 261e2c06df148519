/*
 * Checks how MantExp splits a double into an integer mantissa and a binary exponent, and how
 * value() joins them again or gives -1 for what it cannot represent.
 */
#include "xstd/MantExp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct EncodeCase {
    double x;
    int32_t mant;
    int32_t exp;
};

TEST(MantExpTest, EncodesAScaledMantissaAndABinaryExponent) {
    // 3.0 is 0.75 * 2^2, and 0.75 * 2147483647 is 1610612735.25, so the mantissa is 1610612735 and
    // the exponent 2.
    const EncodeCase cases[] = {
        {1.0, 1073741823, 1},
        {0.0, 0, 0},
        {0.5, 1073741823, 0},
        {3.0, 1610612735, 2},
        // floor rounds a negative mantissa away from zero
        {-1.0, -1073741824, 1},
        {1024.0, 1073741823, 11},
    };
    for (const EncodeCase &c : cases) {
        const MantExp me(c.x);
        EXPECT_EQ(c.mant, me.mant()) << c.x;
        EXPECT_EQ(c.exp, me.exp()) << c.x;
    }
}

TEST(MantExpTest, ValueRoundTrips) {
    const double values[] = {1.0, -1.0, 0.1, 123456.789, -0.000321, 1e300, 1e-300, 2147483647.0};
    // The tolerance is relative, since the values run from 1e-300 to 1e300; flooring the mantissa
    // makes the round trip inexact.
    for (const double x : values)
        EXPECT_NEAR(x, MantExp(x).value(), std::fabs(x) * 1e-9) << x;
    EXPECT_EQ(0.0, MantExp(0.0).value());
}

TEST(MantExpTest, ExponentBeyond1024ReadsAsMinusOne) {
    EXPECT_EQ(-1.0, MantExp(1073741823, 1025).value());
    EXPECT_EQ(-1.0, MantExp(1073741823, -1025).value());
    EXPECT_NEAR(1.0, MantExp(1073741823, 1).value(), 1e-9);
}

TEST(MantExpTest, NonFiniteValuesReadAsMinusOne) {
    EXPECT_EQ(-1.0, MantExp(std::numeric_limits<double>::quiet_NaN()).value());
    EXPECT_EQ(-1.0, MantExp(std::numeric_limits<double>::infinity()).value());
    EXPECT_EQ(-1.0, MantExp(-std::numeric_limits<double>::infinity()).value());
}

} // namespace
