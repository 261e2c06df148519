// The open-loop robot's gap between launches, and its silence at load factor 0.
#include "client/AsyncClt.h"

#include "base/GoalRec.h"
#include "runtime/CommonOpts.h"
#include "runtime/PhaseCfg.h"
#include "runtime/StatPhaseMgr.h"
#include "support/runtime/StatTestUtil.h"
#include "xstd/AlarmClock.h"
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

// In a child: the robot schedules in a phase of "quiet" (load factor 0, half a second)
// followed by "busy" (load factor 1); exits 0 when it launches nothing while quiet (a
// launch of this robot, which has no configuration, would crash) and schedules its next
// launch once busy.
void ScheduleThroughASilentPhase() {
    TestClock clock;
    // nothing would carry the positions of peers
    TheOpts->syncPhases.parse("sync_phases", "off");
    PhaseCfg quiet;
    quiet.name = "quiet";
    quiet.goal.theDuration = Time(0, 500000);
    quiet.loadFactorBeg = 0.0;
    PhaseCfg busy;
    busy.name = "busy";
    busy.goal.theDuration = Time(60, 0);
    busy.loadFactorBeg = 1.0;
    for (const PhaseCfg *cfg : {&quiet, &busy}) {
        auto phase = std::make_unique<StatPhase>();
        phase->configure(*cfg, TheStatPhaseMgr.phase());
        TheStatPhaseMgr.add(std::move(phase));
    }
    TheStatPhaseMgr.start();
    ConstDistr distr(0.25);
    AsyncClt robot(&distr);
    robot.scheduleLaunch(TheClock.time());
    TestClock::advance(Time(0, 500000));
    // not a launch a quarter of a second away, but a look at the factor a second away
    bool ok = TheStatPhaseMgr.phase()->name() == "busy" && robot.pendAlarmCount() == 1 &&
              TheAlarmClock.timeLeft() == Time(0, 500000);
    TestClock::advance(Time(0, 500000));
    ok = ok && robot.pendAlarmCount() == 1 && TheAlarmClock.timeLeft() == Time(0, 250000);
    std::exit(ok ? 0 : 1);
}

TEST(AsyncCltTest, AtLoadFactorZeroNothingIsLaunchedUntilALaterPhaseRaisesIt) {
    EXPECT_EXIT(ScheduleThroughASilentPhase(), testing::ExitedWithCode(0), "");
}

} // namespace
