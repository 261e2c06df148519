#include "base/ConnCloseStat.h"
#include "base/ConnCloseStatItem.h"
#include "base/Log2Hist.h"
#include "base/TimeHist.h"
#include "support/base/StatRecTestUtil.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// the lines that open each histogram's table, in order
std::vector<std::string> histHeads(const std::string &report) {
    std::vector<std::string> heads;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        // The size is tested first because size() - 5 is unsigned: on a shorter line it would wrap
        // around and compare() would throw std::out_of_range.
        if (line.size() > 5 && line.compare(line.size() - 5, 5, "hist:") == 0)
            heads.push_back(line);
    }
    return heads;
}

} // namespace

TEST(ConnCloseStatItemTest, KindNames) {
    EXPECT_STREQ(ConnCloseStatItem::KindName(0), "busy");
    EXPECT_STREQ(ConnCloseStatItem::KindName(1), "idle_local");
    EXPECT_STREQ(ConnCloseStatItem::KindName(2), "idle_foreign");
    EXPECT_STREQ(ConnCloseStatItem::KindName(3), "other");
    EXPECT_STREQ(ConnCloseStatItem::KindName(-1), "other");
}

TEST(ConnCloseStatItemTest, UseHistogramCoversZeroTo16383) {
    const ConnCloseStatItem item(0);
    EXPECT_EQ(item.useHist().valMin(), 0);
    EXPECT_EQ(item.useHist().valMax(), 16383);
    // Slots are numbered from 0 to binMax() inclusive, so there is one more slot than binMax():
    // 1792 + 1 = 1793.
    EXPECT_EQ(item.useHist().binMax(), 1792);
    EXPECT_EQ(item.useHist().bins().count(), 1793);
    EXPECT_EQ(item.ttlHist().binMax(), 6144);
}

TEST(ConnCloseStatTest, MadeWithBusyIdleLocalAndIdleForeign) {
    const ConnCloseStat s;
    ASSERT_EQ(s.count(), 3);
    // Compares 15 characters: 2 of prefix, 11 of "categories:", the tab and the space. The number
    // after them is left to the report test.
    EXPECT_EQ(reportOf(s, "c.").substr(0, 15), "c.categories:\t ");
}

TEST(ConnCloseStatTest, RecordGoesToTheKindsHistograms) {
    ConnCloseStat s;
    // Time takes seconds and microseconds, while lifetimes are kept in milliseconds: 2 * 1000 +
    // 500000 / 1000 = 2500.
    s.record(1, Time(2, 500000), 7);
    EXPECT_EQ(s.ttlHist(1).stats().count(), 1);
    EXPECT_EQ(s.ttlHist(1).stats().max(), 2500);
    EXPECT_EQ(s.useHist(1).stats().max(), 7);
    // A small value v is counted in slot v + 1, so 7 uses show up in slot 8.
    EXPECT_EQ(s.useHist(1).bins()[7 + 1], 1);
    for (const int32_t other : {0, 2}) {
        EXPECT_EQ(s.ttlHist(other).stats().count(), 0);
        EXPECT_EQ(s.useHist(other).stats().count(), 0);
    }
}

TEST(ConnCloseStatTest, UsesBeyondTheRangeLandInTheLastSlot) {
    ConnCloseStat s;
    s.record(0, Time(0, 0), 20000);
    s.record(0, Time(0, 0), 16383);
    // 16383 is the top of the range and belongs in the last slot; 20000 is clamped into it. The
    // aggregate gets the value before clamping, so its maximum stays 20000.
    EXPECT_EQ(s.useHist(0).bins()[1792], 2);
    EXPECT_EQ(s.useHist(0).stats().max(), 20000);
}

TEST(ConnCloseStatTest, LifetimesAreCappedInMilliseconds) {
    ConnCloseStat s;
    // 3000000 s are 3000000000 ms, more than an int32_t holds; the result is the largest int32_t,
    // not a wrapped negative number.
    s.record(2, Time(3000000, 0), 1);
    EXPECT_EQ(s.ttlHist(2).stats().max(), 2147483647);
}

TEST(ConnCloseStatDeathTest, KindOutOfRange) {
    ConnCloseStat s;
    // The message is a regular expression, hence the escaped parentheses. Kinds run from 0 to 2,
    // so 3 and -1 are the nearest bad values on either side, and the read accessors check them as
    // record() does.
    const char *const msg = "assertion failed: '0 <= ck && ck < theStats.count\\(\\)'";
    EXPECT_DEATH(s.record(3, Time(1, 0), 1), msg);
    EXPECT_DEATH(s.record(-1, Time(1, 0), 1), msg);
    EXPECT_DEATH(s.useHist(3), msg);
    EXPECT_DEATH(s.ttlHist(-1), msg);
}

TEST(ConnCloseStatDeathTest, ItemsOfDifferentKindsDoNotMerge) {
    ConnCloseStatItem busy(0);
    const ConnCloseStatItem idle(1);
    EXPECT_DEATH(busy.merge(idle), "assertion failed: 'theKind == i.theKind'");
}

