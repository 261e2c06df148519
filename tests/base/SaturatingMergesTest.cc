// Merges, joins and recorded samples of records at the limits of their fields stop there
// instead of wrapping.
#include "base/AggrStat.h"
#include "base/ErrorStat.h"
#include "base/GoalRec.h"
#include "base/LevelStat.h"
#include "base/Log2Hist.h"
#include "base/OidGenStat.h"
#include "base/ProtoStat.h"
#include "base/StatIntvlRec.h"
#include "support/base/StatRecTestUtil.h"
#include "xstd/Array.h"
#include "xstd/BigSize.h"
#include "xstd/Error.h"
#include "xstd/Time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

// a default Log2Hist of count samples, loaded from a log: slot pos1 and pos2 hold cnt1 and cnt2
Log2Hist loadedHist(const int32_t count, const int32_t pos1, const int32_t cnt1, const int32_t pos2,
                    const int32_t cnt2) {
    // Log2Hist::load takes the words in exactly this order. Writing a log brings the counts to the
    // limit without two billion calls of record.
    const std::string bytes = logWith([=](OLog &l) {
        l.putInt(0);
        l.putInt(2147483647);
        l.putInt(6144);
        AggrStat stats;
        // The aggregate describes count samples that were all 7, so both sums agree with the
        // count. Nothing here ties count to cnt1 + cnt2; the caller chooses whether they match.
        stats.theCount = count;
        stats.theMin = stats.theMax = 7;
        stats.theSum = 7.0 * count;
        stats.theSqSum = 49.0 * count;
        stats.store(l);
        l.putFlag(true);
        l.putInt(6145);
        l.putInt(2);
        l.putInt(pos1);
        l.putInt(cnt1);
        l.putInt(pos2);
        l.putInt(cnt2);
    });
    Log2Hist h;
    loadEntry(bytes, [&h](ILog &l) { h.load(l); });
    return h;
}

// every need, lack and generation counter at the limit, loaded from a log
OidGenStat fullOidGen() {
    // Twelve words fill three counters for each of the four kinds.
    OidGenStat a;
    const std::string bytes = logWith([](OLog &l) {
        for (int i = 0; i < 12; ++i)
            l.putInt(INT32_MAX);
    });
    loadEntry(bytes, [&a](ILog &l) { a.load(l); });
    return a;
}

StatIntvlRec intervalOf(const Time &duration, const int32_t okXacts) {
    StatIntvlRec rec;
    rec.theDuration = duration;
    rec.theOkXactCnt = okXacts;
    return rec;
}

} // namespace

