/*
 * Checks histograms that count integers in bins of growing width, and the classes built on them
 * for times, for time and size pairs, and for hits and misses. A recorded value updates the
 * aggregate statistics and one slot: its offset from the layout's minimum gives a bin index, and
 * the slot is one further, because slot 0 takes what lies below the layout. Values above the
 * layout go to the last slot. Histograms with samples can be added when their layouts agree, and
 * loading needs the stored layout to match. Percentile rows and the printed table come from a walk
 * over the slots.
 */
#include "base/Histogram.h"

#include "base/HitMissHistStat.h"
#include "base/Log2Hist.h"
#include "base/TimeHist.h"
#include "base/TmSzHistStat.h"
#include "support/base/StatRecTestUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// log2 bins but no layout until a histogram is added to it
class BareHist : public Histogram {
public:
    const char *kind() const override { return "bare"; }
    int32_t valIdx(const int32_t v) const override { return Log2Hist::ValIdx(v); }
    int32_t idxVal(const int32_t i) const override { return Log2Hist::IdxVal(i); }
};

// one sample in each of n distinct slots
Log2Hist spread(const int n, Log2Hist h = Log2Hist()) {
    // This holds for a layout that starts at 0 and for n up to 513; the values 512 and 513 already
    // share a bin.
    for (int i = 0; i < n; ++i)
        h.record(i);
    return h;
}

int32_t nonZeroSlots(const Histogram &h) {
    int32_t n = 0;
    for (int i = 0; i < h.bins().count(); ++i)
        n += h.bins()[i] != 0;
    return n;
}

// Counts are compared first so that the loop does not index past the shorter array. A failed
// ASSERT leaves this helper but not the test that called it.
void expectSameBins(const Histogram &expected, const Histogram &actual) {
    ASSERT_EQ(expected.bins().count(), actual.bins().count());
    for (int i = 0; i < expected.bins().count(); ++i)
        ASSERT_EQ(expected.bins()[i], actual.bins()[i]) << "slot " << i;
}

void expectHistEq(const Histogram &expected, const Histogram &actual) {
    EXPECT_EQ(expected.valMin(), actual.valMin());
    EXPECT_EQ(expected.valMax(), actual.valMax());
    EXPECT_EQ(expected.binMax(), actual.binMax());
    expectLoaded(actual.stats(), expected.stats());
    expectSameBins(expected, actual);
}

// the flag byte follows the layout and a non-empty aggregate
bool storedSparse(const Histogram &h) {
    // Three layout words take 12 bytes and the aggregate 28, which puts the flag at byte 40. An
    // empty aggregate is a single word, so this offset is wrong for a histogram without samples.
    return payloadOf(h).at(12 + 28) == 1;
}

} // namespace

// Offsets up to 511 have a bin each. From 512 on, each doubling of the value gets 256 bins of
// twice the former width: 512 to 1023 in steps of 2, 1024 to 2047 in steps of 4. So 1028 is at 768
// + (1028 - 1024) / 4 = 769, and the largest int32_t is at 512 + 22 * 256 - 1 = 6143.
TEST(Log2HistTest, BinIndexesOfBoundaryOffsets) {
    struct Case {
        int32_t v, idx;
    };
    const Case cases[] = {{0, 0},        {1, 1},          {511, 511},        {512, 512},
                          {513, 512},    {514, 513},      {1023, 767},       {1024, 768},
                          {1027, 768},   {1028, 769},     {2047, 1023},      {2048, 1024},
                          {16383, 1791}, {1 << 30, 5888}, {2147483647, 6143}};
    for (const Case &c : cases)
        EXPECT_EQ(Log2Hist::ValIdx(c.v), c.idx) << "offset " << c.v;
}

