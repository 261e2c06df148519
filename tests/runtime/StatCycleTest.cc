// The statistics cycle under an injected clock: its console lines, stored records and
// period, and a phase change inside the broadcast of the transaction that ends the phase.
#include "runtime/StatCycle.h"

#include "base/OLogTimeStamp.h"
#include "runtime/Comment.h"
#include "runtime/CommonOpts.h"
#include "runtime/PhaseCfg.h"
#include "runtime/Rptmstat.h"
#include "runtime/StatPhaseMgr.h"
#include "runtime/StatusMsg.h"
#include "runtime/StatusNotifier.h"
#include "support/runtime/StatTestUtil.h"
#include "xstd/Socket.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs 5-second statistics cycles and checks what each end leaves behind: a console line, log
// records and status messages. The fixture makes the client side the console category and fixes
// the open-socket count and the transaction total, since both are printed. Tests start the cycle
// before they broadcast transactions, then move the clock to the end of the period and read the
// output. The last test adds a phase manager whose phase changes while a transaction's end is
// being broadcast.
class StatCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        StatIntvl::enableCat(lgcCltSide);
        TheConsoleCat = lgcCltSide;
        TheVerbLevel = 2;
        savedOpen = Socket::TheOpenCount;
        Socket::TheOpenCount = 7;
        TheOLogTimeStamp.theXactCount = 0;
        cycle.period(Time(5, 0));
    }
    void TearDown() override {
        TheCatUsed[lgcCltSide] = false;
        TheConsoleCat = 0;
        TheVerbLevel = 0;
        Socket::TheOpenCount = savedOpen;
        TheOLogTimeStamp.theXactCount = 0;
    }

    // n transactions of 10 ms and 1000 bytes, every other one a hit
    static void replies(const int n) {
        for (int i = 0; i < n; ++i) {
            FakeXact x;
            // The odd ones are hits, so 20 transactions give 10 hits, the 50.00 in the interval
            // line.
            x.oid().hit(i % 2 == 1);
            x.started(TestClock::now()).lasted(Time(0, 10000)).replied(1000);
            Broadcast(TheXactBegChannel, &x);
            Broadcast(TheXactEndChannel, &x);
            // The printed total comes from this counter, which the broadcasts do not raise.
            ++TheOLogTimeStamp.theXactCount;
        }
    }

    static std::string linesAfter(const Time &t) {
        testing::internal::CaptureStdout();
        TestClock::advance(t);
        return testing::internal::GetCapturedStdout();
    }

    TestClock clock;
    StatCycle cycle;
    int32_t savedOpen = 0;
};

} // namespace

TEST_F(StatCycleTest, IntervalLinesAndRecords) {
    LoggedRun run;
    // the process's manager names the phase; an empty goal never ends
    auto top = std::make_unique<StatPhase>();
    top->setName("top");
    TheStatPhaseMgr.add(std::move(top));
    TheStatPhaseMgr.start();
    cycle.start();
    TestClock::advance(Time(2, 0));
    replies(20);
    {
        FakeXact failed;
        failed.started(TestClock::now());
        Broadcast(TheXactBegChannel, &failed);
        Broadcast(TheXactErrChannel, &failed);
    }
    // 2 s and 2.999999 s leave the clock one microsecond before the end of the period.
    EXPECT_EQ(linesAfter(Time(2, 999999)), "");
    // The rate includes the failure: 21 / 5 s = 4.20. The total of 20 does not, and the failure
    // appears as the 1 before the 7 open sockets. The time is 5 / 60 = 0.08 minutes.
    EXPECT_EQ(linesAfter(Time(0, 1)), "000.08| i-top     20   4.20     10  50.00   1    7\n");
    EXPECT_EQ(cycle.rec(lgcCltSide).theOkXactCnt, 0) << "restarted";
    // An interval without replies prints -1.00 because it has no hit ratio, while the total of 20
    // carries on.
    EXPECT_EQ(linesAfter(Time(5, 0)), "000.17| i-top     20   0.00      0  -1.00   0    7\n");
    EXPECT_EQ(run.entries(), (std::vector<int32_t>{lgStatPhaseBeg, lgStatIntvlRec | 1 << 16,
                                                   lgStatIntvlRec | 1 << 16}));
}

