/*
 * Checks goals made of a duration, a transaction count, a fill size and an error part with a ratio
 * and a count. Each field can be unset on its own, and zero is a set value, which is what most of
 * the case tables here probe. Goals are combined by merge() or join(), printed as short labels,
 * reported as key lines, and stored and loaded through a log. The helpers build goals field by
 * field, so a case can leave any field unset.
 */
#include "base/GoalRec.h"
#include "base/GoalValRec.h"
#include "support/base/StatRecTestUtil.h"
#include "xstd/MantExp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Either argument may be -1 to leave that field unset.
GoalValRec errs(const double ratio, const int32_t count) {
    GoalValRec g;
    g.theRatio = ratio;
    g.theCount = count;
    return g;
}

// Without the last argument the error part stays as its constructor leaves it, unset.
GoalRec goal(const Time &duration, const int32_t xacts, const BigSize &fill,
             const GoalValRec &errors = GoalValRec()) {
    GoalRec g;
    g.theDuration = duration;
    g.theXactCount = xacts;
    g.theFillSize = fill;
    g.theErrors = errors;
    return g;
}

// A default Time is not known(), which is how a goal marks a missing duration.
const Time Unset;
const BigSize NoFill(-1);

} // namespace

// The smaller set ratio wins, and 0 is set, so 0 against 0.5 stays 0. A negative ratio gives way
// to a set one. Counts add, but an unset one adds nothing: 10 and -1 make 10, not 9, and two unset
// counts stay -1.
TEST(GoalValRecTest, MergeAddsCountsAndKeepsTheSmallerRatio) {
    const struct {
        double ratio, otherRatio, ratioMerged;
        int32_t count, otherCount, countMerged;
    } cases[] = {
        {0.05, 0.01, 0.01, 10, 5, 15}, {0.01, 0.05, 0.01, 10, -1, 10}, {-1, 0.05, 0.05, -1, 10, 10},
        {0.05, -1, 0.05, -1, -1, -1},  {-1, -1, -1, 0, 7, 7},          {0, 0.5, 0, 3, 0, 3},
    };
    for (const auto &c : cases) {
        GoalValRec g = errs(c.ratio, c.count);
        g.merge(errs(c.otherRatio, c.otherCount));
        EXPECT_DOUBLE_EQ(g.theRatio, c.ratioMerged) << c.ratio << " " << c.otherRatio;
        EXPECT_EQ(g.theCount, c.countMerged) << c.count << " " << c.otherCount;
    }
}