// Each case returns a 64-bit number, so several full fields can be added without wrapping in the
// test itself. The sum falls short if one of them is below INT32_MAX.
TEST(SaturatingMergesTest, CountsStopAtTheFieldLimits) {
    const struct {
        const char *what;
        std::function<int64_t()> merged;
        int64_t expected;
    } cases[] = {
        {"aggregate count",
         [] {
             AggrStat a;
             a.record(1);
             // Only the count is moved to the limit; one more sample from b would make it 2^31.
             a.theCount = INT32_MAX;
             AggrStat b;
             b.record(2);
             return a.merge(b).count();
         },
         INT32_MAX},
        {"level",
         [] {
             LevelStat a;
             a.theStart = Time(1, 0);
             a.theLastChange = Time(2, 0);
             a.theLevel = INT32_MAX;
             a.theStarted = INT32_MAX - 1;
             LevelStat b = a;
             a.merge(b);
             return int64_t{a.theLevel} + a.theStarted;
         },
         2 * int64_t{INT32_MAX}},
        {"negative level",
         [] {
             LevelStat a;
             a.theStart = Time(1, 0);
             // Doubling INT32_MIN + 1 gives -4294967294, so the level stops at INT32_MIN itself
             // and not at -INT32_MAX.
             a.theLevel = INT32_MIN + 1;
             LevelStat b = a;
             return int64_t{a.merge(b).theLevel};
         },
         INT32_MIN},
        {"histogram slot",
         [] {
             Log2Hist h = loadedHist(INT32_MAX, 8, INT32_MAX, 9, 0);
             h += h;
             return int64_t{h.bins()[8]} + h.stats().count();
         },
         2 * int64_t{INT32_MAX}},
        {"transaction counts",
         [] {
             StatIntvlRec a = intervalOf(Time(1, 0), INT32_MAX);
             // The record is its own argument, so join must give the right result although its
             // source changes as it writes.
             a.join(a);
             return int64_t{a.theOkXactCnt};
         },
         INT32_MAX},
        {"ICP time-outs",
         [] {
             ProtoStat a;
             a.theTimeouts = INT32_MAX;
             return int64_t{a.merge(a).theTimeouts};
         },
         INT32_MAX},
        {"error counts",
         [] {
             ErrorStat a;
             ErrorRec *rec = nullptr;
             // One call counts INT32_MAX errors, which fills both the total and the entry for
             // Error(5); the sum below reads the two separately.
             a.record(Error(5), INT32_MAX, rec);
             const ErrorStat b = a;
             a.merge(b);
             return int64_t{a.count()} + a.count(Error(5));
         },
         2 * int64_t{INT32_MAX}},
        {"object-generation counters",
         [] {
             OidGenStat a = fullOidGen();
             const OidGenStat b = a;
             a.merge(b);
             return int64_t{a.need(0)} + a.lack(3) + a.gen(2);
         },
         3 * int64_t{INT32_MAX}},
        {"goal transactions and errors",
         [] {
             GoalRec a;
             a.theXactCount = INT32_MAX - 1;
             a.theErrors.theCount = INT32_MAX;
             const GoalRec b = a;
             a.join(b);
             return int64_t{a.theXactCount} + a.theErrors.theCount;
         },
         2 * int64_t{INT32_MAX}},
        {"goal fill chunks",
         [] {
             GoalRec a;
             // The first part counts chunks of INT32_MAX bytes, the second the bytes left over. 5
             // + 5 bytes make no further chunk, so only the chunk count meets its limit.
             a.theFillSize = BigSize(INT32_MAX, 5);
             const GoalRec b = a;
             a.merge(b);
             return int64_t{a.theFillSize.cnt()};
         },
         INT32_MAX},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.merged(), c.expected) << c.what;
}

