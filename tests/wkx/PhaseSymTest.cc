// Phases, their goals, response-time control and statistics samples.
#include "RecordTestUtil.h"

#include "wkx/NumSym.h"
#include "wkx/TimeSym.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(GoalSymTest, ErrorsBelowOneAreARatioAndFromOneOnACount) {
    const int untouched = -7;
    struct ErrorsCase {
        double value;
        double ratio;
        int count;
    };
    const std::vector<ErrorsCase> cases = {
        {0.05, 0.05, untouched},
        {0.01, 0.01, untouched},
        {0, 0, untouched},
        {-1, -1, untouched},
        {0.999, 0.999, untouched},
        {1, untouched, 1},
        {2.9, untouched, 2},
        {10, untouched, 10},
        {1e12, untouched, 2147483647},
        {std::nan(""), untouched, 2147483647},
    };
    for (const ErrorsCase &c : cases) {
        SCOPED_TRACE(c.value);
        GoalSym goal;
        double ratio = untouched;
        int count = untouched;
        EXPECT_FALSE(goal.errors(ratio, count));
        setMember(goal, "errors", std::make_unique<NumSym>(c.value));
        EXPECT_TRUE(goal.errors(ratio, count));
        EXPECT_DOUBLE_EQ(c.ratio, ratio);
        EXPECT_EQ(c.count, count);
    }
}

TEST(RptmstatSymTest, AnyTimeFromZeroOnOrALoadDeltaConfiguresIt) {
    struct ConfiguredCase {
        const char *title;
        const char *member; // null: nothing set
        Time time;
        bool configured;
    };
    const std::vector<ConfiguredCase> cases = {
        {"empty", nullptr, Time(), false},
        {"rptm_max of 0sec", "rptm_max", Time(0, 0), true},
        {"rptm_min of 1sec", "rptm_min", Time(1, 0), true},
        {"sample_dur of 5sec", "sample_dur", Time(5, 0), true},
        {"sample_dur of half a second", "sample_dur", Time(0, 500000), true},
        {"sample_dur of -1sec", "sample_dur", Time(-1, 0), false},
        {"rptm_max of -0.5sec", "rptm_max", Time(0, -500000), false},
        {"load_delta only", "load_delta", Time(), true},
    };
    for (const ConfiguredCase &c : cases) {
        SCOPED_TRACE(c.title);
        RptmstatSym rptmstat;
        if (c.member && std::string(c.member) == "load_delta")
            setMember(rptmstat, c.member, std::make_unique<NumSym>(0.1));
        else if (c.member)
            setMember(rptmstat, c.member, std::make_unique<TimeSym>(c.time));
        EXPECT_EQ(c.configured, rptmstat.configured());

        PhaseSym phase;
        setMember(phase, "rptmstat", rptmstat.clone("Rptmstat"));
        EXPECT_EQ(c.configured, phase.rptmstat() != nullptr);
    }
}

TEST(PhaseSymTest, ANewPhaseHasAnEmptyGoalAndNoLoadControl) {
    PhaseSym phase;
    GoalSym *const goal = phase.goal();
    ASSERT_TRUE(goal);
    EXPECT_TRUE(goal->isEmpty());
    EXPECT_FALSE(phase.rptmstat());
}

// Undefining rptmstat says that the phase has no response-time control.
TEST(PhaseSymTest, AnUndefinedRptmstatIsNoLoadControl) {
    PhaseSym phase;
    setMember(phase, "rptmstat", nullptr);
    EXPECT_FALSE(phase.rptmstat());
}

TEST(PhaseSymTest, SetNameReplacesTheName) {
    PhaseSym phase;
    setMember(phase, "name", std::make_unique<StringSym>("old"));
    phase.setName("dflt");
    EXPECT_STREQ("dflt", phase.name().cstr());
    const std::string text = printed(phase);
    EXPECT_EQ(0u, text.find("{\n    name = \"dflt\";\n    goal = {\n")) << text;
}

TEST(PhaseSymTest, StatsSamplesAreReadInOrder) {
    PhaseSym phase;
    Array<StatsSampleSym *> samples;
    EXPECT_FALSE(phase.statsSamples(samples));

    setMember(phase, "stats_samples", std::make_unique<WkxArraySym>("StatsSample"));
    EXPECT_FALSE(phase.statsSamples(samples));
    EXPECT_TRUE(samples.empty());

    auto array = std::make_unique<WkxArraySym>();
    for (const char *name : {"first", "second"}) {
        StatsSampleSym sample;
        setMember(sample, "name", std::make_unique<StringSym>(name));
        array->add(sample, -1);
    }
    setMember(phase, "stats_samples", std::move(array));
    ASSERT_TRUE(phase.statsSamples(samples));
    ASSERT_EQ(2, samples.count());
    EXPECT_STREQ("first", samples[0]->name().cstr());
    EXPECT_STREQ("second", samples[1]->name().cstr());
}

} // namespace
