// The open-loop robot's gap between launches, and its stop at load factor 0.
#include "client/AsyncClt.h"

#include "base/GoalRec.h"
#include "runtime/PhaseCfg.h"
#include "runtime/StatPhaseMgr.h"
#include "xstd/Clock.h"
#include "xstd/ConstDistr.h"
#include "xstd/ExpDistr.h"
#include "xstd/Rnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

struct ConstGapCase {
    double trial;
    double lf;
    Time gap;
};

TEST(AsyncCltTest, ConstantLoadDividesTheTrial) {
    const ConstGapCase cases[] = {
        {2.0, 1.0, Time(2, 0)},
        {2.0, 0.5, Time(4, 0)},
        {2.0, 4.0, Time(0, 500000)},
    };
    RndGen gen(1);
    for (const ConstGapCase &c : cases) {
        ConstDistr distr(c.trial);
        EXPECT_EQ(AsyncClt::Gap(distr, c.lf, false, gen), c.gap) << c.trial << " / " << c.lf;
    }
}

TEST(AsyncCltTest, ChangingLoadDrawsAUniformGapWithTheSameMean) {
    // the trials of an exponential distribution would have the mean too: only the
    // spread tells the uniform gap apart
    ExpDistr distr(nullptr, 2.0);
    RndGen gen(1);
    const int n = 20000;
    double sum = 0;
    double longest = 0;
    for (int i = 0; i < n; ++i) {
        const double gap = AsyncClt::Gap(distr, 2.0, true, gen).secd();
        ASSERT_GE(gap, 0.0);
        ASSERT_LT(gap, 2.0);
        sum += gap;
        longest = std::max(longest, gap);
    }
    EXPECT_NEAR(sum / n, 1.0, 0.03);
    EXPECT_GT(longest, 1.9);
}

// In a child: the current phase has load factor lf; exits 0 when the robot's alarm
// count after scheduling matches.
void ScheduleAtLoad(const double lf, const int32_t alarms) {
    Clock::Update(false);
    PhaseCfg cfg;
    cfg.name = "p";
    cfg.goal.theDuration = Time(60, 0);
    cfg.loadFactorBeg = lf;
    auto phase = std::make_unique<StatPhase>();
    phase->configure(cfg, nullptr);
    TheStatPhaseMgr.add(std::move(phase));
    TheStatPhaseMgr.start();
    ConstDistr distr(1.0);
    AsyncClt robot(&distr);
    robot.scheduleLaunch(TheClock.time());
    std::exit(robot.pendAlarmCount() == alarms ? 0 : 1);
}

TEST(AsyncCltTest, LoadFactorZeroArmsNoAlarm) {
    EXPECT_EXIT(ScheduleAtLoad(0.0, 0), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(ScheduleAtLoad(1.0, 1), testing::ExitedWithCode(0), "");
}

} // namespace