// IdxVal() gives the first offset of a bin, so each offset must lie at or above its own bin's
// start and below the next one's. Small offsets are tried one by one, larger ones around each
// power of two, where the bin width changes.
TEST(Log2HistTest, IdxValStartsTheBinOfEveryOffset) {
    std::vector<int32_t> offsets;
    for (int32_t v = 0; v < 70000; ++v)
        offsets.push_back(v);
    for (int p = 17; p < 31; ++p) {
        for (const int32_t d : {-3, -1, 0, 1, 5})
            offsets.push_back((int32_t(1) << p) + d);
    }
    offsets.push_back(2147483647);
    for (const int32_t v : offsets) {
        const int32_t i = Log2Hist::ValIdx(v);
        ASSERT_LE(Log2Hist::IdxVal(i), v) << "offset " << v;
        // Bin 6143 is the last one; the start of a next bin would be 2147483648, which an int32_t
        // cannot hold.
        if (i < 6143) {
            ASSERT_LT(v, Log2Hist::IdxVal(i + 1)) << "offset " << v;
        }
    }
}

// There is one slot more than there are bins, and binMax() is the index of the last slot: 6144
// bins make 6145 slots. A span of 16383 needs 1792 bins, wherever it starts.
TEST(Log2HistTest, Layouts) {
    const Log2Hist full;
    EXPECT_STREQ(full.kind(), "log2");
    EXPECT_EQ(full.valMin(), 0);
    EXPECT_EQ(full.valMax(), 2147483647);
    EXPECT_EQ(full.bins().count(), 6145);
    EXPECT_EQ(full.binMax(), 6144);

    const Log2Hist use(0, 16383);
    EXPECT_EQ(use.bins().count(), 1793);
    EXPECT_EQ(use.binMax(), 1792);

    const Log2Hist shifted(100, 100 + 16383);
    EXPECT_EQ(shifted.binMax(), 1792);
}

TEST(Log2HistTest, RecordsIntoTheSlotAfterTheIndex) {
    Log2Hist h;
    for (int32_t v = 0; v < 512; ++v)
        h.record(v);
    for (int32_t slot = 1; slot <= 512; ++slot)
        ASSERT_EQ(h.bins()[slot], 1) << "slot " << slot;

    h.reset();
    // 512 and 513 share bin 512 and thus slot 513, while 1024 is in bin 768, slot 769. The value
    // -5 goes to slot 0, but the statistics keep it as it is.
    h.record(512);
    h.record(513);
    h.record(1024);
    h.record(2147483647);
    h.record(-5);
    EXPECT_EQ(h.bins()[0], 1);
    EXPECT_EQ(h.bins()[513], 2);
    EXPECT_EQ(h.bins()[769], 1);
    EXPECT_EQ(h.bins()[6144], 1);
    EXPECT_EQ(h.stats().count(), 5);
    EXPECT_EQ(h.stats().min(), -5);
}

// The last slot gets 3: the layout's own maximum, 16393, and the two values above it. The smallest
// int32_t minus 10 would overflow, so it has to be recognized as below the layout without wrapping
// to a large offset.
TEST(Log2HistTest, ValuesOutsideTheLayoutGoToTheEndSlots) {
    Log2Hist h(10, 10 + 16383);
    h.record(9);
    h.record(10);
    h.record(10 + 16383);
    h.record(20000);
    h.record(2147483647);
    h.record(-2147483647 - 1);
    EXPECT_EQ(h.bins()[0], 2);
    EXPECT_EQ(h.bins()[1], 1);
    EXPECT_EQ(h.bins()[1792], 3);
}

// A reset keeps the layout, so the histogram can be recorded into again right away.
TEST(HistogramTest, ResetEmptiesSlotsAndStats) {
    Log2Hist h = spread(30);
    h.reset();
    EXPECT_EQ(h.stats().count(), 0);
    EXPECT_EQ(nonZeroSlots(h), 0);
    EXPECT_EQ(h.bins().count(), 6145);
}

TEST(HistogramTest, AddSumsSlotsAndStats) {
    Log2Hist a = spread(3);
    Log2Hist b;
    b.record(1);
    b.record(700);
    a += b;
    EXPECT_EQ(a.stats().count(), 5);
    EXPECT_EQ(a.stats().max(), 700);
    EXPECT_EQ(a.bins()[2], 2);
    EXPECT_EQ(a.bins()[Log2Hist::ValIdx(700) + 1], 1);
}

