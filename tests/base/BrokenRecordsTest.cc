// Records that no writer can have stored break their log entry, like damaged entry heads do.
#include "base/AggrStat.h"
#include "base/ConnCloseStat.h"
#include "base/ConnCloseStatItem.h"
#include "base/LevelStat.h"
#include "base/Log2Hist.h"
#include "base/OLog.h"
#include "base/StatIntvlRec.h"
#include "support/base/StatRecTestUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// a record stored whole, its last words replaced by tail
template <class Rec> std::string withTail(const Rec &rec, const std::string &tail) {
    // The tail replaces as many bytes as it has, so the record keeps its length and only its last
    // words change. The tail must not be longer than the payload, or the subtraction below wraps
    // around.
    const std::string payload = payloadOf(rec);
    return logWith([&](OLog &l) {
        const std::string bytes = payload.substr(0, payload.size() - tail.size()) + tail;
        l.put(bytes.data(), static_cast<int32_t>(bytes.size()));
    });
}

// A valid interval that the rows below spoil in one respect each.
StatIntvlRec interval() {
    StatIntvlRec rec;
    rec.theDuration = Time(10, 0);
    rec.theOkXactCnt = 5;
    return rec;
}

std::string aggregate(const int32_t count, const int32_t min, const int32_t max, const double sum,
                      const double sqSum) {
    // Writes the fields in the order in which AggrStat stores them, so combinations that record()
    // could not produce can be put into a log.
    return logWith([=](OLog &l) {
        l.putInt(count);
        l.putInt(min);
        l.putInt(max);
        l.putDouble(sum);
        l.putDouble(sqSum);
    });
}

// a default Log2Hist whose aggregate counts count samples and whose listed slots hold cnt
std::string sparseHist(const int32_t count, const int32_t pos, const int32_t cnt) {
    return logWith([=](OLog &l) {
        l.putInt(0);
        l.putInt(2147483647);
        l.putInt(6144);
        // The aggregate is built by real recording and is consistent in itself; only the slot
        // counter written at the end can disagree with it.
        AggrStat stats;
        for (int32_t i = 0; i < count; ++i)
            stats.record(7);
        stats.store(l);
        l.putFlag(true);
        l.putInt(6145);
        l.putInt(1);
        // A slot is given as its position followed by its counter. With a count of 1 and a counter
        // of 2, the slot claims a sample that the aggregate does not have.
        l.putInt(pos);
        l.putInt(cnt);
    });
}

std::string closeKinds(const std::vector<int32_t> &kinds) {
    // Writes the number of items and then an empty item for each kind, so that only the number and
    // order of kinds can be wrong.
    return logWith([&](OLog &l) {
        l.putInt(static_cast<int32_t>(kinds.size()));
        for (const int32_t kind : kinds)
            ConnCloseStatItem(kind).store(l);
    });
}

template <class Rec> std::function<void(ILog &)> loadInto() {
    // Hides the record type behind a common signature, so one table can hold rows for different
    // records. Each load starts from a fresh record.
    return [](ILog &l) {
        Rec rec;
        rec.load(l);
    };
}

} // namespace

TEST(BrokenRecordsTest, BreakTheEntryAndReadingGoesOn) {
    // Each row aims at one contradiction. In the second, 9 + 3 = 12 and 81 + 9 = 90 are correct
    // sums, so only the swapped extremes are wrong. In the third, a single int32 sample cannot add
    // up to 1e12.
    const struct {
        const char *what;
        std::string bytes;
        std::function<void(ILog &)> load;
    } cases[] = {
        {"negative aggregate count", aggregate(-1, 0, 0, 0, 0), loadInto<AggrStat>()},
        {"minimum above the maximum", aggregate(2, 9, 3, 12, 90), loadInto<AggrStat>()},
        {"sum beyond int32 samples", aggregate(1, 3, 3, 1e12, 1e24), loadInto<AggrStat>()},
        {"negative square sum", aggregate(2, 3, 5, 8, -1), loadInto<AggrStat>()},
        {"negative level count", logWith([](OLog &l) {
             // The count is set directly and stored as it is; the check under test happens while
             // loading.
             LevelStat level;
             level.theStarted = -1;
             level.store(l);
         }),
         [](ILog &l) {
             LevelStat level;
             level.load(l);
         }},
        {"slots counting more than the aggregate", sparseHist(1, 8, 2), loadInto<Log2Hist>()},
        {"negative slot counter", sparseHist(1, 8, -1), loadInto<Log2Hist>()},
        {"more close kinds than preset", closeKinds({0, 1, 2, 3}), loadInto<ConnCloseStat>()},
        {"close kinds in another order", closeKinds({0, 2, 1}), loadInto<ConnCloseStat>()},
        {"negative duration", withTail(interval(), be(-5) + be(0)), loadInto<StatIntvlRec>()},
        {"negative microseconds", withTail(interval(), be(0) + be(-1)), loadInto<StatIntvlRec>()},
        {"microseconds of a second or more", withTail(interval(), be(0) + be(1000000)),
         loadInto<StatIntvlRec>()},
        {"negative transaction count",
         [] {
             // This counter lies before the last words of the record, where withTail() does not
             // reach, so the field is spoiled before storing.
             StatIntvlRec rec = interval();
             rec.theErrXactCnt = -3;
             return logWith([&rec](OLog &l) { rec.store(l); });
         }(),
         loadInto<StatIntvlRec>()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        expectBrokenEntry(c.bytes, c.load);
    }
}

TEST(BrokenRecordsTest, BrokenRecordsLoadAsEmpty) {
    AggrStat aggr;
    // The target already holds a sample, so the zero count afterwards shows that a failed load
    // clears it and does not leave old or half-read values.
    aggr.record(5);
    expectBrokenEntry(aggregate(2, 9, 3, 12, 90), [&aggr](ILog &l) { aggr.load(l); });
    EXPECT_EQ(aggr.count(), 0);
    EXPECT_EQ(aggr.max(), -1);

    Log2Hist hist;
    hist.record(5);
    expectBrokenEntry(sparseHist(1, 8, 2), [&hist](ILog &l) { hist.load(l); });
    EXPECT_EQ(hist.stats().count(), 0);
    // The slots must be empty along with the aggregate, or the two would disagree again.
    for (int i = 0; i < hist.bins().count(); ++i)
        ASSERT_EQ(hist.bins()[i], 0) << "slot " << i;

    ConnCloseStat closes;
    // Here the number of kinds is right and only their order is wrong, so the load has to compare
    // the kinds themselves.
    expectBrokenEntry(closeKinds({0, 2, 1}), [&closes](ILog &l) { closes.load(l); });
    for (int32_t ck = 0; ck < closes.count(); ++ck)
        EXPECT_EQ(closes.useHist(ck).stats().count(), 0);
    // the items keep their kinds, so they still merge
    closes.merge(ConnCloseStat());
}

TEST(BrokenRecordsTest, RecordsOfTheLimitsStillLoad) {
    AggrStat extremes;
    // The smallest and largest samples in one record keep the limits of the checks honest: these
    // extremes are legal and must not count as broken.
    extremes.record(INT32_MIN);
    extremes.record(INT32_MAX);
    AggrStat loaded;
    reload(extremes, loaded);
    expectLoaded(loaded, extremes);

    StatIntvlRec rec = interval();
    // 999999 is the largest valid number of microseconds; the table above rejects 1000000.
    rec.theDuration = Time(INT32_MAX, 999999);
    StatIntvlRec back;
    reload(rec, back);
    EXPECT_EQ(back.theDuration, rec.theDuration);
}
