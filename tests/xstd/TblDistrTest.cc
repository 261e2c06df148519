// Table distributions: bin bounds and overlaps, normalising, the selector and the extras chain.
#include "xstd/TblDistr.h"

#include "xstd/DistrBinBound.h"
#include "xstd/RangeDistrBin.h"
#include "xstd/Rnd.h"
#include "xstd/TblDistrBin.h"
#include "xstd/ValDistrBin.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

namespace {

// The weight is relative, not a probability; the probability is worked out when the table is made.
std::unique_ptr<DistrBin> valBin(double v, double weight) {
    auto bin = std::make_unique<ValDistrBin>(v);
    bin->weight(weight);
    return bin;
}

// The range is half-open: min belongs to it and sup does not.
std::unique_ptr<DistrBin> rangeBin(double min, double sup, double weight = 1) {
    auto bin = std::make_unique<RangeDistrBin>(min, sup);
    bin->weight(weight);
    return bin;
}

// Bin i holds value i with the i-th weight.
std::unique_ptr<TblDistr> madeTable(const std::vector<double> &weights, RndGen *gen = nullptr) {
    auto t = std::make_unique<TblDistr>(gen, String("t"));
    for (size_t i = 0; i < weights.size(); ++i)
        t->addBin(valBin(i, weights[i]));
    // Must come after the last addBin(): making the table normalises the weights and builds the
    // selector, and adding a bin to a made table aborts.
    t->make();
    return t;
}

// Lists, for each selector entry, the index of the bin it leads to. A trial picks one entry, so a
// bin's share of the entries is its chance of being drawn.
std::vector<int> selectorOf(const TblDistr &t) {
    std::vector<int> idx;
    for (int i = 0; i < t.selectorCount(); ++i)
        idx.push_back(t.binIdx(i));
    return idx;
}

} // namespace

// Different values are ordered by value alone. At an equal value the kind decides, in the order
// bkOpenAbove, bkClosed, bkOpenBelow, and a bound is also <= itself.
TEST(TblDistrTest, BoundOrder) {
    using B = DistrBinBound;
    struct Case {
        B a, b;
        bool le;
    };
    const std::vector<Case> cases = {
        {B(1, B::bkClosed), B(2, B::bkOpenBelow), true},
        {B(2, B::bkOpenBelow), B(1, B::bkClosed), false},
        {B(5, B::bkClosed), B(5, B::bkClosed), true},
        {B(5, B::bkOpenAbove), B(5, B::bkOpenAbove), true},
        {B(5, B::bkOpenAbove), B(5, B::bkClosed), true},
        {B(5, B::bkClosed), B(5, B::bkOpenAbove), false},
        {B(5, B::bkClosed), B(5, B::bkOpenBelow), true},
        {B(5, B::bkOpenBelow), B(5, B::bkClosed), false},
        {B(5, B::bkOpenAbove), B(5, B::bkOpenBelow), true},
        {B(5, B::bkOpenBelow), B(5, B::bkOpenAbove), false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].le, cases[i].a <= cases[i].b);
    }
}

// Leaving out the sup lets neighbouring ranges such as 10 to 20 and 20 to 30 meet without sharing
// a point, which the overlap tests depend on.
TEST(TblDistrTest, RangeContainsItsMinButNotItsSup) {
    RangeDistrBin r(10, 20);
    EXPECT_TRUE(r.contains(DistrBinBound(10, DistrBinBound::bkClosed)));
    EXPECT_TRUE(r.contains(DistrBinBound(19.999, DistrBinBound::bkClosed)));
    EXPECT_FALSE(r.contains(DistrBinBound(20, DistrBinBound::bkClosed)));
    EXPECT_FALSE(r.contains(DistrBinBound(9.999, DistrBinBound::bkClosed)));
}