// A histogram without samples adopts the layout of the one added to it, whether it had none before
// or a different one.
TEST(HistogramTest, AddToAnEmptyHistogramTakesTheLayout) {
    Log2Hist other(0, 16383);
    other.record(3);
    other.record(9000);

    BareHist bare;
    EXPECT_EQ(bare.bins().count(), 0);
    // -1 is the minimum of a histogram that has no layout yet.
    EXPECT_EQ(bare.valMin(), -1);
    bare.add(other);
    expectHistEq(other, bare);

    // an empty histogram with another layout takes the other's too
    Log2Hist full;
    full += other;
    expectHistEq(other, full);
}

// Once both sides have samples, the layouts must match. The minimum is compared first: the second
// pair differs in both limits, and the assertion names the minimum.
TEST(HistogramDeathTest, AddOfAnotherLayoutIsAnError) {
    Log2Hist a = spread(1);
    const Log2Hist b = spread(1, Log2Hist(0, 16383));
    EXPECT_DEATH(a += b, "assertion failed: 'theValMax == h.theValMax'");
    Log2Hist c = spread(1, Log2Hist(5, 5 + 16383));
    EXPECT_DEATH(c += b, "assertion failed: 'theValMin == h.theValMin'");
}

TEST(HistogramDeathTest, RecordingWithoutALayoutIsAnError) {
    BareHist bare;
    EXPECT_DEATH(bare.record(1), "assertion failed");
}

