/*
 * Checks the counters for response times, sizes, hits and misses. TmSzStat pairs a time statistic
 * with a size statistic, HitRatioStat holds one TmSzStat for hits and one for misses, and
 * ProtoStat adds a timeout count on top. The tests fill these from fixed samples, then check the
 * derived numbers, merging with +=, a reload into a fresh object, reset() and the report text.
 * Report lines are checked by index, so a line added to an inner report shifts the indexes of the
 * outer ones.
 */
#include "base/HitRatioStat.h"

#include "base/ProtoStat.h"
#include "base/TmSzStat.h"
#include "support/base/StatRecTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void recordN(TmSzStat &s, const int n, const Time &tm, const int32_t size) {
    for (int i = 0; i < n; ++i)
        s.record(tm, size);
}

// Hits take 100 ms and misses 200 ms, so the time statistics tell which side a sample came from.
HitRatioStat ratioOf(const int hits, const int32_t hitSize, const int misses,
                     const int32_t missSize) {
    HitRatioStat s;
    recordN(s.theHits, hits, Time(0, 100000), hitSize);
    recordN(s.theMisses, misses, Time(0, 200000), missSize);
    return s;
}

} // namespace

TEST(TmSzStatTest, RecordsMillisecondsAndBytes) {
    TmSzStat s;
    // 1 s and 500999 us is 1500.999 ms and must be stored as 1500: the fraction is cut, not
    // rounded.
    s.record(Time(1, 500999), 300);
    s.record(Time(0, 20000), 100);
    EXPECT_EQ(s.count(), 2);
    EXPECT_EQ(s.rptm().max(), 1500);
    EXPECT_EQ(s.rptm().min(), 20);
    EXPECT_DOUBLE_EQ(s.size().sum(), 400);

    TmSzStat other;
    other.record(Time(2, 0), 50);
    // Merging must widen the extremes on both sides: 2000 ms is a new maximum time and 50 bytes a
    // new minimum size.
    s += other;
    EXPECT_EQ(s.rptm().max(), 2000);
    EXPECT_EQ(s.size().min(), 50);

    TmSzStat back;
    reload(s, back);
    expectLoaded(back, s);

    s.reset();
    EXPECT_EQ(s.count(), 0);
    EXPECT_EQ(s.rptm().count(), 0);
}

TEST(TmSzStatTest, ReportsTimesThenSizes) {
    TmSzStat s;
    s.record(Time(0, 8000), 512);
    // One sample has no deviation to compute, so both deviation lines show -1.00.
    EXPECT_EQ(reportText([&](std::ostream &os) { s.report(os, "ims."); }),
              "ims.rptm.count:  \t 1\n"
              "ims.rptm.mean:   \t 8.00\n"
              "ims.rptm.min:    \t 8\n"
              "ims.rptm.max:    \t 8\n"
              "ims.rptm.std_dev:\t -1.00\n"
              "ims.rptm.rel_dev:\t -1.00\n"
              "ims.rptm.sum:    \t 8.00\n"
              "ims.size.count:  \t 1\n"
              "ims.size.mean:   \t 512.00\n"
              "ims.size.min:    \t 512\n"
              "ims.size.max:    \t 512\n"
              "ims.size.std_dev:\t -1.00\n"
              "ims.size.rel_dev:\t -1.00\n"
              "ims.size.sum:    \t 512.00\n");
}

TEST(HitRatioStatTest, RatiosByObjectsAndBytes) {
    struct Case {
        const char *name;
        HitRatioStat stat;
        double objRatio, objPercent, byteRatio, bytePercent;
    };
    // The second case tells objects from bytes: 1 hit of 4 objects is 0.25, while 4000 of 4000 + 3
    // * 2000 bytes is 0.40. A ratio with nothing to divide by is -1, which differs from the plain
    // 0 of misses without hits.
    const Case cases[] = {
        {"40 of 100", ratioOf(40, 100, 60, 100), 0.40, 40, 0.40, 40},
        {"bytes 4000 of 10000", ratioOf(1, 4000, 3, 2000), 0.25, 25, 0.40, 40},
        {"nothing", ratioOf(0, 0, 0, 0), -1, -1, -1, -1},
        {"no hits", ratioOf(0, 0, 5, 10), 0, 0, 0, 0},
        {"no bytes", ratioOf(2, 0, 2, 0), 0.5, 50, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.stat.objRatio(), c.objRatio);
        EXPECT_DOUBLE_EQ(c.stat.objPercent(), c.objPercent);
        EXPECT_DOUBLE_EQ(c.stat.byteRatio(), c.byteRatio);
        EXPECT_DOUBLE_EQ(c.stat.bytePercent(), c.bytePercent);
    }
}