TEST(TblDistrTest, Overlaps) {
    TblDistr t(String("t"));
    t.addBin(rangeBin(10, 20));
    struct Case {
        const char *label;
        std::unique_ptr<DistrBin> bin;
        bool overlaps;
    };
    std::vector<Case> cases;
    cases.push_back({"value at the open end", valBin(20, 1), false});
    cases.push_back({"value at the closed end", valBin(10, 1), true});
    cases.push_back({"value inside", valBin(15, 1), true});
    cases.push_back({"adjacent range above", rangeBin(20, 30), false});
    cases.push_back({"adjacent range below", rangeBin(0, 10), false});
    cases.push_back({"range reaching in", rangeBin(5, 11), true});
    // Neither end of this range lies inside the old bin, so checking just the ends of the new bin
    // would miss it. The range inside is the reverse case.
    cases.push_back({"range holding the old one", rangeBin(0, 30), true});
    cases.push_back({"range inside", rangeBin(12, 13), true});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.overlaps, t.overlaps(*c.bin));
    }
}

TEST(TblDistrTest, OverlapsAmongManyBins) {
    TblDistr t(String("t"));
    // Bin i covers 10i up to 10i + 5, leaving a gap of 5 after it. So 5000 starts bin 500, 5005 is
    // its open end, and the range 5005 to 5010 fits the gap exactly, while one up to 5011 reaches
    // into bin 501.
    for (int i = 0; i < 1000; ++i)
        t.addBin(rangeBin(10 * i, 10 * i + 5));
    EXPECT_TRUE(t.overlaps(*valBin(5000, 1)));
    EXPECT_FALSE(t.overlaps(*valBin(5005, 1)));
    EXPECT_FALSE(t.overlaps(*rangeBin(5005, 5010)));
    EXPECT_TRUE(t.overlaps(*rangeBin(5005, 5011)));
    EXPECT_TRUE(t.overlaps(*rangeBin(-5, 100000)));
    EXPECT_FALSE(t.overlaps(*valBin(-1, 1)));
    EXPECT_FALSE(t.overlaps(*valBin(9995, 1)));

    // a bin added over earlier ones (as a wild card is) must still be found
    t.addBin(rangeBin(5001, 5017));
    // 5007 lies in a gap of the original bins, so only the late, overlapping bin can account for
    // it. 5027 is in a gap beyond that bin's sup of 5017.
    EXPECT_TRUE(t.overlaps(*valBin(5007, 1)));
    EXPECT_FALSE(t.overlaps(*valBin(5027, 1)));
}

TEST(TblDistrTest, OverlapsSearchesTheExtrasChainAfterMake) {
    TblDistr t(String("t"));
    t.addBin(valBin(1, 20000));
    t.addBin(valBin(2, 1)); // too unlikely for the first table
    t.make();
    // make() has moved value 2 out of the main table, so the checks below pass only if overlaps()
    // looks in both tables.
    ASSERT_TRUE(t.extras());
    EXPECT_TRUE(t.overlaps(*valBin(2, 1)));
    EXPECT_TRUE(t.overlaps(*valBin(1, 1)));
    EXPECT_FALSE(t.overlaps(*valBin(3, 1)));
}

// Simple ratios get a selector with exact shares: 60 to 40 reduces to 3 to 2 and needs 5 entries,
// 30 to 70 needs 10. With 20000 to 1 the rare bin goes to a second table, hence depth 2.
TEST(TblDistrTest, SelectorSizes) {
    struct Case {
        std::vector<double> weights;
        int entries;
        int depth;
    };
    const std::vector<Case> cases = {
        {{50, 50}, 2, 1},  {{1, 1, 1}, 3, 1},         {{1, 2}, 3, 1},         {{60, 40}, 5, 1},
        {{30, 70}, 10, 1}, {{10, 20, 30, 40}, 10, 1}, {{20000, 1}, 10240, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.weights));
        const std::unique_ptr<TblDistr> t = madeTable(c.weights);
        EXPECT_EQ(c.entries, t->idxEntries());
        EXPECT_EQ(c.depth, t->depth());
    }
}

TEST(TblDistrTest, SelectorHoldsEachBinInOrder) {
    const std::unique_ptr<TblDistr> t = madeTable({60, 40});
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 1}), selectorOf(*t));
    EXPECT_DOUBLE_EQ(0.6, t->bin(0).probability());
    EXPECT_DOUBLE_EQ(0.4, t->bin(1).probability());
}

TEST(TblDistrTest, TrialPicksTheSelectorEntryOfTheGeneratorTrial) {
    // Declared before the table, which keeps a pointer to it, so that the generator outlives the
    // table.
    RndGen gen(1); // 16807, 282475249, 1622650073, 984943658
    const std::unique_ptr<TblDistr> t = madeTable({60, 40}, &gen);
    // 16807 % 5 = 2, 282475249 % 5 = 4, 1622650073 % 5 = 3, 984943658 % 5 = 3
    for (double expected : {0, 1, 1, 1})
        EXPECT_EQ(expected, t->trial());
}

