// The application's descriptor limits, step waits and drift record.
#include "app/TyxaApp.h"
#include "runtime/LogCat.h"
#include "xstd/FdLimits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// an application without agents, to reach the steps one by one
class BareApp : public TyxaApp {
public:
    using TyxaApp::checkDrift;
    // Lets the tests read the level that checkDrift() raises.
    const Time &driftLevel() const { return theDriftLevel; }

protected:
    void makeAgent(const AgentSymCfg &) override {}
    String sideName() const override { return "client"; }
    int logCat() const override { return lgcCltSide; }
};

TEST(TyxaAppTest, DescriptorLimitsAndSafeguard) {
    struct Case {
        int limit;
        int fdLimit;
        bool warns;
        int usable;
        int safeguard;
    };
    const Case cases[] = {
        {2147483647, -1, true, 12288, 11906},
        {20000, -1, true, 12288, 11906},
        {12288, -1, false, 12288, 11906},
        {1024, -1, false, 1024, 983},
        {1024, 100, false, 1024, 100},
        {1024, 5000, false, 1024, 983},
        {1024, 0, false, 1024, 0},
        {10, -1, false, 10, 0},
    };
    for (const Case &c : cases) {
        testing::internal::CaptureStderr();
        const int usable = UsableFdLimit(c.limit);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(usable, c.usable) << c.limit;
        EXPECT_EQ(TyxaApp::SafeguardLimit(usable, c.fdLimit), c.safeguard)
            << c.limit << ' ' << c.fdLimit;
        if (c.warns) {
            EXPECT_NE(err.find("warning: getrlimit(2) system call reports " +
                               std::to_string(c.limit) +
                               " file descriptors while FD_SETSIZE #defines only 12288; using "
                               "lower value.\n"),
                      std::string::npos)
                << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

TEST(TyxaAppTest, StepWaits) {
    // A default Time means "not set" and differs from Time(0, 0), which means "right now".
    const Time unset;
    struct Case {
        // The wait is derived from the idle limit, whether an alarm is pending, and the time left
        // until it; left is unset in the rows without an alarm.
        Time idle;
        bool alarm;
        Time left;
        Time wait;
    };
    // Positive waits under 1000 microseconds are raised to that value, as 300 and 200 are. Zero
    // and negative waits must pass unchanged, or due alarms would be delayed.
    const Case cases[] = {
        {unset, true, Time(0, 300), Time(0, 1000)},        // a near alarm: 1 ms
        {unset, true, Time(0, 0), Time(0, 0)},             // due now: no wait
        {unset, true, Time(-1, 850000), Time(-1, 850000)}, // overdue stays negative
        {Time(30, 0), true, Time(2, 0), Time(2, 0)},       // the earlier of the two
        {Time(2, 0), true, Time(30, 0), Time(2, 0)},
        {Time(2, 0), true, Time(2, 0), Time(2, 0)},
        {Time(0, 200), false, unset, Time(0, 1000)}, // idle only
        {unset, false, unset, unset},                // nothing: no limit
    };
    for (const Case &c : cases)
        EXPECT_EQ(TyxaApp::StepWait(c.idle, c.alarm, c.left), c.wait) << c.idle << ' ' << c.left;
}

TEST(TyxaAppTest, DriftRecordRisesByAFifth) {
    BareApp app;
    testing::internal::CaptureStdout();
    // A negative difference means running late. Being 150 ms late sets the level to 150 plus a
    // fifth, 180 ms, so the following 170 ms stay below it and change nothing.
    app.checkDrift(Time(0, 0) - Time::Msec(150));
    EXPECT_EQ(app.driftLevel(), Time::Msec(180));
    app.checkDrift(Time(0, 0) - Time::Msec(170));
    EXPECT_EQ(app.driftLevel(), Time::Msec(180));
    // A positive difference is not a delay and leaves the level alone, however large it is.
    app.checkDrift(Time(5, 0));
    EXPECT_EQ(app.driftLevel(), Time::Msec(180));
    app.checkDrift(Time(0, 0) - Time::Msec(200));
    // a fifth of 200 ms as a double division may lose its last microsecond
    EXPECT_GE(app.driftLevel(), Time(0, 239999));
    EXPECT_LE(app.driftLevel(), Time::Msec(240));
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string msg = "internal timers may be getting behind";
    const size_t first = out.find(msg);
    ASSERT_NE(first, std::string::npos) << out;
    // Searching again behind the first match shows that a second message was printed, for the 200
    // ms that exceeded 180.
    EXPECT_NE(out.find(msg, first + 1), std::string::npos) << "the 200 ms drift went unreported";
}

} // namespace
