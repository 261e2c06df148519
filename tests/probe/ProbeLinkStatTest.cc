/*
 * Checks how traffic on one link is turned into a rate and how the statistics of several links are
 * added up. Sizes are collected in histograms, whose sums feed the rate, while the first and last
 * activity give the span.
 */
#include "probe/ProbeLinkStat.h"

#include <gtest/gtest.h>

TEST(ProbeLinkStatTest, MbpsOverSpan) {
    struct Case {
        const char *name;
        int64_t bytes;
        Time span;
        double mbps;
    };
    // A megabit is 2^20 bits here: 10485760 bytes times 8 over 10 seconds gives 8.00. A span that
    // is unset, zero or negative gives -1 instead of a division.
    const Case cases[] = {
        {"ten MB in ten seconds", 10485760, Time(10, 0), 8.00},
        {"zero span", 10485760, Time(0, 0), -1},
        {"negative span", 1000, Time(-1, 0), -1},
        {"unset span", 1000, Time(), -1},
        {"microseconds only", 131072, Time(0, 500000), 2.00},
        {"no bytes", 0, Time(5, 0), 0.00},
    };
    for (const Case &c : cases) {
        Log2Hist sizes;
        // The total is recorded in pieces of at most 16384 bytes, since the rate depends on their
        // sum.
        for (int64_t left = c.bytes; left > 0; left -= 16384)
            sizes.record(static_cast<int32_t>(left < 16384 ? left : 16384));
        EXPECT_DOUBLE_EQ(c.mbps, ProbeLinkStat::Mbps(sizes, c.span)) << c.name;
    }
}

TEST(ProbeLinkStatTest, SumsSpanTheEarliestAndLatestActivity) {
    ProbeLinkStat a;
    a.readSizes.record(100);
    a.connCount = 2;
    a.errCount = 1;
    a.firstActivity = Time(105, 0);
    a.lastActivity = Time(110, 0);

    ProbeLinkStat b;
    b.readSizes.record(50);
    b.writeSizes.record(70);
    b.connCount = 3;
    b.firstActivity = Time(100, 500);
    b.lastActivity = Time(108, 0);

    ProbeLinkStat idle; // unset times take no part

    ProbeLinkStat total;
    // Idle is added first and last, so an unset time must neither count as the earliest nor
    // replace a set one.
    total += idle;
    total += a;
    total += b;
    total += idle;
    EXPECT_EQ(2, total.readSizes.stats().count());
    EXPECT_DOUBLE_EQ(150, total.readSizes.stats().sum());
    EXPECT_EQ(1, total.writeSizes.stats().count());
    EXPECT_EQ(5, total.connCount);
    EXPECT_EQ(1, total.errCount);
    EXPECT_EQ(Time(100, 500), total.firstActivity);
    EXPECT_EQ(Time(110, 0), total.lastActivity);
    // From 100.000500 to 110.000000, taken from different links, is 9.999500 seconds.
    EXPECT_EQ(Time(9, 999500), total.span());
}

TEST(ProbeLinkStatTest, CountsSaturate) {
    ProbeLinkStat a;
    a.connCount = INT32_MAX;
    ProbeLinkStat b;
    b.connCount = 5;
    a += b;
    a.noteConn();
    EXPECT_EQ(INT32_MAX, a.connCount);
}