// The sparse form is chosen when few slots are in use. The switch lies between 24 / 6145, about
// 0.391 percent, and 25 / 6145, about 0.407 percent; the smaller layout agrees, with 7 / 1793 at
// about 0.390 and 8 / 1793 at about 0.446.
TEST(HistogramTest, SparseOrDenseByTheShareOfNonZeroSlots) {
    struct Case {
        const char *name;
        Log2Hist hist;
        bool sparse;
    };
    const Case cases[] = {
        {"10 of 6145", spread(10), true},
        {"24 of 6145", spread(24), true},
        {"25 of 6145", spread(25), false},
        {"7 of 1793", spread(7, Log2Hist(0, 16383)), true},
        {"8 of 1793", spread(8, Log2Hist(0, 16383)), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(storedSparse(c.hist), c.sparse);
        // The target is built with the stored limits, since a load does not take over another
        // layout.
        Log2Hist back(c.hist.valMin(), c.hist.valMax());
        reload(c.hist, back);
        expectHistEq(c.hist, back);
    }
}

TEST(HistogramTest, StoredLayouts) {
    // layout, empty aggregate, sparse flag, slot count, no non-zero slots
    const std::string empty = payloadOf(Log2Hist());
    EXPECT_EQ(empty,
              be(0) + be(2147483647) + be(6144) + be(0) + std::string(1, '\1') + be(6145) + be(0));

    Log2Hist one;
    one.record(7);
    const std::string sparse = payloadOf(one);
    // After the flag come two words, the slot count and the number of listed slots, then a slot
    // and count pair for each. The value 7 is listed as slot 8 with count 1.
    ASSERT_EQ(sparse.size(), 12u + 28 + 1 + 8 + 8);
    EXPECT_EQ(sparse.substr(12 + 28), std::string(1, '\1') + be(6145) + be(1) + be(8) + be(1));

    const std::string dense = payloadOf(spread(25));
    // A dense record writes a word for each slot: 12 + 28 + 1 + 4 + 6145 * 4 = 24625 bytes.
    ASSERT_EQ(dense.size(), 24625u);
    EXPECT_EQ(dense.substr(40, 13), std::string(1, '\0') + be(6145) + be(0) + be(1));
}

// A sparse record lists just the slots in use, so the load has to zero the rest; otherwise the 40
// old samples would remain. The second half does the same with a dense record of 26 used slots.
TEST(HistogramTest, LoadReplacesEverySlot) {
    Log2Hist used = spread(40);
    Log2Hist one;
    one.record(300);
    reload(one, used);
    expectHistEq(one, used);

    Log2Hist dense = spread(25);
    dense.record(1000);
    Log2Hist full = spread(60);
    reload(dense, full);
    expectHistEq(dense, full);
}

// The refused histogram comes out empty but keeps its own layout, so it is still usable after the
// broken entry.
TEST(HistogramTest, AnotherLayoutBreaksTheEntry) {
    const std::string bytes = logWith([](OLog &log) { spread(3).store(log); });
    Log2Hist narrow(0, 16383);
    narrow.record(5);
    expectBrokenEntry(bytes, [&narrow](ILog &log) { narrow.load(log); });
    EXPECT_EQ(narrow.stats().count(), 0) << "loads as reset";
    EXPECT_EQ(narrow.valMax(), 16383);
    EXPECT_EQ(narrow.bins().count(), 1793);
}

TEST(HistogramTest, SparseSlotsOutsideTheLayoutBreakTheEntry) {
    // Writes a sparse record field by field, valid except for the given slot count and slot index.
    const auto sparseWith = [](const int32_t slots, const int32_t pos) {
        return logWith([=](OLog &log) {
            Log2Hist one;
            one.record(0);
            log.putInt(0);
            log.putInt(2147483647);
            log.putInt(6144);
            one.stats().store(log);
            log.putFlag(true);
            log.putInt(slots);
            log.putInt(1);
            log.putInt(pos);
            log.putInt(1);
        });
    };
    const auto load = [](ILog &log) {
        Log2Hist h;
        h.load(log);
    };
    // 6144 is the last slot, so this record is valid and shows that the hand-written fields are
    // right. The cases below go one past the end, below zero, and to a slot count that does not
    // fit the layout.
    loadEntry(sparseWith(6145, 6144), load);
    for (const auto &[slots, pos] : {std::pair{6145, 6145}, {6145, -1}, {100, 1}}) {
        SCOPED_TRACE(std::to_string(slots) + " slots, index " + std::to_string(pos));
        expectBrokenEntry(sparseWith(slots, pos), load);
    }
}

// The listed-slot count comes from the log and cannot be relied on. The load has to return once
// the entry runs out, leaving the log not good().
TEST(HistogramTest, DamagedRecordBreaksTheEntryInsteadOfTheProgram) {
    // claims a million listed slots in an entry that holds one
    const std::string bytes = logWith([](OLog &log) {
        log.putInt(0);
        log.putInt(2147483647);
        log.putInt(6144);
        log.putInt(0);
        log.putFlag(true);
        log.putInt(6145);
        log.putInt(1000000);
        log.putInt(5);
        log.putInt(1);
    });
    std::istringstream is(bytes);
    ILog log;
    log.stream("test", &is);
    log.begEntry();
    Log2Hist h;
    h.load(log);
    EXPECT_FALSE(log.good());
}

// Fractions of a millisecond are cut off, so 999 microseconds count as 0. 2147483.647999 seconds
// is the last time that fits; one microsecond more would be 2147483648 milliseconds, so it is held
// at the cap like anything longer.
TEST(TimeHistTest, RecordsWholeMillisecondsUpToTheCap) {
    struct Case {
        Time tm;
        int32_t value;
    };
    const Case cases[] = {
        {Time(1, 500000), 1500},
        {Time(0, 999), 0},
        {Time(2147483, 647999), 2147483647},
        {Time(2147483, 648000), 2147483647},
        {Time(3000000, 0), 2147483647},
        {Time(2147483647, 999999), 2147483647},
    };
    for (const Case &c : cases) {
        TimeHist h;
        h.record(c.tm);
        EXPECT_EQ(h.stats().max(), c.value) << c.tm;
    }
    const TimeHist h;
    EXPECT_EQ(h.tmMax(), Time(2147483, 647000));
}

// Negative times are capped as well: -2147483647 seconds is far below the int32_t range in
// milliseconds and becomes its lowest value.
TEST(TimeHistTest, NegativeTimesFallBelowTheRange) {
    TimeHist h;
    h.record(Time(-5, 0));
    h.record(Time(-2147483647, 0));
    EXPECT_EQ(h.bins()[0], 2);
    EXPECT_EQ(h.stats().min(), -2147483647 - 1);
}

// A single slot passes all 100 one-percent steps, so it fills 100 rows, but the table prints it on
// one line. The high bound is exclusive, 6 for the value 5, and the table shows high - 1 as its
// max.
TEST(HistogramTest, PercentileRowsOfOneSlot) {
    Log2Hist h;
    for (int i = 0; i < 100; ++i)
        h.record(5);
    Array<Histogram::Bin> rows;
    h.percentiles(rows, 0.01);
    ASSERT_EQ(rows.count(), 100); // one per percent passed
    EXPECT_EQ(rows[99].idx, 6);
    EXPECT_EQ(rows[99].low, 5);
    EXPECT_EQ(rows[99].high, 6);
    EXPECT_EQ(rows[99].count, 100);
    EXPECT_EQ(rows[99].accCount, 100);

    EXPECT_EQ(reportText([&](std::ostream &os) { h.printTable(0.01, os); }),
              "# bin   min   max   count     %   acc% \n"
              "    6     5     5     100 100.00 100.00\n");
}

TEST(HistogramTest, PercentileStepsCompareInDoubles) {
    // values 0..99 once each; 0.01 * 35 is above 0.35 in doubles, so the
    // row of slot 35 runs on into slot 36
    Log2Hist h;
    for (int v = 0; v < 100; ++v)
        h.record(v);
    const std::vector<std::string> lines =
        splitLines(reportText([&](std::ostream &os) { h.printTable(0.01, os); }));
    // Stops the test before the indexes below could run past the end.
    ASSERT_GE(lines.size(), 40u);
    EXPECT_EQ(lines[0], "# bin   min   max   count     %   acc% ");
    EXPECT_EQ(lines[1], "    1     0     0       1  1.00   1.00");
    EXPECT_EQ(lines[34], "   34    33    33       1  1.00  34.00");
    EXPECT_EQ(lines[35], "   35    34    35       2  2.00  36.00");
    // The merged row before it covers slots 35 and 36, so from here on line numbers trail slot
    // numbers.
    EXPECT_EQ(lines[36], "   37    36    36       1  1.00  37.00");
    EXPECT_EQ(lines.back(), "  100    99    99       1  1.00 100.00");
    // ten boundaries merge slots: 35 41 47 57 69 82 94 merge two, 70 83 95 do not
    size_t merged = 0;
    for (const std::string &line : lines)
        merged += line.find("       2  2.00") != std::string::npos;
    EXPECT_EQ(merged, 7u);
}

// Each of the two samples is half of the total, so a step of 0.5 gives one row per slot. Slot 0
// has no lower bound, which shows as -1, and ends where the layout begins, at 10.
TEST(HistogramTest, BinWalkBoundsOfTheEndSlots) {
    Log2Hist h(10, 20);
    h.record(3);  // below the layout
    h.record(20); // in the last slot
    Array<Histogram::Bin> rows;
    h.percentiles(rows, 0.5);
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows[0].idx, 0);
    EXPECT_EQ(rows[0].low, -1);
    EXPECT_EQ(rows[0].high, 10);
    EXPECT_EQ(rows[1].idx, h.binMax());
    EXPECT_EQ(rows[1].low, 20);
    EXPECT_EQ(rows[1].high, 21);

    Log2Hist full;
    full.record(2147483647);
    Array<Histogram::Bin> top;
    full.percentiles(top, 0.01);
    EXPECT_EQ(top.last().idx, 6144);
    // The last bin would end at 2147483648, so its exclusive bound is held at the largest int32_t,
    // and the table's max is one less. The columns widen to fit ten digits.
    EXPECT_EQ(top.last().high, 2147483647);
    EXPECT_EQ(reportText([&](std::ostream &os) { full.printTable(0.01, os); }),
              "# bin        min        max   count     %   acc% \n"
              " 6144 2143289344 2147483646       1 100.00 100.00\n");
}

