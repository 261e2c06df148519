// Working-set freezers: which one a configuration makes, the goal they announce and
// when they freeze, by time or by the current phase's fills.
#include "client/WssFreezer.h"
#include "client/WssFillFreezer.h"
#include "client/WssTimeFreezer.h"

#include "runtime/Comment.h"
#include "runtime/CommonOpts.h"
#include "runtime/PhaseCfg.h"
#include "runtime/StatPhaseMgr.h"
#include "runtime/globals.h"
#include "support/runtime/StatTestUtil.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// the info events in the order they came
class InfoLog : public BcastRcver {
public:
    InfoLog() {
        // The channel is listed before startListen(), which takes no argument and so has to find
        // it in theChannels.
        theChannels.append(TheInfoChannel);
        startListen();
    }
    void noteInfoEvent(BcastChannel *, const InfoEvent ev) override { events.push_back(ev); }

    std::vector<InfoEvent> events;
};

using Events = std::vector<BcastRcver::InfoEvent>;
const Events None;
const Events Filling = {BcastRcver::ieWssFill};
// Tests compare the whole sequence, so a repeated freeze event fails them just as a missing one
// does.
const Events Frozen = {BcastRcver::ieWssFill, BcastRcver::ieWssFreeze};

class WssFreezerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The count is static and start() asserts that it is zero, so without this reset just one
        // test in the process could start a freezer.
        WssFreezer::TheStartCount = 0;
        TheVerbLevel = 5;
    }
    void TearDown() override {
        WssFreezer::TheStartCount = 0;
        TheVerbLevel = 0;
    }

    // starts f and returns what the console shows
    static std::string started(WssFreezer &f) {
        testing::internal::CaptureStdout();
        f.start();
        return testing::internal::GetCapturedStdout();
    }

    TestClock clock;
    InfoLog info;
};

// phases that do not wait for peers
class WssFillFreezerTest : public WssFreezerTest {
protected:
    void SetUp() override {
        WssFreezerTest::SetUp();
        TheOpts->syncPhases.parse("sync_phases", "off");
    }
    void TearDown() override {
        TheOpts->syncPhases.parse("sync_phases", "on");
        WssFreezerTest::TearDown();
    }

    // a phase that ends after `xacts` transactions
    void addPhase(const char *name, const int32_t xacts) {
        PhaseCfg cfg;
        cfg.name = name;
        cfg.goal.theXactCount = xacts;
        auto ph = std::make_unique<StatPhase>();
        ph->configure(cfg, last);
        // The raw pointer is taken before the move, which leaves ph null. It serves as the
        // previous phase for the next addPhase() call; the first phase gets null.
        last = ph.get();
        phases.add(std::move(ph));
    }

    static void fill() {
        FakeXact x;
        // This flag is what makes the transaction a fill: OnlyFillsCount sends the same two
        // broadcasts without it and nothing is counted.
        x.oid().chb(true);
        x.started(TestClock::now()).lasted(Time(0, 1000)).replied(100);
        Broadcast(TheXactBegChannel, &x);
        Broadcast(TheXactEndChannel, &x);
    }

    StatPhaseMgr phases;
    StatPhase *last = nullptr;
};

} // namespace

