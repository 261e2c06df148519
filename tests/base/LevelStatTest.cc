/*
 * Checks how LevelStat sums a level over time and what becomes of the sum when records are
 * restarted, merged, joined, stored and loaded. The clock is set by hand before the changes that
 * depend on it, so the expected sums are exact whole seconds. busyPeriod() replays one fixed load,
 * and several cases start from its mean of 1.5. Merging treats two records as running at the same
 * time, while joining treats them as one after the other.
 */
#include "base/LevelStat.h"

#include "support/base/StatRecTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// two starts at 0 s, finishes at 10 s and 20 s: 30 level-seconds over 20 s
void busyPeriod(const TestClock &clock, const double from, LevelStat &a, LevelStat &b) {
    // Both records change at the same clock readings, so the clock never has to step back for b.
    // Level 2 for 10 s gives 20 and level 1 for 10 s gives 10.
    clock.set(from);
    a.incr();
    a.incr();
    b.incr();
    b.incr();
    clock.set(from + 10);
    a.decr();
    b.decr();
    clock.set(from + 20);
    a.decr();
    b.decr();
}

LevelStat busyPeriod(const TestClock &clock, const double from) {
    LevelStat a, b;
    busyPeriod(clock, from, a, b);
    return a;
}

} // namespace

TEST(LevelStatTest, IntegratesTheLevelOverTime) {
    const TestClock clock;
    const LevelStat s = busyPeriod(clock, 0);
    EXPECT_EQ(s.started(), 2);
    EXPECT_EQ(s.finished(), 2);
    EXPECT_EQ(s.level(), 0);
    EXPECT_EQ(s.theStart, clock.at(0));
    EXPECT_EQ(s.theLastChange, clock.at(20));
    EXPECT_EQ(s.theLevelTime, Time(30, 0));
    EXPECT_DOUBLE_EQ(s.meanLevel(), 1.5);
    EXPECT_DOUBLE_EQ(s.duration(), 20);
    EXPECT_TRUE(s.sane());
}

TEST(LevelStatTest, FreshRecordHasNoMeanLevel) {
    const LevelStat s;
    EXPECT_FALSE(s.theStart.known());
    EXPECT_FALSE(s.active());
    EXPECT_EQ(s.theLevelTime, Time(0, 0));
    // With no time passed there is nothing to divide by, and -1 stands for "no mean", which a real
    // mean cannot be.
    EXPECT_EQ(s.meanLevel(), -1);
    EXPECT_TRUE(s.sane());
}

TEST(LevelStatTest, RestartKeepsTheLevelAndClearsTheRest) {
    const TestClock clock;
    LevelStat s;
    clock.set(0);
    s.incr();
    s.incr();
    clock.set(5);
    s.decr();
    clock.set(8);
    // The one open item survives the restart, because its later decr() must still find a level to
    // lower. The 13 level-seconds gathered so far are dropped: 2 x 5 s plus 1 x 3 s.
    s.restart();
    EXPECT_EQ(s.level(), 1);
    EXPECT_EQ(s.started(), 0);
    EXPECT_EQ(s.finished(), 0);
    EXPECT_EQ(s.theStart, clock.at(8));
    EXPECT_EQ(s.theLastChange, clock.at(8));
    EXPECT_EQ(s.theLevelTime, Time(0, 0));
    EXPECT_EQ(s.meanLevel(), -1);

    clock.set(12);
    // The span before a change is weighed with the old level, so the mean is 4 / 4 = 1, although
    // the level is now 2.
    s.incr(); // 4 s at level 1
    EXPECT_DOUBLE_EQ(s.meanLevel(), 1.0);
}

TEST(LevelStatTest, MergeSideBySideAddsLevels) {
    const TestClock clock;
    LevelStat a, b;
    busyPeriod(clock, 0, a, b); // the same period from two sources
    // Level times add up while the shared 20 s count once: (30 + 30) / 20 = 3.
    a += b;
    EXPECT_EQ(a.started(), 4);
    EXPECT_EQ(a.finished(), 4);
    EXPECT_DOUBLE_EQ(a.meanLevel(), 3.0);
    EXPECT_DOUBLE_EQ(a.duration(), 20);
    EXPECT_EQ(a.theLevelTime, Time(60, 0));
}