TEST_F(StatCycleTest, LateWakeUpsAddUp) {
    cycle.start();
    replies(1);
    // One step of 7 s wakes the cycle 2 s late. The next end is then due at 7 + 5 = 12 s rather
    // than 10, and 12 / 60 prints as 000.20.
    TestClock::advance(Time(7, 0));
    EXPECT_EQ(linesAfter(Time(4, 999999)), "") << "the next interval started at 7 s";
    EXPECT_EQ(linesAfter(Time(0, 1)), "000.20| i-      1   0.00      0  -1.00   0    7\n")
        << "no phase yet";
}

TEST_F(StatCycleTest, WithoutAConsoleCategoryRecordsAreStillStored) {
    TheConsoleCat = 0;
    // SetUp() has already enabled the client side, so one cycle end stores two records, with
    // categories 1 and 2 above bit 16.
    StatIntvl::enableCat(lgcSrvSide);
    LoggedRun run;
    cycle.start();
    replies(3);
    EXPECT_EQ(linesAfter(Time(5, 0)), "");
    // TearDown() clears only the client side.
    TheCatUsed[lgcSrvSide] = false;
    EXPECT_EQ(run.entries(),
              (std::vector<int32_t>{lgStatIntvlRec | 1 << 16, lgStatIntvlRec | 2 << 16}));
}

TEST_F(StatCycleTest, EachCycleEndSendsOneStatusMessagePerCategoryInUse) {
    Socket monitor;
    ASSERT_TRUE(monitor.create(AF_INET, SOCK_DGRAM, 0));
    // Port 0 lets the system pick a free port, which lport() then passes to the notifier.
    ASSERT_TRUE(monitor.bind(NetAddr("127.0.0.1", 0)));
    StatusNotifier notifier("cycle", NetAddr("127.0.0.1", monitor.lport()));
    ASSERT_TRUE(notifier.active());
    cycle.owner(&notifier);
    cycle.start();
    replies(3);
    linesAfter(Time(5, 0));

    char buf[StatusMsg::TheSize + 1];
    pollfd pfd = {monitor.fd(), POLLIN, 0};
    // This wait is in real time; the test clock does not drive the socket.
    ASSERT_EQ(::poll(&pfd, 1, 10000), 1);
    NetAddr from;
    StatusMsg msg;
    // MSG_TRUNC makes the receive return the datagram's own length, so a message that is too long
    // reaches load() with its real size.
    ASSERT_TRUE(msg.load(buf, monitor.recvFrom(buf, sizeof(buf), from, MSG_TRUNC)));
    msg.ntoh();
    EXPECT_EQ(msg.theLogCat, lgcCltSide);
    EXPECT_EQ(std::string(msg.theLabel), "cycle");
    EXPECT_EQ(::poll(&pfd, 1, 0), 0) << "one message: only the client side is in use";
}

TEST_F(StatCycleTest, APhaseEndingInsideTheBroadcastCountsItsTransactionOnce) {
    Rptmstat::IsEnabled = true;
    TheOpts->syncPhases.parse("sync_phases", "off");
    StatPhaseMgr mgr;
    StatPhase *phases[2] = {};
    for (int i = 0; i < 2; ++i) {
        PhaseCfg cfg;
        cfg.name = i ? "second" : "first";
        cfg.goal.theXactCount = 1;
        cfg.rptmstat = RptmstatCfg{FileLoc(), Time(1, 0), 0.1, Time(0, 100000), Time()};
        auto ph = std::make_unique<StatPhase>();
        ph->configure(cfg, i ? phases[0] : nullptr);
        phases[i] = ph.get();
        mgr.add(std::move(ph));
    }
    mgr.start();
    cycle.start();
    replies(1);
    EXPECT_EQ(mgr.phase(), phases[1]);
    EXPECT_EQ(cycle.rec(lgcCltSide).theOkXactCnt, 1);
    EXPECT_EQ(cycle.rec(lgcCltSide).theXact.level(), 0);
    EXPECT_EQ(phases[0]->rec(lgcCltSide).theOkXactCnt, 1);
    EXPECT_EQ(phases[1]->rec(lgcCltSide).theOkXactCnt, 0) << "it started after the event";
    EXPECT_EQ(phases[1]->rec(lgcCltSide).theXact.level(), 0);
    TheOpts->syncPhases.parse("sync_phases", "on");
    Rptmstat::IsEnabled = false;
}