TEST_F(WssFreezerTest, ConfigurationChoosesTheFreezer) {
    struct Case {
        const char *what;
        Time length;
        int cap;
        const char *goal; // null: no freezer
    };
    // Unset and zero differ. Time() and a cap of -1 ask for nothing, while Time(0, 0) and a cap of
    // 0 each make a freezer.
    const Case cases[] = {
        {"neither", Time(), -1, nullptr},
        {"length", Time(600, 0), -1, "first 10.00min of the test"},
        {"zero length counts as set", Time(0, 0), -1, "first 0usec of the test"},
        {"negative length is unset", Time(-5, 0), -1, nullptr},
        {"cap", Time(), 5000, "first 5000 fill objects of the test"},
        {"zero cap", Time(), 0, "first 0 fill objects of the test"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<WssFreezer> f = WssFreezer::Make(c.length, c.cap);
        if (!c.goal) {
            EXPECT_FALSE(f);
            continue;
        }
        ASSERT_TRUE(f);
        std::ostringstream os;
        // The goal is printed with the stream's own format, so 600 s comes out as 10.00min only
        // with fixed notation and two digits.
        os << std::fixed << std::setprecision(2);
        f->printGoal(os);
        EXPECT_EQ(os.str(), c.goal);
    }
}

TEST_F(WssFreezerTest, BothConditionsExit) {
    *ThePrgName = "tyxaclt";
    for (const Time &length : {Time(0, 0), Time(600, 0)}) {
        EXPECT_EXIT(WssFreezer::Make(length, 0), testing::ExitedWithCode(253),
                    "^tyxaclt: canot handle more than one WSS freezing conditions\n$");
    }
}

TEST_F(WssFreezerTest, TimeFreezerFreezesOnceAfterItsLength) {
    WssTimeFreezer f(Time(600, 0));
    const std::string console = started(f);
    EXPECT_NE(console.find("| fyi: working set size goal: first 10.00min of the test\n"),
              std::string::npos)
        << console;
    EXPECT_EQ(info.events, Filling);

    // This stops one microsecond short of 600 s; the next step of one microsecond reaches it
    // exactly and has to freeze.
    TestClock::advance(Time(599, 999999));
    EXPECT_EQ(info.events, Filling);
    testing::internal::CaptureStdout();
    TestClock::advance(Time(0, 1));
    const std::string frozen = testing::internal::GetCapturedStdout();
    EXPECT_NE(frozen.find("| fyi: started freezing working set size\n"), std::string::npos)
        << frozen;
    EXPECT_EQ(info.events, Frozen);

    TestClock::advance(Time(3600, 0));
    EXPECT_EQ(info.events, Frozen);
}

TEST_F(WssFreezerTest, ZeroLengthFreezesAtTheNextAlarms) {
    WssTimeFreezer f(Time(0, 0));
    started(f);
    EXPECT_EQ(info.events, Filling);
    // start() only announces the filling. Even a zero length waits for the alarms to be run, which
    // an advance by nothing does.
    TestClock::advance(Time(0, 0));
    EXPECT_EQ(info.events, Frozen);
}

TEST_F(WssFreezerTest, DestroyedTimeFreezerNeverRings) {
    {
        // The inner block destroys the freezer before its second is up. An alarm left behind would
        // ring during the advance below and add a freeze event.
        WssTimeFreezer f(Time(1, 0));
        started(f);
    }
    TestClock::advance(Time(2, 0));
    EXPECT_EQ(info.events, Filling);
}

TEST_F(WssFreezerTest, SecondStartInOneProcessFails) {
    WssTimeFreezer first(Time(1, 0));
    WssFillFreezer second(1);
    // The first start raises the count in this process and the death test's child inherits it. The
    // count is shared by both kinds of freezer, so a fill freezer fails after a time freezer.
    started(first);
    EXPECT_DEATH(second.start(), "assertion failed: '!TheStartCount'");
}

TEST_F(WssFillFreezerTest, ZeroCapFreezesAtTheFirstTransactionEnd) {
    // The goal of 1000 transactions keeps the phase from ending during the test.
    addPhase("only", 1000);
    phases.start();
    WssFillFreezer f(0, phases);
    const std::string console = started(f);
    EXPECT_NE(console.find("| fyi: working set size goal: first 0 fill objects of the test\n"),
              std::string::npos)
        << console;
    // The cap is checked when a transaction ends and not at the start, so even a cap of 0 waits
    // for the first fill.
    EXPECT_EQ(info.events, Filling);
    fill();
    EXPECT_EQ(info.events, Frozen);
    fill();
    EXPECT_EQ(info.events, Frozen);
}

TEST_F(WssFillFreezerTest, CountRestartsWithEachPhase) {
    addPhase("first", 3);
    addPhase("second", 1000);
    phases.start();
    WssFillFreezer f(5, phases);
    started(f);
    for (int i = 0; i < 3; ++i)
        fill();
    // The third fill meets the first phase's goal of 3, and the manager has moved on by the time
    // fill() returns.
    ASSERT_EQ(phases.phase()->name(), "second");
    // Were the count carried over, 3 + 2 fills would reach the cap of 5 at i = 2. It starts again
    // from 0, so fills 1 to 4 must not freeze and the fifth must.
    for (int i = 1; i < 5; ++i) {
        fill();
        EXPECT_EQ(info.events, Filling) << "after " << i << " fills of the second phase";
    }
    fill();
    EXPECT_EQ(phases.phase()->fillCount(), 5);
    EXPECT_EQ(info.events, Frozen);
}

TEST_F(WssFillFreezerTest, OnlyFillsCount) {
    addPhase("only", 1000);
    phases.start();
    WssFillFreezer f(1, phases);
    started(f);
    for (int i = 0; i < 10; ++i) {
        FakeXact x;
        x.started(TestClock::now()).lasted(Time(0, 1000)).replied(100);
        Broadcast(TheXactBegChannel, &x);
        Broadcast(TheXactEndChannel, &x);
    }
    EXPECT_EQ(info.events, Filling);
    fill();
    // The first fill already meets the cap of 1; this one shows that going past it freezes nothing
    // again.
    fill();
    EXPECT_EQ(info.events, Frozen);
}
