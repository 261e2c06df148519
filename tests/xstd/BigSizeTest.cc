/*
 * Checks a size kept as a count of chunks, each of 2147483647 bytes, plus an int32 rest. Tables
 * compare both parts after construction, arithmetic and scaling, since different splits can stand
 * for the same number of bytes. Comparisons and printing are then checked on the total, and the
 * death tests mark where the chunk count or byte() gives up.
 */
#include "xstd/BigSize.h"

#include "xstd/gadgets.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

namespace {

std::string printed(const BigSize &s) {
    std::ostringstream os;
    configureStream(os, 2);
    os << s;
    return os.str();
}

// subInt() changes its object, so this works on a copy and lets a table row hold the result as an
// expression.
BigSize minus(BigSize s, const int n) {
    s.subInt(n);
    return s;
}

// The total is cnt * 2147483647 + rest, and the rest may be negative.
struct ValueCase {
    const char *name;
    BigSize got;
    int32_t cnt;
    int32_t rest;
};

void expectValues(const ValueCase *begin, const ValueCase *end) {
    for (const ValueCase *c = begin; c != end; ++c) {
        EXPECT_EQ(c->cnt, c->got.cnt()) << c->name;
        EXPECT_EQ(c->rest, c->got.rest()) << c->name;
    }
}

// MBy counts 1048576 bytes per megabyte but carries at 2047, so MBy(2048) is one chunk and one
// megabyte. MBd splits in proportion: 4094 + 1023.5 is two and a half chunks, with a rest of
// 1073741823 after truncation.
TEST(BigSizeTest, Construction) {
    const ValueCase cases[] = {
        {"default", BigSize(), 0, 0},
        {"int", BigSize(-1), 0, -1},
        {"MBy(1)", BigSize::MBy(1), 0, 1048576},
        {"MBy(2046)", BigSize::MBy(2046), 0, 2046 * 1048576},
        // a chunk is reached at 2047 megabytes
        {"MBy(2047)", BigSize::MBy(2047), 1, 0},
        {"MBy(2048)", BigSize::MBy(2048), 1, 1048576},
        {"MBy(-1)", BigSize::MBy(-1), 0, -1048576},
        // 1/2047 of a chunk: (1 / 2047) * 2147483647 truncated
        {"MBd(1)", BigSize::MBd(1), 0, 1049088},
        {"MBd(2047)", BigSize::MBd(2047), 1, 0},
        {"MBd(4094 + 2047/2)", BigSize::MBd(4094 + 2047 / 2.0), 2, 1073741823},
        {"MBd(-2047)", BigSize::MBd(-2047), -1, 0},
        {"Byd(1048576)", BigSize::Byd(1048576), 0, 1049088},
    };
    expectValues(std::begin(cases), std::end(cases));
}

// 2147483000 + 2000 is 2147485000, too large for an int32, so one chunk is carried and 1353
// remain. Without overflow nothing is evened out: (1,1) - (0,2) stays (1,-1). INT_MIN cannot be
// negated in an int32, so subtracting it from 0 has to give one chunk and 1.
TEST(BigSizeTest, CarriesAndBorrowsMoveAChunkOnlyOnInt32Overflow) {
    const ValueCase cases[] = {
        {"2147483647 + 1", BigSize(2147483647) + BigSize(1), 1, 1},
        {"2147483647 + 0", BigSize(2147483647) + BigSize(0), 0, 2147483647},
        {"2147483000 + 2000", BigSize(2147483000) + BigSize(2000), 1, 1353},
        {"5 + -10", BigSize(5) + BigSize(-10), 0, -5},
        {"(1,1) + (2,3)", BigSize(1, 1) + BigSize(2, 3), 3, 4},
        {"0 subInt 5", minus(BigSize(0), 5), 0, -5},
        {"INT_MIN subInt 1", minus(BigSize(INT_MIN), 1), -1, -2},
        {"0 subInt -7", minus(BigSize(0), -7), 0, 7},
        {"0 subInt INT_MIN", minus(BigSize(0), INT_MIN), 1, 1},
        {"INT_MAX subInt INT_MIN", minus(BigSize(INT_MAX), INT_MIN), 2, 1},
        {"(1,1) - (0,2)", BigSize(1, 1) - BigSize(0, 2), 1, -1},
        {"(3,5) - (1,2)", BigSize(3, 5) - BigSize(1, 2), 2, 3},
        {"INT_MIN - 1", BigSize(INT_MIN) - BigSize(1), -1, -2},
        {"0 - INT_MIN", BigSize(0) - BigSize(INT_MIN), 1, 1},
    };
    expectValues(std::begin(cases), std::end(cases));
}

// The chunk count is floored as well, so the rest is not negative in these rows: -100 bytes become
// -1 chunk and 2147483647 - 100 = 2147483547.
TEST(BigSizeTest, ScalingFloorsTheByteCount) {
    const ValueCase cases[] = {
        {"1000 * 2.5", BigSize(1000) * 2.5, 0, 2500},
        {"2147483647 * 2", BigSize(2147483647) * 2, 2, 0},
        {"(1,5) * 1", BigSize(1, 5) * 1, 1, 5},
        {"100 * -1", BigSize(100) * -1, -1, 2147483547},
        {"7 * 0.5", BigSize(7) * 0.5, 0, 3},
    };
    expectValues(std::begin(cases), std::end(cases));
}

TEST(BigSizeTest, ByteCountsAndRatio) {
    EXPECT_EQ(42, BigSize(42).byte());
    EXPECT_DOUBLE_EQ(2147483648.0, BigSize(1, 1).byted());
    EXPECT_DOUBLE_EQ(-2147483649.0, BigSize(-1, -2).byted());
    EXPECT_DOUBLE_EQ(2.5, BigSize(10) / BigSize(4));
}

// The first pair differs in both parts but has the same total, 2147483646, so comparing field by
// field would fail.
TEST(BigSizeTest, ComparisonsUseTheByteCount) {
    EXPECT_TRUE(BigSize(1, -1) == BigSize(0, 2147483646));
    EXPECT_TRUE(BigSize(1, 0) > BigSize(2147483646));
    EXPECT_TRUE(BigSize(-1) < BigSize(0));
    EXPECT_TRUE(BigSize(5) <= BigSize(5));
    EXPECT_TRUE(BigSize(5) != BigSize(6));
}

// byte() gives up as soon as there is a chunk, even with a rest of 0. The third case yields
// exactly INT_MAX chunks, the first count refused, as the upper bound is exclusive.
TEST(BigSizeTest, FailuresAbort) {
    EXPECT_DEATH(BigSize(1, 0).byte(),
                 "src/xstd/BigSize\\.cc:[0-9]+: assertion failed: 'theCnt == 0'");
    const char *const chunks = "assertion failed: 'INT_MIN <= fullCh && fullCh < INT_MAX'";
    EXPECT_DEATH(BigSize::MBd(1e20), chunks);
    EXPECT_DEATH(BigSize::MBd(2047.0 * 2147483647.0), chunks);
    EXPECT_DEATH(BigSize(1, 0) * 1e20, chunks);
}

struct PrintCase {
    BigSize s;
    const char *expected;
};

// Bytes are used below 102400, not below 1024, and a value just under the next unit keeps its own,
// so 1048575 prints as 1024.00KB. A non-zero chunk count selects GB whatever the total:
// (1,-2147483647) is zero bytes but prints as 0.00GB.
TEST(BigSizeTest, PrintThresholds) {
    const PrintCase cases[] = {
        {BigSize(0), "0"},
        {BigSize(1), "1Byte"},
        {BigSize(-5), "-5Byte"},
        {minus(BigSize(0), 5), "-5Byte"},
        {BigSize(102399), "102399Byte"},
        {BigSize(102400), "100.00KB"},
        {BigSize(1048575), "1024.00KB"},
        {BigSize(1572864), "1.50MB"},
        {BigSize(1073741823), "1024.00MB"},
        {BigSize(1073741824), "1.00GB"},
        {BigSize::MBy(2047), "2.00GB"},
        {BigSize(1, -2147483647), "0.00GB"},
        {BigSize(2, 1073741824), "5.00GB"},
    };
    for (const PrintCase &c : cases)
        EXPECT_EQ(c.expected, printed(c.s)) << c.s.cnt() << "," << c.s.rest();
}

} // namespace