// A phase of days at 100,000 transactions a second counts past 2^31 in every record.
TEST(SaturatingMergesTest, RecordedSamplesStopAtTheFieldLimits) {
    // four samples of 4 counted as far as the field goes
    const auto fullAggregate = [] {
        AggrStat a;
        a.record(4);
        a.theCount = INT32_MAX;
        // Both sums fit INT32_MAX samples of 4, so the mean is 4 before a case records its own
        // sample.
        a.theSum = 4.0 * INT32_MAX;
        a.theSqSum = 16.0 * INT32_MAX;
        return a;
    };
    const struct {
        const char *what;
        std::function<int64_t()> recorded;
        int64_t expected;
    } cases[] = {
        {"aggregate count",
         [&] {
             AggrStat a = fullAggregate();
             a.record(4);
             return int64_t{a.count()};
         },
         INT32_MAX},
        {"aggregate mean: the sums stop with the count",
         [&] {
             AggrStat a = fullAggregate();
             a.record(1000);
             // Scaling by 1000 and adding 0.5 keeps three decimals in an integer: a mean of 4.0
             // gives 4000. Sums that grew over a fixed count would pull the mean away from its
             // samples.
             return static_cast<int64_t>(a.mean() * 1000 + 0.5);
         },
         4000},
        {"aggregate extremes go on",
         [&] {
             AggrStat a = fullAggregate();
             a.record(1000);
             a.record(-1);
             // One number carries both extremes: 1000 * 10 - 1 = 9999, while a minimum left at 4
             // would give 10004.
             return int64_t{a.max()} * 10 + a.min();
         },
         9999},
        {"histogram slot and count",
         [] {
             Log2Hist h = loadedHist(INT32_MAX, 8, INT32_MAX, 9, 0);
             h.record(7);
             return int64_t{h.bins()[8]} + h.stats().count();
         },
         2 * int64_t{INT32_MAX}},
        {"histogram slot below the range",
         [] {
             Log2Hist h = loadedHist(INT32_MAX, 0, INT32_MAX, 9, 0);
             h.record(-5);
             return int64_t{h.bins()[0]};
         },
         INT32_MAX},
        {"level starts and ends",
         [] {
             LevelStat a;
             a.incr();
             a.theStarted = INT32_MAX;
             a.theFinished = INT32_MAX;
             // The level goes 1, 2, 1 and stays far from its limit; only the counts of starts and
             // ends are full.
             a.incr();
             a.decr();
             return int64_t{a.started()} + a.finished();
         },
         2 * int64_t{INT32_MAX}},
        {"object-generation counters",
         [] {
             OidGenStat a = fullOidGen();
             // Whichever counters these calls touch are already full, so the sum over all kinds
             // must come out unchanged.
             for (const bool repeated : {false, true}) {
                 a.recordNeed(repeated, true);
                 a.recordGen(!repeated, false);
             }
             int64_t sum = 0;
             for (int32_t k = 0; k < OidGenStat::TheKindCount; ++k)
                 sum += int64_t{a.need(k)} + a.lack(k) + a.gen(k);
             return sum;
         },
         12 * int64_t{INT32_MAX}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.recorded(), c.expected) << c.what;
}

TEST(SaturatingMergesTest, DurationsStopAtTheLargestTime) {
    StatIntvlRec a = intervalOf(Time(INT32_MAX - 1, 500000), 1);
    // The seconds alone reach INT32_MAX + 4, and the microseconds, 1100000 together, carry one
    // more.
    a.join(intervalOf(Time(5, 600000), 1));
    EXPECT_EQ(a.theDuration, Time(INT32_MAX, 999999));

    GoalRec goal;
    // Both sides have 0 microseconds, yet the result has 999999: past the limit the whole Time
    // becomes the largest one, not just its seconds.
    goal.theDuration = Time(INT32_MAX, 0);
    goal.join(goal);
    EXPECT_EQ(goal.theDuration, Time(INT32_MAX, 999999));

    // Ordinary sums are untouched by the limit: 1.7 s + 2.4 s carries one second and gives 4.1 s.
    StatIntvlRec small = intervalOf(Time(1, 700000), 1);
    small.join(intervalOf(Time(2, 400000), 1));
    EXPECT_EQ(small.theDuration, Time(4, 100000));
}

// Slots that saturated apart count more samples than the saturated aggregate:
// the percentile rows still end where the count is reached.
TEST(SaturatingMergesTest, PercentilesStayBoundedBeyondTheCount) {
    // At first the slots add up to the count: 1073741824 + 1073741823 = INT32_MAX. One merge fills
    // slot 8 and brings slot 600 to 2147483646; the second fills slot 600 too, and the slots then
    // hold twice the count.
    Log2Hist h = loadedHist(INT32_MAX, 8, INT32_MAX / 2 + 1, 600, INT32_MAX / 2);
    h += h;
    h += h;
    ASSERT_EQ(h.stats().count(), INT32_MAX);
    Array<Histogram::Bin> rows;
    // Steps of 0.01 leave room for 101 rows, from 0 to 100 percent. Slot 8 alone reaches the
    // count, so a row for slot 600 would claim more samples than the aggregate has.
    h.percentiles(rows, 0.01);
    EXPECT_LE(rows.count(), 101);
    EXPECT_EQ(rows.last().idx, 8) << "the first slot already holds every counted sample";
    EXPECT_EQ(rows.last().accCount, INT32_MAX);
}
