/*
 * Checks how byte counts are printed with a unit and how Size calculates. Printing borrows the
 * stream's formatting, so the cases also check that the stream gets it back.
 */
#include "xstd/Size.h"

#include "xstd/gadgets.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

struct PrintCase {
    int64_t bytes;
    const char *expected;
};

TEST(SizeTest, PrintSizeThresholds) {
    // The unit is chosen before rounding: 1073741823 is one byte short of a gigabyte, so it prints
    // as 1024.000MB.
    const PrintCase cases[] = {
        {0, "0"},
        {-1, "-1"},
        {1023, "1023"},
        {1024, "1.000KB"},
        {1536, "1.500KB"},
        {1048575, "1023.999KB"},
        {1048576, "1.000MB"},
        {1073741823, "1024.000MB"},
        {1073741824, "1.000GB"},
        {INT64_C(3221225472), "3.000GB"},
    };
    for (const PrintCase &c : cases) {
        std::ostringstream os;
        // Sizes show three decimals whatever the stream is set to, and the precision of 2 must be
        // back afterwards.
        configureStream(os, 2);
        printSize(os, c.bytes);
        EXPECT_EQ(c.expected, os.str()) << c.bytes;
        EXPECT_EQ(2, os.precision()) << c.bytes;
    }
}

TEST(SizeTest, PrintsThroughPrintSize) {
    std::ostringstream os;
    configureStream(os, 2);
    os << Size(1536) << ' ' << Size(1023) << ' ' << 1.5;
    EXPECT_EQ("1.500KB 1023 1.50", os.str());
}

TEST(SizeTest, ArithmeticGivesTheNewValue) {
    Size s(5);
    s += 3;
    EXPECT_EQ(8, s.byte());
    s -= 10;
    EXPECT_EQ(-2, s.byte());
    s *= -4;
    EXPECT_EQ(8, s.byte());
    EXPECT_EQ(9, s + 1);
    Size big(INT32_MAX);
    // The value wraps at 32 bits instead of widening.
    big += 1;
    EXPECT_EQ(INT32_MIN, big.byte());
}

} // namespace