// Without samples the table leaves out even its heading.
TEST(HistogramTest, EmptyTableAndRows) {
    const Log2Hist h;
    Array<Histogram::Bin> rows;
    h.percentiles(rows, 0.01);
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(reportText([&](std::ostream &os) { h.printTable(0.01, os); }), "");
}

// The step must be above zero for the walk to advance, and the rows must start empty because
// percentiles() refuses an array that already has some.
TEST(HistogramDeathTest, PercentilesNeedEmptyRowsAndAPositiveStep) {
    const Log2Hist h = spread(2);
    Array<Histogram::Bin> rows;
    EXPECT_DEATH(h.percentiles(rows, 0), "assertion failed: 'pStep > 0'");
    rows.append(Histogram::Bin());
    EXPECT_DEATH(h.percentiles(rows, 0.01), "assertion failed: '!percs.count\\(\\)'");
}

TEST(HistogramTest, ReportsStatsThenTheTable) {
    Log2Hist h;
    for (int i = 0; i < 4; ++i)
        h.record(5);
    EXPECT_EQ(reportText([&](std::ostream &os) { h.report(os, "rep.size."); }),
              "rep.size.count:  \t 4\n"
              "rep.size.mean:   \t 5.00\n"
              "rep.size.min:    \t 5\n"
              "rep.size.max:    \t 5\n"
              "rep.size.std_dev:\t 0.00\n"
              "rep.size.rel_dev:\t 0.00\n"
              "rep.size.sum:    \t 20.00\n"
              "rep.size.hist:\n"
              "# bin   min   max   count     %   acc% \n"
              "    6     5     5       4 100.00 100.00\n"
              "\n");
}

