// Phase factors: their values over a phase, continuation between phases, and scaling.
#include "runtime/TransFactor.h"

#include "runtime/PhaseCfg.h"
#include "runtime/StatPhase.h"
#include "support/runtime/StatTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Callers give either a duration or a transaction count, never both, so the phase has one measure
// of progress.
GoalRec GoalOf(const Time &duration, const int32_t xacts = -1) {
    GoalRec goal;
    goal.theDuration = duration;
    goal.theXactCount = xacts;
    return goal;
}

// a phase with the goal and load factors, started at the current time
class FactorTest : public ::testing::Test {
protected:
    // Each call takes the next of the three slots, so references returned earlier stay valid, and
    // a test may make at most three phases. A factor passed as nullopt is left for configure to
    // settle, from prev when there is one.
    StatPhase &phase(const GoalRec &goal, const std::optional<double> beg,
                     const std::optional<double> end, const StatPhase *prev = nullptr) {
        PhaseCfg cfg;
        cfg.name = "p";
        cfg.goal = goal;
        cfg.loadFactorBeg = beg;
        cfg.loadFactorEnd = end;
        StatPhase &ph = phases[count++];
        ph.configure(cfg, prev);
        return ph;
    }

    // Declared before the phases, so it is constructed before them and outlives them.
    TestClock clock;
    StatPhase phases[3];
    int count = 0;
};

} // namespace

TEST_F(FactorTest, ValuesAtTheStartMiddleAndEnd) {
    const StatPhase &byTime = phase(GoalOf(Time(100, 0)), 1.0, 3.0);
    const TransFactor &up = byTime.loadFactor();
    // The change is spread over the goal: (3.0 - 1.0) / 100 s = 0.02 per second.
    EXPECT_DOUBLE_EQ(up.rate(), 0.02);
    const StatPhase &byXacts = phase(GoalOf(Time(), 1000), 2.0, 1.0);
    const TransFactor &down = byXacts.loadFactor();
    // Here the unit is a transaction: (1.0 - 2.0) / 1000 = -0.001.
    EXPECT_DOUBLE_EQ(down.rate(), -0.001);

    // the phase has not started: its start is unset, so time-based values use 0 s
    const Time start = byTime.startTime();
    const struct {
        const TransFactor &factor;
        double at; // seconds or transactions
        // Before the goal, the value v solves v = line + rate / v, where line is beg + rate *
        // progress. For up at 50 s, line is 2.0 and v is (2 + sqrt(4 + 4 * 0.02)) / 2, about 2.01.
        // From the goal on, the value is held at end.
        double value;
    } cases[] = {
        {up, 0, (1.0 + std::sqrt(1.0 + 0.08)) / 2},
        {up, 50, (2.0 + std::sqrt(4.08)) / 2},
        {up, 100, 3.0},
        {up, 200, 3.0},
        {down, 0, 1.9995},
        {down, 500, 1.4993},
        {down, 1000, 1.0},
        {down, 5000, 1.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.at);
        // The table holds references, so comparing addresses tells which factor a row uses and
        // thus whether at means seconds or transactions.
        const bool timed = &c.factor == &up;
        const Time now = start + Time::Secd(timed ? c.at : 0);
        EXPECT_NEAR(c.factor.current(now, timed ? 0 : static_cast<int64_t>(c.at)), c.value, 1e-4);
    }
}

TEST_F(FactorTest, FactorsContinueFromThePreviousPhase) {
    const StatPhase &first = phase(GoalOf(Time(10, 0)), 0.5, 2.0);
    // With neither factor given, the end of the first phase becomes both ends of this one.
    const StatPhase &second = phase(GoalOf(Time(10, 0)), std::nullopt, std::nullopt, &first);
    EXPECT_EQ(second.loadFactor().beg(), 2.0);
    EXPECT_EQ(second.loadFactor().end(), 2.0);
    EXPECT_EQ(second.loadFactor().rate(), 0);
    EXPECT_EQ(second.loadFactor().current(clock.now(), 123), 2.0);
    EXPECT_EQ(second.recurFactor().beg(), 1.0) << "never given: the constructor's value";
    // Only the end is given, so the rate is (4.0 - 2.0) / 10 s = 0.2.
    const StatPhase &third = phase(GoalOf(Time(10, 0)), std::nullopt, 4.0, &second);
    EXPECT_EQ(third.loadFactor().beg(), 2.0);
    EXPECT_DOUBLE_EQ(third.loadFactor().rate(), 0.2);
}

TEST_F(FactorTest, ScalingAConstantFactorMovesItsValueAndAChangingOneItsRate) {
    TransFactor &constant = phase(GoalOf(Time(10, 0)), 1.0, std::nullopt).loadFactor();
    // Scaling by 0.1 multiplies by 1.1. A constant factor has rate 0, so both of its ends must
    // move for the change to show.
    constant.scale(0.1);
    EXPECT_DOUBLE_EQ(constant.beg(), 1.1);
    EXPECT_DOUBLE_EQ(constant.end(), 1.1);
    TransFactor &changing = phase(GoalOf(Time(100, 0)), 1.0, 3.0).loadFactor();
    changing.scale(0.1);
    EXPECT_DOUBLE_EQ(changing.rate(), 0.022);
    EXPECT_EQ(changing.beg(), 1.0);
    EXPECT_EQ(changing.end(), 3.0);
}

TEST_F(FactorTest, AFillGoalKeepsTheBeginValue) {
    // A fill size gives neither seconds nor transactions to spread the change over, so the end
    // value 2.0 is not approached.
    GoalRec fill;
    fill.theFillSize = BigSize(1 << 20);
    const TransFactor &f = phase(fill, 1.0, 2.0).loadFactor();
    EXPECT_EQ(f.rate(), 0);
    EXPECT_EQ(f.current(clock.now(), 1000000), 1.0);
}