TEST(TblDistrTest, UnlikelyBinsGoToTheExtrasTable) {
    RndGen gen(1);
    TblDistr t(&gen, String("sizes"));
    t.addBin(valBin(7, 1));
    t.addBin(valBin(1, 20000));
    t.addBin(valBin(8, 1.5));
    t.make();

    // The two light bins, 7 and 8, are replaced by a single holder bin placed last, which moves
    // the likely bin from index 1 to 0. Indexes noted before make() may therefore no longer fit.
    ASSERT_EQ(2, t.binCount());
    EXPECT_EQ(1, t.bin(0).minBound().value());
    const TblDistrBin *holder = dynamic_cast<const TblDistrBin *>(&t.bin(1));
    ASSERT_TRUE(holder);
    // The holder carries the sum of the moved weights, 1 + 1.5, so the total of 20002.5 is
    // unchanged.
    EXPECT_EQ(2.5, holder->weight());
    EXPECT_DOUBLE_EQ(2.5 / 20002.5, holder->probability());

    const TblDistr *extras = t.extras();
    ASSERT_TRUE(extras);
    EXPECT_EQ(holder->dist(), extras);
    EXPECT_EQ(String("sizes"), extras->name());
    ASSERT_EQ(2, extras->binCount());
    // kept in the order of addition, normalised against their own total
    EXPECT_EQ(7, extras->bin(0).minBound().value());
    EXPECT_EQ(8, extras->bin(1).minBound().value());
    EXPECT_DOUBLE_EQ(0.4, extras->bin(0).probability());
    // Weights 1 and 1.5 stand 2 to 3, so five entries represent them exactly, and the first bin's
    // probability is 1 / 2.5 = 0.4.
    EXPECT_EQ(5, extras->selectorCount());
    EXPECT_EQ(2, t.depth());

    EXPECT_EQ(&gen, extras->gen());
    RndGen other(3);
    // Replacing the generator must reach the extras table too, or draws through the holder would
    // go on using the old one.
    t.rndGen(&other);
    EXPECT_EQ(&other, extras->gen());
}

TEST(TblDistrTest, ExtrasAreDrawnThroughTheirHolder) {
    TblDistr t(String("t"));
    t.addBin(valBin(1, 10239));
    t.addBin(valBin(2, 0.5));
    t.addBin(valBin(3, 0.5));
    t.make();
    ASSERT_EQ(2, t.depth());
    bool sawExtra = false;
    // The holder weighs 1 of 10240 in total, so 100000 draws should meet it about ten times. The
    // loop stops at the first extra value.
    for (int i = 0; i < 100000 && !sawExtra; ++i) {
        const double v = t.trial();
        ASSERT_TRUE(v == 1 || v == 2 || v == 3);
        sawExtra = v != 1;
    }
    EXPECT_TRUE(sawExtra);
}

TEST(TblDistrTest, RangeBinsDrawWithinTheirRange) {
    TblDistr t(String("t"));
    t.addBin(rangeBin(10, 20, 1));
    t.addBin(rangeBin(100, 101, 1));
    t.make();
    for (int i = 0; i < 1000; ++i) {
        const double v = t.trial();
        ASSERT_TRUE((10 <= v && v < 20) || (100 <= v && v < 101)) << v;
    }
}

// The position in the array becomes the value of the bin, and weights that are zero or negative
// make no bin. Of {0, 3, -1, 1} the positions 1 and 3 remain, with weights 3 to 1.
TEST(TblDistrTest, FromHistogramMakesValueBinsOfPositiveWeights) {
    Array<double> weights;
    for (double w : {0.0, 3.0, -1.0, 1.0})
        weights.append(w);
    const std::unique_ptr<TblDistr> t = TblDistr::FromHistogram(String("kinds"), weights);
    ASSERT_EQ(2, t->binCount());
    EXPECT_EQ(1, t->bin(0).minBound().value());
    EXPECT_EQ(3, t->bin(1).minBound().value());
    // The selector holds bin indexes, not values: bin 1 stands for the value 3.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1}), selectorOf(*t));
}

