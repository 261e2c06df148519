// The launch discipline a robot record asks for, and the record none can run.
#include "client/robotDiscipline.h"

#include "app/AgentSymCfg.h"
#include "app/RobotCfgFiller.h"
#include "support/app/ParseTestUtil.h"
#include "wkx/AgentArrayHostsIter.h"
#include "xstd/RndDistr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// the first Robot of a configuration holding `members` and an address
RobotCfg RobotOf(const std::string &members) {
    // Each member in `members` must end with its own semicolon, because it is spliced in front of
    // `addresses`. The whole robot stays on the first line of the text, which is where the refusal
    // below points with cfg.wkx:1.
    ParseCfg("Robot R = { kind = \"r\"; " + members + " addresses = ['127.0.0.1']; };\nuse(R);\n");
    AgentArrayHostsIter i(WkxSemx::TheAgents, nullptr, "Robot");
    return RobotCfgFiller::Fill(AgentSymCfg(*i.typedAgent(), i.host()));
}

} // namespace

TEST(robotDisciplineTest, TimingChoosesTheDiscipline) {
    struct Case {
        const char *members;
        RobotDiscipline discipline;
        double mean; // of the inter-arrival distribution; 0 without one
    };
    // A rate turns into its reciprocal, so 4/sec gives a mean gap of 1/4 = 0.25 s, while an
    // inter-arrival time is used as it is. In the last row the think time changes neither the
    // discipline nor the mean.
    const Case cases[] = {
        {"", RobotDiscipline::sync, 0},
        {"req_rate = 4/sec;", RobotDiscipline::async, 0.25},
        {"req_inter_arrival = const(2sec);", RobotDiscipline::async, 2},
        {"req_rate = 0/sec;", RobotDiscipline::passive, 0},
        {"req_rate = 4/sec; xact_think = const(1sec);", RobotDiscipline::async, 0.25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.members);
        const RobotCfg cfg = RobotOf(c.members);
        EXPECT_EQ(ChooseDiscipline(cfg), c.discipline);
        const RndDistr *const distr = cfg.interArrival;
        if (!c.mean) {
            EXPECT_FALSE(distr);
            continue;
        }
        ASSERT_TRUE(distr);
        EXPECT_DOUBLE_EQ(distr->mean(), c.mean);
    }
}

TEST(robotDisciplineTest, ThinkTimeWithoutTimingIsRefused) {
    const RobotCfg cfg = RobotOf("xact_think = const(1sec);");
    // The call ends the process, so it runs in a child; the pattern is matched against the child's
    // standard error.
    EXPECT_EXIT(ChooseDiscipline(cfg), testing::ExitedWithCode(255),
                "cfg.wkx:1: xact_think needs req_rate or req_inter_arrival \\(robot r\\)\n$");
}
