// Response-time load control: its decisions after each sample, its lines and its checks.
#include "runtime/Rptmstat.h"

#include "runtime/Comment.h"
#include "runtime/PhaseCfg.h"
#include "runtime/StatPhase.h"
#include "support/runtime/StatTestUtil.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Feeds fake response times to the load control under an injected clock and compares its printed
// line and the phase's load factor with expected values. The cases share a builder with a
// 10-second sample and a default delta of 0.1; a bound given as Time() is unset. The sample helper
// broadcasts the replies and then moves the clock past the end of the sample, so the control must
// be enabled on the phase before it is called.
RptmstatCfg CfgOf(const Time &rptmMin, const Time &rptmMax, const double delta = 0.1) {
    return RptmstatCfg{FileLoc("test.wkx", 3), Time(10, 0), delta, rptmMin, rptmMax};
}

class RptmstatTest : public ::testing::Test {
protected:
    // The flag and the verbosity level are process-wide, so TearDown() puts both back for later
    // tests.
    void SetUp() override {
        Rptmstat::IsEnabled = true;
        TheVerbLevel = 8;
        PhaseCfg cfg;
        cfg.goal.theDuration = Time(600, 0);
        phase.configure(cfg, nullptr);
    }
    void TearDown() override {
        Rptmstat::IsEnabled = false;
        TheVerbLevel = 0;
    }

    // replies of these milliseconds during one sample; the lines its end prints
    static std::string sample(const std::vector<int> &msecs) {
        for (const int ms : msecs) {
            FakeXact x;
            x.lasted(Time::Msec(ms));
            Broadcast(TheXactEndChannel, &x);
        }
        // The capture must be open before the clock moves, because the sample's alarm fires and
        // prints inside advance(). The 10 seconds equal the sample duration from CfgOf, so one
        // sample ends per call.
        testing::internal::CaptureStdout();
        TestClock::advance(Time(10, 0));
        return testing::internal::GetCapturedStdout();
    }

    TestClock clock;
    StatPhase phase;
};

} // namespace

TEST_F(RptmstatTest, SamplesRaiseOrLowerTheLoad) {
    // The mean decides: 70, 90 and 81 give 80.33, printed as 80, which is under the minimum of 100
    // and raises the load by the delta. 400 and 700 give 550, over the maximum of 500, so a delta
    // of 0.25 leaves a factor of 0.75. A mean within the bounds, or no replies at all, changes
    // nothing.
    const struct {
        RptmstatCfg cfg;
        std::vector<int> msecs;
        const char *line;
        double factor;
    } cases[] = {
        {CfgOf(Time::Msec(100), Time()),
         {70, 90, 81},
         "000.17| fyi: rptmstat: 80msec rptm changes load by +10.00%\n",
         1.1},
        {CfgOf(Time(), Time::Msec(500)),
         {80},
         "000.17| fyi: rptmstat: 80msec rptm requires no load adjustment\n",
         1.0},
        {CfgOf(Time(), Time::Msec(500), 0.25),
         {400, 700},
         "000.17| fyi: rptmstat: 550msec rptm changes load by -25.00%\n",
         0.75},
        {CfgOf(Time::Msec(100), Time::Msec(500)),
         {100, 500},
         "000.17| fyi: rptmstat: 300msec rptm requires no load adjustment\n",
         1.0},
        {CfgOf(Time::Msec(100), Time()),
         {},
         "000.17| fyi: rptmstat: got no usable measurements\n",
         1.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        Rptmstat control;
        control.configure(c.cfg);
        testing::internal::CaptureStdout();
        control.enable(&phase);
        testing::internal::GetCapturedStdout();
        // Line times are minutes since this start. Resetting it lets every case print 10 / 60 =
        // 000.17 although earlier cases have moved the clock on.
        TheStartTime = TestClock::now();
        // Read after enable(), which reports a load factor of its own, so that only the change
        // made by the sample is compared.
        const double before = phase.loadFactor().beg();
        EXPECT_EQ(sample(c.msecs), c.line);
        EXPECT_DOUBLE_EQ(phase.loadFactor().beg(), before * c.factor);
        control.disable(&phase);
    }
}

TEST_F(RptmstatTest, OnAndOffLines) {
    Rptmstat control;
    control.configure(CfgOf(Time::Msec(100), Time()));
    testing::internal::CaptureStdout();
    control.enable(&phase);
    control.disable(&phase);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "000.00| fyi: rptmstat is on; rptm goal: [100msec, <none>]  sample_dur: 10.00sec "
              "load factor: 10.00%\n"
              "000.00| fyi: rptmstat is off\n");
    // A sample alarm left behind would still wake the control after it is off.
    EXPECT_EQ(control.pendAlarmCount(), 0);
}

TEST_F(RptmstatTest, OutsideTheClientProgramNothingIsSampled) {
    Rptmstat::IsEnabled = false;
    Rptmstat control;
    control.configure(CfgOf(Time::Msec(100), Time()));
    control.enable(&phase);
    // With no alarm set, even the full 10 seconds inside sample() print nothing. The verbosity is
    // still 8, so the silence comes from the flag.
    EXPECT_EQ(control.pendAlarmCount(), 0);
    EXPECT_EQ(sample({10, 10}), "");
    testing::internal::CaptureStdout();
    control.disable(&phase);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(phase.loadFactor().beg(), 1.0);
}

TEST(RptmstatDeathTest, ConfigurationsThatCannotControlTheLoad) {
    // Lacks the sample duration as well, yet the delta message is expected, which fixes the order
    // of the checks. In the same way noSample has no bounds but must fail on its duration.
    RptmstatCfg noDelta = CfgOf(Time::Msec(100), Time());
    noDelta.loadDelta.reset();
    noDelta.sampleDur = Time();
    RptmstatCfg noSample = CfgOf(Time(), Time());
    noSample.sampleDur = Time();
    RptmstatCfg zeroSample = CfgOf(Time::Msec(100), Time());
    // Time(0, 0) is a duration that was given as zero, unlike the unset Time() above, and gets a
    // different message.
    zeroSample.sampleDur = Time(0, 0);
    const struct {
        RptmstatCfg cfg;
        const char *message;
    } cases[] = {
        {noDelta, "must specify non-zero load delta for rptmstat"},
        {CfgOf(Time::Msec(100), Time(), 0), "must specify non-zero load delta for rptmstat"},
        {CfgOf(Time::Msec(100), Time(), 1), "load delta for rptmstat must be between -1 and 1"},
        {CfgOf(Time::Msec(100), Time(), -1.5), "load delta for rptmstat must be between -1 and 1"},
        {noSample, "must specify the sample duration for rptmstat"},
        {zeroSample, "sample duration for rptmstat must be positive"},
        {CfgOf(Time(), Time()), "must specify at least one rptm bound for rptmstat"},
        {CfgOf(Time::Msec(500), Time::Msec(100)), "rptm_min must not exceed rptm_max"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // The exit check runs its block in a child process, so neither the exit nor the redirected
        // output touches this one.
        Rptmstat control;
        // the console line goes to the standard output, which the check cannot see
        EXPECT_EXIT(
            {
                ::dup2(STDERR_FILENO, STDOUT_FILENO);
                control.configure(c.cfg);
            },
            testing::ExitedWithCode(255),
            std::string("^[0-9.]+\\| test.wkx:3: ") + c.message + "\n$");
    }
}
