/*
 * Checks groups of response time histograms, one histogram for each range of some quantity, in two
 * kinds: by size and by use number. A sample takes two steps: grpIdx() turns the quantity into a
 * group number, and hist() gives that group's histogram to record into. The ranges are fixed by
 * the kind, so merging and loading need both sides to be of the same kind.
 */
#include "base/HistGroup.h"

#include "base/SizeHistGroup.h"
#include "base/UseHistGroup.h"
#include "support/base/StatRecTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The quantity must lie inside the groups; otherwise grpIdx() gives no valid index and hist()
// asserts.
void recordTimes(HistGroup &g, const int32_t q, const int n, const Time &tm) {
    for (int i = 0; i < n; ++i)
        g.hist(g.grpIdx(q)).record(tm);
}

// Builds the 20 percentile columns, 5 to 100 in steps of 5, for samples that are all equal. The
// caller pads the value to the three-character column.
std::string percentCols(const char *value) {
    std::string cols;
    for (int p = 5; p <= 100; p += 5)
        cols += std::string(" ") + value;
    return cols;
}

} // namespace

// Group 0 ends at 99 and group 1 at 1023; from there each range doubles, 1024 to 2047, 2048 to
// 4095 and so on. The cases sit on both sides of the borders.
TEST(HistGroupTest, SizeGroups) {
    const SizeHistGroup g;
    EXPECT_EQ(g.maxSmth(), 131071);
    EXPECT_EQ(g.count(), 9);
    struct Case {
        int32_t q, grp;
    };
    const Case idx[] = {{0, 0},    {99, 0},   {100, 1},   {1023, 1},  {1024, 2},  {2047, 2},
                        {2048, 3}, {4095, 3}, {65535, 7}, {65536, 8}, {131071, 8}};
    for (const Case &c : idx)
        EXPECT_EQ(g.grpIdx(c.q), c.grp) << "size " << c.q;
    const int32_t maxes[] = {99, 1023, 2047, 4095, 8191, 16383, 32767, 65535, 131071};
    for (int32_t grp = 0; grp < 9; ++grp)
        EXPECT_EQ(g.grpMax(grp), maxes[grp]) << "group " << grp;
}

// Uses 1 to 5 have a group each, then the widths double: 6 to 7, 8 to 11, 12 to 19, up to 68 to
// 131. The last group ends at 131, past the largest use of 127, because its width of 64 is kept
// whole.
TEST(HistGroupTest, UseGroups) {
    const UseHistGroup g;
    EXPECT_EQ(g.maxSmth(), 127);
    EXPECT_EQ(g.count(), 11);
    struct Case {
        int32_t q, grp;
    };
    const Case idx[] = {{1, 0},  {4, 3},  {5, 4},  {6, 5},  {7, 5},  {8, 6},   {11, 6},
                        {12, 7}, {19, 7}, {20, 8}, {36, 9}, {67, 9}, {68, 10}, {127, 10}};
    for (const Case &c : idx)
        EXPECT_EQ(g.grpIdx(c.q), c.grp) << "use " << c.q;
    const int32_t maxes[] = {1, 2, 3, 4, 5, 7, 11, 19, 35, 67, 131};
    for (int32_t grp = 0; grp < 11; ++grp)
        EXPECT_EQ(g.grpMax(grp), maxes[grp]) << "group " << grp;
}

// A quantity below the first group gives -1, which hist() refuses. The groups can be laid out
// once: configure() asserts when histograms exist already.
TEST(HistGroupDeathTest, QuantitiesOutsideTheGroupsHaveNoHistogram) {
    UseHistGroup g;
    EXPECT_EQ(g.grpIdx(0), -1);
    EXPECT_DEATH(g.hist(g.grpIdx(0)), "assertion failed: '0 <= g && g < theHists.count\\(\\)'");
    EXPECT_DEATH(g.hist(g.grpIdx(200)), "assertion failed: '0 <= g && g < theHists.count\\(\\)'");
    EXPECT_DEATH(g.configure(3), "assertion failed: '!theHists.count\\(\\)'");
}

// Use 1 falls in group 0, which gets 3 + 1 samples; use 100 falls in group 10, which had none
// before the merge.
TEST(HistGroupTest, MergeResetAndRoundTrip) {
    UseHistGroup a;
    recordTimes(a, 1, 3, Time(0, 5000));
    UseHistGroup b;
    recordTimes(b, 1, 1, Time(0, 7000));
    recordTimes(b, 100, 2, Time(1, 0));
    a += b;
    EXPECT_EQ(a.hist(0).stats().count(), 4);
    EXPECT_EQ(a.hist(10).stats().count(), 2);

    UseHistGroup back;
    reload(a, back);
    for (int32_t grp = 0; grp < a.count(); ++grp) {
        SCOPED_TRACE(grp);
        expectLoaded(back.hist(grp).stats(), a.hist(grp).stats());
        for (int i = 0; i < a.hist(grp).bins().count(); ++i)
            ASSERT_EQ(a.hist(grp).bins()[i], back.hist(grp).bins()[i]);
    }

    // The copy is taken before the reset and must keep its 4 samples, so it has histograms of its
    // own.
    const UseHistGroup copy = a;
    a.reset();
    EXPECT_EQ(a.hist(0).stats().count(), 0);
    EXPECT_EQ(copy.hist(0).stats().count(), 4);
}

TEST(HistGroupDeathTest, MergeNeedsTheSameKind) {
    UseHistGroup use;
    const SizeHistGroup size;
    EXPECT_DEATH(use += size, "assertion failed: 'theMaxSmth == h.theMaxSmth'");
}

// The stored size groups reach 131071 and the loading ones 127. The entry is marked broken, and
// the loading side keeps its 11 groups.
TEST(HistGroupTest, LoadingAWiderGroupBreaksTheEntry) {
    const std::string bytes = logWith([](OLog &log) { SizeHistGroup().store(log); });
    UseHistGroup g;
    expectBrokenEntry(bytes, [&g](ILog &log) { g.load(log); });
    EXPECT_EQ(g.count(), 11);
}

// Uses 1, 3 and 5 fill groups 0, 2 and 4; the empty groups between them get no row. Times show in
// milliseconds, 5000 microseconds as 5.00, and since the samples within a group are equal, each
// percentile equals the mean.
TEST(HistGroupTest, ReportsGroupsWithSamples) {
    UseHistGroup g;
    recordTimes(g, 1, 100, Time(0, 5000));
    recordTimes(g, 3, 100, Time(0, 10000));
    recordTimes(g, 5, 10, Time(0, 200000));
    std::string heading = "# min    max   count      mean";
    for (int p = 5; p <= 100; p += 5)
        heading += (p < 10 ? "  " : " ") + std::to_string(p) + "%";
    EXPECT_EQ(reportText([&](std::ostream &os) { g.report(os, "use", 1, "conn.use."); }),
              "conn.use.hist:\n"
              "#    use              response_time\n" +
                  heading + "\n" + "    1      1     100      5.00" + percentCols("  5") + "\n" +
                  // the range starts after the last printed group
                  "    2      3     100     10.00" + percentCols(" 10") + "\n" +
                  "    4      5      10    200.00" + percentCols("200") + "\n" + "\n");
}
