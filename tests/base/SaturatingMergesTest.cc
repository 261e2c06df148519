// Merges and joins of records at the limits of their fields stop there instead of wrapping.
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
    const std::string bytes = logWith([=](OLog &l) {
        l.putInt(0);
        l.putInt(2147483647);
        l.putInt(6144);
        AggrStat stats;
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

StatIntvlRec intervalOf(const Time &duration, const int32_t okXacts) {
    StatIntvlRec rec;
    rec.theDuration = duration;
    rec.theOkXactCnt = okXacts;
    return rec;
}

} // namespace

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
             a.record(Error(5), INT32_MAX, rec);
             const ErrorStat b = a;
             a.merge(b);
             return int64_t{a.count()} + a.count(Error(5));
         },
         2 * int64_t{INT32_MAX}},
        {"object-generation counters",
         [] {
             OidGenStat a;
             const std::string bytes = logWith([](OLog &l) {
                 for (int i = 0; i < 12; ++i)
                     l.putInt(INT32_MAX);
             });
             loadEntry(bytes, [&a](ILog &l) { a.load(l); });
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

TEST(SaturatingMergesTest, DurationsStopAtTheLargestTime) {
    StatIntvlRec a = intervalOf(Time(INT32_MAX - 1, 500000), 1);
    a.join(intervalOf(Time(5, 600000), 1));
    EXPECT_EQ(a.theDuration, Time(INT32_MAX, 999999));

    GoalRec goal;
    goal.theDuration = Time(INT32_MAX, 0);
    goal.join(goal);
    EXPECT_EQ(goal.theDuration, Time(INT32_MAX, 999999));

    StatIntvlRec small = intervalOf(Time(1, 700000), 1);
    small.join(intervalOf(Time(2, 400000), 1));
    EXPECT_EQ(small.theDuration, Time(4, 100000));
}

// Slots that saturated apart count more samples than the saturated aggregate:
// the percentile rows still end where the count is reached.
TEST(SaturatingMergesTest, PercentilesStayBoundedBeyondTheCount) {
    Log2Hist h = loadedHist(INT32_MAX, 8, INT32_MAX / 2 + 1, 600, INT32_MAX / 2);
    h += h;
    h += h;
    ASSERT_EQ(h.stats().count(), INT32_MAX);
    Array<Histogram::Bin> rows;
    h.percentiles(rows, 0.01);
    EXPECT_LE(rows.count(), 101);
    EXPECT_EQ(rows.last().idx, 8) << "the first slot already holds every counted sample";
    EXPECT_EQ(rows.last().accCount, INT32_MAX);
}