TEST(HitRatioStatTest, TotalMergeAndRoundTrip) {
    HitRatioStat s = ratioOf(4, 10, 6, 20);
    const TmSzStat total = s.total();
    EXPECT_EQ(total.count(), 10);
    // 4 hits of 10 bytes and 6 misses of 20 bytes: 40 + 120.
    EXPECT_DOUBLE_EQ(total.size().sum(), 160);
    EXPECT_EQ(total.rptm().min(), 100);
    EXPECT_EQ(total.rptm().max(), 200);

    s += ratioOf(1, 10, 0, 0);
    EXPECT_EQ(s.theHits.count(), 5);

    HitRatioStat back;
    reload(s, back);
    expectLoaded(back.theHits, s.theHits);
    expectLoaded(back.theMisses, s.theMisses);

    s.reset();
    EXPECT_EQ(s.total().count(), 0);
}

TEST(HitRatioStatTest, ReportsRatiosThenHitsThenMisses) {
    const HitRatioStat s = ratioOf(40, 100, 60, 100);
    const std::vector<std::string> lines =
        splitLines(reportText([&](std::ostream &os) { s.report(os, "p.", "hit", "miss"); }));
    ASSERT_EQ(lines.size(), 2u + 14 + 14);
    EXPECT_EQ(lines[0], "p.hit.ratio.obj: \t 40.00");
    EXPECT_EQ(lines[1], "p.hit.ratio.byte:\t 40.00");
    EXPECT_EQ(lines[2], "p.hit.rptm.count:  \t 40");
    EXPECT_EQ(lines[9], "p.hit.size.count:  \t 40");
    EXPECT_EQ(lines[16], "p.miss.rptm.count:  \t 60");
    EXPECT_EQ(lines[17], "p.miss.rptm.mean:   \t 200.00");
    EXPECT_EQ(lines[29], "p.miss.size.sum:    \t 6000.00");
}

TEST(ProtoStatTest, RatesOverADuration) {
    ProtoStat s;
    recordN(s.theHitRatio.theHits, 6, Time(0, 3000), 40);
    recordN(s.theHitRatio.theMisses, 2, Time(0, 9000), 40);
    s.theTimeouts = 2;
    // Requests include timeouts and replies do not: (6 + 2 + 2) / 2 s is 5, and (6 + 2) / 2 s is
    // 4.
    EXPECT_DOUBLE_EQ(s.reqRate(Time(2, 0)), 5);
    EXPECT_DOUBLE_EQ(s.repRate(Time(2, 0)), 4);
    // A zero duration gives -1 instead of a division by zero. An idle statistic over a real
    // duration has a true rate of 0.
    EXPECT_EQ(s.reqRate(Time(0, 0)), -1);
    EXPECT_EQ(s.repRate(Time()), -1);

    const ProtoStat idle;
    EXPECT_EQ(idle.reqRate(Time(2, 0)), 0);
    EXPECT_EQ(idle.repRate(Time(2, 0)), 0);

    ProtoStat timeoutsOnly;
    timeoutsOnly.theTimeouts = 4;
    EXPECT_DOUBLE_EQ(timeoutsOnly.reqRate(Time(2, 0)), 2);
    EXPECT_EQ(timeoutsOnly.repRate(Time(2, 0)), 0);
}

TEST(ProtoStatTest, MergeRoundTripAndReport) {
    ProtoStat s;
    recordN(s.theHitRatio.theHits, 6, Time(0, 3000), 40);
    recordN(s.theHitRatio.theMisses, 2, Time(0, 9000), 40);
    s.theTimeouts = 1;
    ProtoStat other;
    other.theTimeouts = 1;
    s += other;
    EXPECT_EQ(s.theTimeouts, 2);

    ProtoStat back;
    reload(s, back);
    EXPECT_EQ(back.theTimeouts, 2);
    expectLoaded(back.theHitRatio.theHits, s.theHitRatio.theHits);
    expectLoaded(back.theHitRatio.theMisses, s.theHitRatio.theMisses);

    const std::vector<std::string> lines =
        splitLines(reportText([&](std::ostream &os) { s.report(os, "icp.", Time(2, 0)); }));
    ASSERT_EQ(lines.size(), 3u + 14 + 30);
    EXPECT_EQ(lines[0], "icp.req.rate:\t 5.00");
    EXPECT_EQ(lines[1], "icp.rep.rate:\t 4.00");
    EXPECT_EQ(lines[2], "icp.timeout.count:\t 2");
    EXPECT_EQ(lines[3], "icp.rep.rptm.count:  \t 8");
    EXPECT_EQ(lines[17], "icp.hit.ratio.obj: \t 75.00");
    EXPECT_EQ(lines[33], "icp.miss.rptm.count:  \t 2");

    s.reset();
    EXPECT_EQ(s.theTimeouts, 0);
    EXPECT_EQ(s.theHitRatio.total().count(), 0);
}