TEST(ConnCloseStatTest, MergeAddsKindByKind) {
    ConnCloseStat a;
    a.record(0, Time(1, 0), 3);
    ConnCloseStat b;
    b.record(0, Time(2, 0), 5);
    b.record(2, Time(0, 10000), 1);
    // Kind 0 has samples on both sides (1000 + 2000 ms, 3 + 5 uses), kind 2 only in b, and kind 1
    // in neither. The right-hand side must stay as it was.
    a += b;
    EXPECT_EQ(a.ttlHist(0).stats().count(), 2);
    EXPECT_EQ(a.ttlHist(0).stats().sum(), 3000);
    EXPECT_EQ(a.useHist(0).stats().sum(), 8);
    EXPECT_EQ(a.ttlHist(2).stats().max(), 10);
    EXPECT_EQ(a.ttlHist(1).stats().count(), 0);
    EXPECT_EQ(b.ttlHist(0).stats().count(), 1);
}

TEST(ConnCloseStatTest, AddsAllKindsIntoOneHistogram) {
    ConnCloseStat s;
    s.record(0, Time(1, 0), 3);
    s.record(1, Time(2, 0), 4);
    s.record(2, Time(4, 0), 4);
    // The target has the same range as the items' use histograms, so values keep their slots: the
    // 4s of kinds 1 and 2 meet in slot 5.
    Log2Hist uses(0, 16383);
    s.addUseHists(uses);
    EXPECT_EQ(uses.stats().count(), 3);
    EXPECT_EQ(uses.stats().sum(), 11);
    EXPECT_EQ(uses.bins()[4 + 1], 2);
    TimeHist ttls;
    s.addTtlHists(ttls);
    EXPECT_EQ(ttls.stats().count(), 3);
    EXPECT_EQ(ttls.stats().sum(), 7000);
}

TEST(ConnCloseStatTest, CopiesOwnTheirItems) {
    ConnCloseStat a;
    a.record(0, Time(1, 0), 1);
    const ConnCloseStat copied(a);
    ConnCloseStat assigned;
    assigned = a;
    // Recorded after both copies were made: if items were shared, the copies would count 2 as
    // well.
    a.record(0, Time(1, 0), 1);
    EXPECT_EQ(copied.useHist(0).stats().count(), 1);
    EXPECT_EQ(assigned.useHist(0).stats().count(), 1);
    EXPECT_EQ(a.useHist(0).stats().count(), 2);
}

TEST(ConnCloseStatTest, StoresTheCountThenKindUsesAndLifetimesPerItem) {
    const std::string payload = payloadOf(ConnCloseStat());
    // an empty histogram: its layout, an empty aggregate, the sparse flag, slots and no non-zero
    const std::string emptyUse = words({0, 16383, 1792, 0}) + '\1' + words({1793, 0});
    const std::string emptyTtl = words({0, 2147483647, 6144, 0}) + '\1' + words({6145, 0});
    // Each item is its kind number, then uses, then lifetimes. The bytes are compared exactly, so
    // a changed order or field width fails here.
    std::string expected = be(3);
    for (const int32_t kind : {0, 1, 2})
        expected += be(kind) + emptyUse + emptyTtl;
    EXPECT_EQ(payload, expected);
}

TEST(ConnCloseStatTest, StoreAndLoadRoundTrip) {
    ConnCloseStat stored;
    stored.record(0, Time(0, 1500), 0);
    // Kind 1 gets values far apart, one of them beyond the use range, so the round trip also
    // covers a clamped slot whose aggregate holds the true maximum.
    stored.record(1, Time(2, 500000), 7);
    stored.record(1, Time(70, 0), 20000);
    for (int32_t uses = 0; uses < 40; ++uses)
        stored.record(2, Time(uses, 0), uses); // dense enough to be stored so

    ConnCloseStat loaded;
    reload(stored, loaded);
    ASSERT_EQ(loaded.count(), 3);
    for (int32_t ck = 0; ck < 3; ++ck) {
        expectLoaded(loaded.useHist(ck), stored.useHist(ck));
        expectLoaded(loaded.ttlHist(ck), stored.ttlHist(ck));
    }
    EXPECT_EQ(reportOf(loaded, "c."), reportOf(stored, "c."));
}

TEST(ConnCloseStatTest, ReportsCategoriesThenUseAndLifetimePerKind) {
    ConnCloseStat s;
    s.record(1, Time(2, 500000), 7);
    const std::string report = reportOf(s, "conn_close.");
    // Without any newline, find() + 1 wraps to 0 and the empty string fails the comparison.
    EXPECT_EQ(report.substr(0, report.find('\n') + 1), "conn_close.categories:\t 3\n");
    // Only idle_local has a sample, yet the other kinds get their tables too, in the order of
    // their numbers.
    EXPECT_EQ(histHeads(report), (std::vector<std::string>{
                                     "conn_close.busy.use.hist:",
                                     "conn_close.busy.ttl.hist:",
                                     "conn_close.idle_local.use.hist:",
                                     "conn_close.idle_local.ttl.hist:",
                                     "conn_close.idle_foreign.use.hist:",
                                     "conn_close.idle_foreign.ttl.hist:",
                                 }));
    EXPECT_NE(report.find("conn_close.idle_local.ttl.max:    \t 2500\n"), std::string::npos);
    EXPECT_NE(report.find("conn_close.idle_local.use.mean:   \t 7.00\n"), std::string::npos);
}
