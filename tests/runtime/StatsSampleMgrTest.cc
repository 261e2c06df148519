// Statistics samples: start order, the sampling budget, console lines, log entries and checks.
#include "runtime/StatsSampleMgr.h"

#include "runtime/Comment.h"
#include "support/runtime/StatTestUtil.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

namespace {

class StatsSampleMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        TheVerbLevel = 3;
        // Entries left over from an earlier test would bring an overlap warning into the expected
        // console lines.
        TheSampleLeft = 0;
    }
    void TearDown() override {
        TheVerbLevel = 0;
        TheSampleLeft = 0;
    }

    // the console lines printed while the clock moves on by t
    static std::string linesAfter(const Time &t) {
        testing::internal::CaptureStdout();
        TestClock::advance(t);
        return testing::internal::GetCapturedStdout();
    }

    TestClock clock;
    StatsSampleMgr mgr;
};

} // namespace

TEST_F(StatsSampleMgrTest, EqualStartsStartTogetherInTheirOrder) {
    LoggedRun run;
    // The samples are given out of order on purpose. They are sorted by start, and those with
    // equal starts keep the order in which they were given.
    mgr.configure(
        {{"late", Time(20, 0), 5}, {"first", Time(10, 0), 3}, {String(), Time(10, 0), 4}});
    EXPECT_EQ(linesAfter(Time(9, 999999)), "");
    // The second sample starts while the 3 entries of `first' are still to be collected. It warns
    // and adds its own 4 to the budget instead of replacing it, which gives 7.
    EXPECT_EQ(linesAfter(Time(0, 1)),
              "000.17| fyi: started sampling `first' (3 entries)\n"
              "000.17| warning: stats samples overlap; 3 entries still uncollected\n"
              "000.17| fyi: started sampling (4 entries)\n");
    EXPECT_EQ(TheSampleLeft, 7);
    // Stands for all entries having been collected, so `late' starts without a warning.
    TheSampleLeft = 0;
    EXPECT_EQ(linesAfter(Time(10, 0)), "000.33| fyi: started sampling `late' (5 entries)\n");
    EXPECT_EQ(TheSampleLeft, 5);
    EXPECT_EQ(run.entries(), (std::vector<int32_t>{lgStatsSample, lgStatsSample, lgStatsSample}));
}

TEST_F(StatsSampleMgrTest, LateAlarmsStartEveryDueSample) {
    mgr.add({"a", Time(1, 0), 1});
    mgr.add({"b", Time(2, 0), 1});
    mgr.add({"c", Time(4, 0), 1});
    testing::internal::CaptureStdout();
    // One leap of the clock passes two starts, at 1 s and 2 s. Both samples must begin, and `c',
    // due at 4 s, must not.
    TestClock::advance(Time(3, 0));
    const std::string lines = testing::internal::GetCapturedStdout();
    EXPECT_NE(lines.find("`a'"), std::string::npos);
    EXPECT_NE(lines.find("`b'"), std::string::npos);
    EXPECT_EQ(lines.find("`c'"), std::string::npos);
    EXPECT_EQ(TheSampleLeft, 2);
    TestClock::advance(Time(1, 0));
    EXPECT_EQ(TheSampleLeft, 3);
}

TEST_F(StatsSampleMgrTest, ReportTable) {
    // A static sample is merely counted here. The table lists the dynamic ones and is left out
    // when there are none.
    mgr.noteStaticSample();
    std::ostringstream empty;
    mgr.report(empty);
    EXPECT_EQ(empty.str(), "\tstatic stats samples:   1\n\tdynamic stats samples:  0\n");

    mgr.add({"warm", Time(90, 0), 100});
    mgr.add({String(), Time(600, 0), 2000});
    std::ostringstream os;
    os << std::fixed << std::setprecision(2); // as the console prints
    mgr.report(os);
    EXPECT_EQ(os.str(), "\tstatic stats samples:   1\n"
                        "\tdynamic stats samples:  2\n"
                        "\t          sample capacity    start\n"
                        "\t            warm      100  1.50min\n"
                        "\t     <anonymous>     2000 10.00min\n");
    // Both samples are still due, at 90 s and 600 s, so their alarms are withdrawn.
    mgr.cancelAlarms();
}

TEST(StatsSampleMgrDeathTest, MalformedEntriesEndTheProgram) {
    // An unset start is refused here, although a phase accepts it and makes the sample static. A
    // sample without a name is reported without the `named' part.
    const struct {
        StatsSampleCfg cfg;
        const char *message;
    } cases[] = {
        {{"neg", Time(-5, 0), 10}, "malformed StatsSample entry  named neg\n"},
        {{String(), Time(1, 0), 0}, "malformed StatsSample entry \n"},
        {{"nocap", Time(1, 0), -1}, "malformed StatsSample entry  named nocap\n"},
        {{"unset", Time(), 10}, "malformed StatsSample entry  named unset\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        StatsSampleMgr mgr;
        EXPECT_EXIT(mgr.add(c.cfg), testing::ExitedWithCode(254),
                    std::string("^") + c.message + "$");
    }
}