TEST(TblDistrTest, NameKindAndUnknownMoments) {
    const std::unique_ptr<TblDistr> t = madeTable({1, 1});
    std::ostringstream os;
    os << *t;
    EXPECT_EQ("t", os.str());
    EXPECT_STREQ("table", t->pdfName());
    // The mean of the values 0 and 1 with equal weights would be 0.5; -1 and 0 are what a table
    // reports in place of computed moments.
    EXPECT_EQ(-1, t->mean());
    EXPECT_EQ(0, t->stdDev());
}

TEST(TblDistrTest, BinsPrintValueOrRangeAndPercentage) {
    TblDistr t(String("t"));
    t.addBin(valBin(20, 1));
    t.addBin(rangeBin(0, 10, 3));
    std::ostringstream before;
    t.printBins(before);
    // Probabilities are 0 until make() runs; afterwards weights 1 and 3 print as 25 and 75
    // percent. The bins keep the order of addition, so 20 stays ahead of 0:10.
    EXPECT_EQ("\t 20\t 0\n\t 0:10\t 0\n", before.str());
    t.make();
    std::ostringstream after;
    t.printBins(after);
    EXPECT_EQ("\t 20\t 25\n\t 0:10\t 75\n", after.str());
}

TEST(TblDistrTest, TryMakeRefusesASelectorBeyondTheLimit) {
    // 6000 bins, none unlikely enough for the extras table, need 11854 selector entries
    TblDistr t(String("t"));
    for (int i = 0; i < 6000; ++i)
        t.addBin(valBin(i, i < 5854 ? 1.01 : 0.6));
    // Reports the failure to the caller where make() would abort on the same bins. The 11854
    // entries are two for each of the 5854 heavier bins plus one for each of the 146 lighter ones.
    EXPECT_FALSE(t.tryMake());

    TblDistr fits(String("t"));
    // Equal weights need one entry each, so this fills the selector exactly to the limit, which is
    // still accepted.
    for (int i = 0; i < TblDistr::TheIdxLmt; ++i)
        fits.addBin(valBin(i, 1));
    EXPECT_TRUE(fits.tryMake());
    EXPECT_EQ(TblDistr::TheIdxLmt, fits.idxEntries());
}

// EXPECT_DEATH runs its statement in a child process, so an abort in one check does not disturb
// the next. The patterns quote the asserted conditions, which means that rewording an assertion
// breaks this test.
TEST(TblDistrDeathTest, ProgrammingErrorsAbort) {
    EXPECT_DEATH(RangeDistrBin(5, 5), "assertion failed: 'aMin < aSup'");
    EXPECT_DEATH(TblDistr(String("t")).make(), "assertion failed: 'theBins.count\\(\\)'");
    EXPECT_DEATH(TblDistr(String("t")).trial(), "assertion failed: 'theBinSelector.count\\(\\)'");
    EXPECT_DEATH(TblDistr(String("t")).addBin(nullptr), "assertion failed: 'bin'");
    EXPECT_DEATH(
        {
            const std::unique_ptr<TblDistr> t = madeTable({1, 1});
            t->addBin(valBin(5, 1));
        },
        "assertion failed: '!theBinSelector.count\\(\\)'");
    // The loop runs one step past the limit: the first TheIdxLmt bins are accepted and the next
    // one aborts.
    EXPECT_DEATH(
        {
            TblDistr t(String("t"));
            for (int i = 0; i <= TblDistr::TheIdxLmt; ++i)
                t.addBin(valBin(i, 1));
        },
        "assertion failed: 'theBins.count\\(\\) < TheIdxLmt'");
    EXPECT_DEATH(
        {
            TblDistr t(String("t"));
            for (int i = 0; i < 6000; ++i)
                t.addBin(valBin(i, i < 5854 ? 1.01 : 0.6));
            t.make();
        },
        "assertion failed: 'space_tot <= TheIdxLmt'");
    // A holder bin can be built without a table; it aborts when asked for a bound, or when a trial
    // needs the table.
    EXPECT_DEATH(TblDistrBin(nullptr).minBound(), "assertion failed: '0'");
    EXPECT_DEATH(TblDistrBin(nullptr).trial(), "assertion failed: 'theDist'");
}