// Time and size are judged separately: the record without a time still counts its size, and the
// one without a size still counts its time. Three calls thus leave 2 samples in each histogram.
TEST(TmSzHistStatTest, RecordsTimesAndSizesThatAreKnown) {
    TmSzHistStat s;
    s.record(Time(0, 250000), 1024);
    s.record(Time(), 10);     // unset time
    s.record(Time(1, 0), -1); // no size
    EXPECT_EQ(s.rptm().stats().count(), 2);
    EXPECT_EQ(s.rptm().stats().min(), 250);
    EXPECT_EQ(s.size().stats().count(), 2);
    EXPECT_EQ(s.size().stats().max(), 1024);

    TmSzHistStat other;
    other.record(Time(2, 0), 7);
    // Adds one sample to each side: the longest time becomes 2000 milliseconds and the sizes
    // number 3.
    s += other;
    EXPECT_EQ(s.rptm().stats().max(), 2000);
    EXPECT_EQ(s.size().stats().count(), 3);

    TmSzHistStat back;
    reload(s, back);
    expectHistEq(s.rptm(), back.rptm());
    expectHistEq(s.size(), back.size());

    s.reset();
    EXPECT_EQ(s.rptm().stats().count(), 0);
    EXPECT_EQ(s.size().stats().count(), 0);
}

// Hits and misses merge side by side without mixing: the other object's miss leaves the hits at 1.
TEST(HitMissHistStatTest, MergesStoresAndReportsHitsThenMisses) {
    HitMissHistStat s;
    s.theHits.record(Time(0, 5000), 100);
    s.theMisses.record(Time(0, 9000), 200);
    HitMissHistStat other;
    other.theMisses.record(Time(0, 9000), 300);
    s += other;
    EXPECT_EQ(s.theHits.size().stats().count(), 1);
    EXPECT_EQ(s.theMisses.size().stats().count(), 2);

    HitMissHistStat back;
    reload(s, back);
    expectHistEq(s.theHits.rptm(), back.theHits.rptm());
    expectHistEq(s.theHits.size(), back.theHits.size());
    expectHistEq(s.theMisses.rptm(), back.theMisses.rptm());
    expectHistEq(s.theMisses.size(), back.theMisses.size());

    std::vector<std::string> titles;
    // Keeps just the title lines, which show the order and how names are built: the caller's
    // prefix, the label passed for hits or misses, then the time or size part.
    for (const std::string &line :
         splitLines(reportText([&](std::ostream &os) { s.report(os, "p.", "sc200", "sc304"); }))) {
        if (line.find("hist:") != std::string::npos)
            titles.push_back(line);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"p.sc200.rptm.hist:", "p.sc200.size.hist:",
                                                "p.sc304.rptm.hist:", "p.sc304.size.hist:"}));

    s.reset();
    EXPECT_EQ(s.theMisses.rptm().stats().count(), 0);
}