TEST(GoalValRecTest, PrintsThePositivePart) {
    const struct {
        double ratio;
        int32_t count;
        const char *text;
    } cases[] = {
        {0.05, 10, "5.00%"}, {-1, 10, "10"}, {0, 10, "10"}, {-1, -1, "<none>"}, {0, 0, "<none>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(printed(errs(c.ratio, c.count)), c.text);
}

// The report, unlike the label, gives both parts when both are positive. The ratio is written as a
// percentage, 0.05 as 5.00.
TEST(GoalValRecTest, ReportsThePositiveParts) {
    EXPECT_EQ(reportOf(errs(0.05, 10), "e."), "e.ratio:\t 5.00\ne.count:\t 10\n");
    EXPECT_EQ(reportOf(errs(0, 3), "e."), "e.count:\t 3\n");
    EXPECT_EQ(reportOf(errs(-1, -1), "e."), "");
}

TEST(GoalRecTest, ConstructedUnset) {
    const GoalRec g;
    EXPECT_FALSE(g.isSet());
    EXPECT_FALSE(g.theDuration.known());
    EXPECT_EQ(g.theXactCount, -1);
    EXPECT_EQ(g.theFillSize, BigSize(-1));
    EXPECT_FALSE(g.theErrors.set());
}

// Zeros count as set in each of the three fields. A goal that has nothing but error limits is not
// set, though its error part is.
TEST(GoalRecTest, SetByDurationCountOrFillButNotByErrors) {
    EXPECT_TRUE(goal(Time(0, 0), -1, NoFill).isSet());
    EXPECT_TRUE(goal(Unset, 0, NoFill).isSet());
    EXPECT_TRUE(goal(Unset, -1, BigSize(0)).isSet());
    EXPECT_FALSE(goal(Unset, -1, NoFill, errs(-1, 10)).isSet());
    EXPECT_FALSE(goal(Unset, -1, NoFill, errs(0.05, -1)).isSet());
}

// The two operations part ways on the duration: for 300 and 600 seconds merge() gives 300 and
// join() gives the sum, 900. Counts and fill sizes add in both. A field unset on one side takes
// the other side's value, so -1 never enters a sum.
TEST(GoalRecTest, MergeAndJoin) {
    const Time min5(300, 0);
    const Time min10(600, 0);
    const struct {
        const char *what;
        GoalRec a, b;
        Time merged, joined;
        int32_t xacts;
        BigSize fill;
    } cases[] = {
        {"counts", goal(Unset, 1000, NoFill), goal(Unset, -1, NoFill), Unset, Unset, 1000, NoFill},
        {"sums", goal(min5, 1000, BigSize(100)), goal(min10, 500, BigSize(20)), min5, Time(900, 0),
         1500, BigSize(120)},
        {"unset takes", goal(Unset, -1, NoFill), goal(min10, 500, BigSize(20)), min10, min10, 500,
         BigSize(20)},
        {"set stays", goal(min5, 7, BigSize(3)), goal(Unset, -1, NoFill), min5, min5, 7,
         BigSize(3)},
        {"chunks", goal(Unset, -1, BigSize(1, 5)), goal(Unset, -1, BigSize(1, 6)), Unset, Unset, -1,
         BigSize(2, 11)},
    };
    // Both operations change the goal in place, so each one starts from its own copy.
    for (const auto &c : cases) {
        GoalRec merged = c.a;
        merged.merge(c.b);
        GoalRec joined = c.a;
        joined.join(c.b);
        EXPECT_EQ(merged.theDuration, c.merged) << c.what;
        EXPECT_EQ(joined.theDuration, c.joined) << c.what;
        for (const GoalRec *g : {&merged, &joined}) {
            EXPECT_EQ(g->theXactCount, c.xacts) << c.what;
            EXPECT_EQ(g->theFillSize, c.fill) << c.what;
        }
    }
}

// Both operations pass the error parts on to the same merging: the count goes from 10 to 15 to 16,
// and the ratio falls to the smallest seen.
TEST(GoalRecTest, MergeMergesTheErrorParts) {
    GoalRec g = goal(Unset, -1, NoFill, errs(0.05, 10));
    g.merge(goal(Unset, -1, NoFill, errs(0.01, 5)));
    EXPECT_DOUBLE_EQ(g.theErrors.theRatio, 0.01);
    EXPECT_EQ(g.theErrors.theCount, 15);
    g.join(goal(Unset, -1, NoFill, errs(0.001, 1)));
    EXPECT_DOUBLE_EQ(g.theErrors.theRatio, 0.001);
    EXPECT_EQ(g.theErrors.theCount, 16);
}

// Parts appear in the order duration, count, fill size, errors, and unset ones leave no empty
// place between colons. Units follow the size of the value: 1800 seconds print as minutes, 30 as
// seconds. The error part prints even where isSet() is false, as in the case that gives "10".
TEST(GoalRecTest, PrintsTheSetPartsJoinedByColons) {
    const struct {
        GoalRec g;
        const char *text;
    } cases[] = {
        {goal(Time(1800, 0), -1, NoFill, errs(0.05, -1)), "30.00min:5.00%"},
        {goal(Unset, -1, NoFill, errs(-1, 10)), "10"},
        {goal(Unset, -1, NoFill), "<none>"},
        {goal(Unset, 1000, NoFill), "1000"},
        {goal(Time(30, 0), 1000, BigSize(1048576), errs(-1, 3)), "30.00sec:1000:1.00MB:3"},
        {goal(Unset, -1, BigSize(50)), "50Byte"},
        // an error count of 0 is set but prints as nothing positive
        {goal(Time(1800, 0), -1, NoFill, errs(-1, 0)), "30.00min:<none>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(printed(c.g), c.text);
}

// The duration is given in seconds with two decimals, so 500000 microseconds show as .50. The
// error part adds "errors." to the caller's prefix. An unset goal writes nothing at all.
TEST(GoalRecTest, ReportsTheSetParts) {
    EXPECT_EQ(reportOf(goal(Time(1800, 500000), 1000, BigSize(1048576), errs(0.05, 10)), "goal."),
              "goal.duration:\t 1800.50\n"
              "goal.xactions:\t 1000\n"
              "goal.fill.size:\t 1048576.00\n"
              "goal.errors.ratio:\t 5.00\n"
              "goal.errors.count:\t 10\n");
    EXPECT_EQ(reportOf(goal(Unset, 20, NoFill), "goal."), "goal.xactions:\t 20\n");
    EXPECT_EQ(reportOf(GoalRec(), "goal."), "");
}

// The ratio is stored as the mantissa and exponent words of a MantExp, so the expected words are
// taken from one and not written out.
TEST(GoalRecTest, StoreLayout) {
    const MantExp ratio(0.05);
    // duration, count, the fill size's remainder before its chunks, then the error part
    EXPECT_EQ(payloadOf(goal(Time(1800, 7), 1000, BigSize(2, 5), errs(0.05, 10))),
              words({1800, 7, 1000, 5, 2, ratio.mant(), ratio.exp(), 10}));
    const MantExp unset(-1.0);
    // Unset fields are stored too, which keeps the record the same length: the duration as two
    // words of -1, and the fill size as a remainder of -1 with 0 chunks.
    EXPECT_EQ(payloadOf(GoalRec()), words({-1, -1, -1, -1, 0, unset.mant(), unset.exp(), -1}));
}

TEST(GoalRecTest, StoreAndLoadRoundTrip) {
    const GoalRec cases[] = {
        goal(Time(1800, 7), 1000, BigSize(2, 5), errs(0.05, 10)),
        goal(Unset, -1, NoFill, errs(0.3, -1)),
        GoalRec(),
    };
    for (const GoalRec &stored : cases) {
        // Every field starts out set to something else, so a field that the load skipped would
        // show up below.
        GoalRec loaded = goal(Time(1, 1), 1, BigSize(1), errs(0.5, 1));
        reload(stored, loaded);
        EXPECT_EQ(loaded.theDuration, stored.theDuration);
        EXPECT_EQ(loaded.theXactCount, stored.theXactCount);
        EXPECT_EQ(loaded.theFillSize, stored.theFillSize);
        // The ratio passes through a mantissa and an exponent, so it is compared by expectLoaded()
        // and not for exact equality.
        expectLoaded(loaded.theErrors.theRatio, stored.theErrors.theRatio);
        EXPECT_EQ(loaded.theErrors.theCount, stored.theErrors.theCount);
        // an unset ratio comes back negative, not necessarily as -1 itself
        EXPECT_EQ(loaded.theErrors.ratioSet(), stored.theErrors.ratioSet());
        EXPECT_EQ(loaded.isSet(), stored.isSet());
        EXPECT_EQ(printed(loaded), printed(stored));
    }
}