TEST(LevelStatTest, JoinOfConsecutivePeriodsKeepsTheMean) {
    const TestClock clock;
    LevelStat a = busyPeriod(clock, 0);
    const LevelStat b = busyPeriod(clock, 20);
    // Here the durations add up as well: (30 + 30) / (20 + 20) = 1.5.
    a.join(b);
    EXPECT_EQ(a.theStart, clock.at(0));
    EXPECT_EQ(a.theLastChange, clock.at(40));
    EXPECT_DOUBLE_EQ(a.meanLevel(), 1.5);
    EXPECT_DOUBLE_EQ(a.duration(), 40);

    // a merged result merges again by its merged level time
    LevelStat c = busyPeriod(clock, 40);
    c.join(busyPeriod(clock, 60));
    // Both sides are results of a join by now: (60 + 60) / (40 + 40) is 1.5 again.
    a.join(c);
    EXPECT_DOUBLE_EQ(a.meanLevel(), 1.5);
    EXPECT_DOUBLE_EQ(a.duration(), 80);
}

TEST(LevelStatTest, LevelsAddOrCarryOnlyFromStartedRecords) {
    const TestClock clock;
    clock.set(0);
    LevelStat one;
    one.incr();
    LevelStat two;
    two.incr();
    two.incr();
    const LevelStat idle;

    struct Case {
        const char *name;
        LevelStat left, right;
        bool join;
        int32_t level;
    };
    // A join carries on with the level of the later record, 2, where a merge sums 1 + 2. An idle
    // record never started, so its level of 0 must not replace a real one in a join.
    const Case cases[] = {
        {"merge adds", one, two, false, 3},
        {"join takes the other's", one, two, true, 2},
        {"merge into idle copies", idle, two, false, 2},
        {"join into idle copies", idle, two, true, 2},
        {"merge of idle keeps", one, idle, false, 1},
        {"join of idle keeps", one, idle, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LevelStat s = c.left;
        if (c.join)
            s.join(c.right);
        else
            s.merge(c.right);
        EXPECT_EQ(s.level(), c.level);
    }

    LevelStat copy;
    // Only the level is taken over; the started count stays 0.
    copy.copyLevel(two);
    EXPECT_EQ(copy.level(), 2);
    EXPECT_EQ(copy.started(), 0);
}

TEST(LevelStatTest, SaneRejectsNegativeCountsAndLevelTime) {
    LevelStat negStarted;
    negStarted.theStarted = -1;
    LevelStat negFinished;
    negFinished.theFinished = -1;
    LevelStat negTime;
    negTime.theLevelTime = Time(-1, 0);
    EXPECT_FALSE(negStarted.sane());
    EXPECT_FALSE(negFinished.sane());
    EXPECT_FALSE(negTime.sane());
}

TEST(LevelStatTest, StoresNineIntegers) {
    const TestClock clock;
    const LevelStat s = busyPeriod(clock, 0);
    const std::string bytes = payloadOf(s);
    // Each time takes two words, seconds and then microseconds: two counts, the level and three
    // times make nine words, or 36 bytes.
    EXPECT_EQ(bytes, be(2) + be(2) + be(0) + be(clock.at(0).tv_sec) + be(0) +
                         be(clock.at(20).tv_sec) + be(0) + be(30) + be(0));

    LevelStat back;
    reload(s, back);
    expectLoaded(back, s);
    EXPECT_DOUBLE_EQ(back.meanLevel(), 1.5);
}

TEST(LevelStatTest, MergedValuesStayInMemory) {
    const TestClock clock;
    LevelStat merged, other;
    busyPeriod(clock, 0, merged, other);
    merged += other;
    ASSERT_DOUBLE_EQ(merged.meanLevel(), 3.0);

    // loaded into a record that was merged before: the stored times alone count
    LevelStat back = merged;
    reload(merged, back);
    expectLoaded(back, merged);
    EXPECT_LT(back.theMergedLevelTime, 0);
    EXPECT_LT(back.theMergedDuration, 0);
    EXPECT_DOUBLE_EQ(back.meanLevel(), 3.0);
}

TEST(LevelStatTest, ReportsThreeLines) {
    const TestClock clock;
    const LevelStat s = busyPeriod(clock, 0);
    EXPECT_EQ(reportText([&](std::ostream &os) { s.report(os, "xact."); }),
              "xact.started:   \t 2\n"
              "xact.finished:  \t 2\n"
              "xact.level.mean:\t 1.50\n");
}
