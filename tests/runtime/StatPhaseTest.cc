// Phases under a manager, driven by an injected clock and hand-made events: goals,
// the phase line, locks, synchronisation with peers, the run's end, and what the stored
// phase records hold.
#include "runtime/StatPhase.h"

#include "base/OLogTimeStamp.h"
#include "runtime/Comment.h"
#include "runtime/CommonOpts.h"
#include "runtime/Connection.h"
#include "runtime/IcpMsg.h"
#include "runtime/PhaseCfg.h"
#include "runtime/StatPhaseMgr.h"
#include "runtime/StatsSampleMgr.h"
#include "support/runtime/IcpTestUtil.h"
#include "support/runtime/StatTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iomanip>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Unset and zero differ in a goal. Time() and -1 add no goal of their kind, while Time(0, 0) or 0
// transactions is a goal already met when the phase starts, so such a phase is passed over at
// once.
GoalRec GoalOf(const Time &duration, const int32_t xacts = -1) {
    GoalRec goal;
    goal.theDuration = duration;
    goal.theXactCount = xacts;
    return goal;
}

PhaseCfg CfgOf(const char *name, const GoalRec &goal) {
    PhaseCfg cfg;
    cfg.name = name;
    cfg.goal = goal;
    return cfg;
}

// remembers the texts of the phases-end channel
class EndListener : public BcastRcver {
public:
    EndListener() {
        // The channel goes on the list before startListen(), so that the list is complete when
        // listening begins. A listener has to exist before the event it is to hear.
        theChannels.append(ThePhasesEndChannel);
        startListen();
    }
    void noteMsgStrEvent(BcastChannel *, const char *str) override { texts.push_back(str); }

    std::vector<std::string> texts;
};

class StatPhaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With synchronisation on, a phase that met its goal would stay current until
        // unlockSync(). Most tests want it to end by itself, and those about peers switch it back
        // on.
        sync(false);
        TheWssState = 0;
        TheOLogTimeStamp.theXactCount = 0;
    }
    // These are globals that outlive the fixture. A client side category left enabled, for
    // instance, would give phase records to a later test that expects none.
    void TearDown() override {
        sync(true);
        TheCatUsed[lgcCltSide] = false;
        TheConsoleCat = 0;
        TheVerbLevel = 0;
        TheWssState = 0;
        TheOLogTimeStamp.theXactCount = 0;
    }

    static void sync(const bool on) { TheOpts->syncPhases.parse("sync_phases", on ? "on" : "off"); }

    // Each phase is configured with the one added before it, from which it can take load factors
    // it does not set itself. The manager owns the phase after the move. The raw pointer is
    // therefore taken first, and it and the returned reference are good for as long as the manager
    // keeps the phase.
    StatPhase &add(const PhaseCfg &cfg) {
        auto ph = std::make_unique<StatPhase>();
        ph->configure(cfg, last);
        last = ph.get();
        mgr.add(std::move(ph));
        return *last;
    }

    // The clock stands still here: the 10 ms response time is set on the transaction and does not
    // pass, so n transactions can end within one instant and no duration goal comes nearer.
    static void ok(const int n = 1, const int32_t cat = lgcCltSide) {
        for (int i = 0; i < n; ++i) {
            FakeXact x(cat);
            x.started(TestClock::now()).lasted(Time(0, 10000)).replied(1000);
            Broadcast(TheXactBegChannel, &x);
            Broadcast(TheXactEndChannel, &x);
        }
    }
    // A failure is announced on the error channel instead of the end channel, yet it counts
    // towards a transaction goal too: with a goal of 3, two good transactions and one failure end
    // the phase.
    static void failed() {
        FakeXact x;
        x.started(TestClock::now());
        Broadcast(TheXactBegChannel, &x);
        Broadcast(TheXactErrChannel, &x);
    }
    // The chb mark is what makes the reply count towards a fill size goal. Replies from ok() lack
    // it: 600 bytes, five plain replies of 1000 and then 400 bytes meet a goal of 1000 at the last
    // step, not before.
    static void filled(const int32_t size) {
        FakeXact x;
        x.oid().chb(true);
        x.started(TestClock::now()).lasted(Time(0, 10000)).replied(size);
        Broadcast(TheXactBegChannel, &x);
        Broadcast(TheXactEndChannel, &x);
    }

    // Members are destroyed in reverse order, so the clock, declared first, is still there while
    // the manager and its phases go away.
    TestClock clock;
    StatPhaseMgr mgr;
    // Borrowed from the manager, and null until the first add(), which tells configure() that
    // there is no previous phase.
    StatPhase *last = nullptr;
};

struct GoalCase {
    const char *what;
    GoalRec goal;
    // Steps run in order, and their indexes, counted from 0, are what endsAfter refers to.
    std::vector<std::function<void()>> steps;
    int endsAfter; // the step that ends the phase; -1 for never
};

} // namespace

TEST_F(StatPhaseTest, GoalsEndPhases) {
    GoalRec errors;
    errors.theErrors.theCount = 2;
    // After three good transactions the first failure makes 1 in 4, or 0.25, and the second 2 in
    // 5, or 0.4. Reaching the ratio is enough; it need not be exceeded.
    GoalRec ratio = GoalOf(Time(), 1000);
    ratio.theErrors.theRatio = 0.4;
    // One transaction short of the goal above. All three transactions of this row fail, far over
    // 0.5, and still the phase goes on, because the ratio is not applied with so small a
    // transaction goal.
    GoalRec smallRatio = GoalOf(Time(), 999);
    smallRatio.theErrors.theRatio = 0.5;
    GoalRec fill;
    fill.theFillSize = BigSize(1000);
    // The time is captured by value. The argument is a temporary that is gone by the time the step
    // runs, so a captured reference would dangle.
    const auto wait = [](const Time &t) { return [t] { TestClock::advance(t); }; };
    const auto oks = [](const int n) { return [n] { ok(n); }; };
    const GoalCase cases[] = {
        {"duration", GoalOf(Time(10, 0)), {wait(Time(9, 999999)), oks(5), wait(Time(0, 1))}, 2},
        {"transactions", GoalOf(Time(), 3), {oks(2), failed}, 1},
        {"transactions of both sides", GoalOf(Time(), 2), {oks(1), [] { ok(1, lgcSrvSide); }}, 1},
        {"error count", errors, {failed, oks(10), failed}, 2},
        {"error ratio", ratio, {oks(3), failed, failed}, 2},
        {"error ratio under 1000 transactions", smallRatio, {failed, failed, failed}, -1},
        {"fill size", fill, {[] { filled(600); }, oks(5), [] { filled(400); }}, 2},
        {"empty goal", GoalRec(), {oks(100), failed, wait(Time(3600, 0))}, -1},
    };
    for (const GoalCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A manager of its own for each row keeps the counts of one goal out of the next. The
        // fixture's manager has no phases in this test.
        StatPhaseMgr caseMgr;
        auto tested = std::make_unique<StatPhase>();
        tested->configure(CfgOf("tested", c.goal), nullptr);
        // The pointer stays good after the phase has ended, since caseMgr still owns the phase.
        // That allows both the comparison in the loop and the used() check after it.
        StatPhase *const ph = tested.get();
        caseMgr.add(std::move(tested));
        caseMgr.start();
        ASSERT_EQ(caseMgr.phase(), ph);
        int endedAfter = -1;
        // The loop stops at the first step that makes another phase current. For the duration row,
        // step 0 brings the clock to 9.999999 s, step 1 adds transactions without effect and step
        // 2 adds the missing microsecond, so the result is 2.
        for (size_t i = 0; i < c.steps.size() && endedAfter < 0; ++i) {
            c.steps[i]();
            if (caseMgr.phase() != ph)
                endedAfter = static_cast<int>(i);
        }
        EXPECT_EQ(endedAfter, c.endsAfter);
        EXPECT_TRUE(ph->used());
    }
}

TEST_F(StatPhaseTest, PhaseLineAtTheEnd) {
    StatIntvl::enableCat(lgcCltSide);
    // The phase line shows the figures of the console category, so it must be the one that the
    // transactions below belong to.
    TheConsoleCat = lgcCltSide;
    TheVerbLevel = 1;
    TheOLogTimeStamp.theXactCount = 1234;
    add(CfgOf("warm", GoalOf(Time(20, 0))));
    mgr.start();
    TestClock::advance(Time(5, 0));
    ok(30);
    failed(); // replies too: 31 in 20 s
    testing::internal::CaptureStdout();
    TestClock::advance(Time(15, 0));
    // The stamp is in minutes: 20 s is 0.33. The 1234 is the global count set above, not the
    // phase's own 31 transactions. The rate is 31 / 20 s = 1.55, the 10 is the response time in
    // milliseconds and the final 1 is the failure.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "000.33| p-warm   1234   1.55     10   0.00   1\n");
}

TEST_F(StatPhaseTest, PhasesMetAtTheirStartEndAtOnceUnusedAndTheColdPhaseFollows) {
    EndListener ends;
    LoggedRun run;
    add(CfgOf("a", GoalOf(Time(), 0)));
    add(CfgOf("b", GoalOf(Time(0, 0))));
    add(CfgOf("c", GoalOf(Time(1, 0))));
    // Both `a' and `b' are met before anything happens, so a single start() goes through them and
    // stops at `c', the first phase with something left to do.
    mgr.start();
    EXPECT_EQ(mgr.phase()->name(), "c");
    // Two goals are met by now, but the announcement waits for the last configured phase.
    EXPECT_TRUE(ends.texts.empty());
    TestClock::advance(Time(1, 0));
    EXPECT_EQ(ends.texts, std::vector<std::string>{"all 3 phases met their goals"});
    EXPECT_EQ(mgr.phase()->name(), "cold");
    EXPECT_EQ(mgr.phaseSyncPos(), 3) << "the cold phase is past every phase";
    EXPECT_EQ(mgr.phase()->loadFactor().beg(), 1.0);
    // Neither many transactions nor a long time may end the cold phase, as it has no goal.
    ok(1000);
    TestClock::advance(Time(100000, 0));
    EXPECT_EQ(mgr.phase()->name(), "cold") << "it never ends by itself";

    mgr.reportAll();
    const std::vector<int32_t> entries = run.entries();
    const auto count = [&entries](const int32_t tag) {
        return std::count(entries.begin(), entries.end(), tag);
    };
    // Phases that were passed over at the start have their begin and end entries as well: `a',
    // `b', `c' and the cold phase begin, and the first three end.
    EXPECT_EQ(count(lgStatPhaseBeg), 4);
    EXPECT_EQ(count(lgStatPhaseEnd), 3) << "the cold phase is still running";
    // The shift binds tighter than the bitwise or, so the category sits above the low 16 bits of
    // the tag. No enableCat() call was made in this test, hence no records.
    EXPECT_EQ(count(lgStatPhaseRec | lgcCltSide << 16), 0) << "no category is used";
}

TEST_F(StatPhaseTest, OnlyUsedPhasesAreReported) {
    StatIntvl::enableCat(lgcCltSide);
    LoggedRun run;
    add(CfgOf("skipped", GoalOf(Time(), 0)));
    add(CfgOf("ran", GoalOf(Time(), 1)));
    PhaseCfg quiet = CfgOf("quiet", GoalOf(Time(), 1));
    quiet.logStats = false;
    add(quiet);
    mgr.start();
    // The first transaction ends `ran' and the second ends `quiet', which leaves the cold phase
    // current. `skipped' was met at the start and `quiet' has logging off, so one client side
    // record remains.
    ok(2);
    mgr.reportAll();
    const std::vector<int32_t> entries = run.entries();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), lgStatPhaseRec | lgcCltSide << 16), 1);
}

TEST_F(StatPhaseTest, SynchronisationPositionsWithTwoPeers) {
    sync(true);
    add(CfgOf("first", GoalOf(Time(), 1)));
    add(CfgOf("second", GoalOf(Time(), 1)));
    mgr.start();
    // what robots and servers do with the positions their peers send
    int peers[2] = {0, 0};
    // The slowest peer decides, hence the minimum. The waitsForPeers() test is needed too: just
    // after `second' starts, both peers still stand at 1 and so does the own position, so the
    // comparison alone would hold although the goal of `second' is not met.
    const auto heard = [this, &peers](const int peer, const int pos) {
        peers[peer] = pos;
        if (mgr.waitsForPeers() && std::min(peers[0], peers[1]) >= mgr.phaseSyncPos())
            mgr.phase()->unlockSync();
    };
    EXPECT_EQ(mgr.phaseSyncPos(), 0);
    EXPECT_FALSE(mgr.waitsForPeers());
    ok();
    EXPECT_EQ(mgr.phase()->name(), "first");
    // The position counts the goals met, so it moves when the goal is met and not when the phase
    // ends. Peers must learn it while this phase is still waiting for them.
    EXPECT_EQ(mgr.phaseSyncPos(), 1);
    EXPECT_TRUE(mgr.waitsForPeers());
    heard(0, 1);
    EXPECT_EQ(mgr.phase()->name(), "first") << "the other peer is behind";
    heard(1, 1);
    EXPECT_EQ(mgr.phase()->name(), "second");
    // Going on to the next phase leaves the position alone: it was already raised to 1 when
    // `first' met its goal.
    EXPECT_EQ(mgr.phaseSyncPos(), 1);
    EXPECT_FALSE(mgr.waitsForPeers());
    ok();
    EXPECT_EQ(mgr.phaseSyncPos(), 2);
    heard(0, 2);
    heard(1, 2);
    EXPECT_EQ(mgr.phase()->name(), "cold");
    EXPECT_EQ(mgr.phaseSyncPos(), 2) << "a peer that meets the last goal later sees it met";
}

// Silent robots carry no positions: a phase that ends silent cannot wait for its peers.
TEST_F(StatPhaseTest, APhaseThatMeetsItsGoalAtLoadZeroEndsWithoutWaiting) {
    sync(true);
    // The load at the moment the goal is met decides, not the load at the start: a ramp from 1 to
    // 0 does not wait, while one from 0 to 1 does.
    const struct {
        const char *what;
        double beg;
        double end;
        bool waits;
    } cases[] = {
        {"silent", 0, 0, false},
        {"ramp down to silence", 1, 0, false},
        {"ramp up from silence", 0, 1, true},
        {"loaded", 1, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // a duration that no binary fraction divides evenly
        PhaseCfg cfg = CfgOf(c.what, GoalOf(Time(7, 0)));
        cfg.loadFactorBeg = c.beg;
        cfg.loadFactorEnd = c.end;
        auto phase = std::make_unique<StatPhase>();
        phase->configure(cfg, nullptr);
        StatPhaseMgr rowMgr;
        rowMgr.add(std::move(phase));
        rowMgr.start();
        // The ramp is at its very end here, so the load should equal the end factor. Ramping down,
        // a rounding remainder above 0 would make the phase look loaded and leave it waiting.
        TestClock::advance(Time(7, 0));
        EXPECT_EQ(rowMgr.waitsForPeers(), c.waits);
        EXPECT_EQ(rowMgr.phase()->name(), c.waits ? c.what : "cold");
        // The goal counts as met in both outcomes, whether the phase still waits or the cold phase
        // has followed.
        EXPECT_EQ(rowMgr.phaseSyncPos(), 1);
    }
}

TEST_F(StatPhaseTest, APeerMessageLiftsOnlyTheSynchronisationLock) {
    sync(true);
    PhaseCfg cfg = CfgOf("fill", GoalOf(Time(), 1));
    cfg.waitWssFreeze = true;
    add(cfg);
    mgr.start();
    ok();
    ASSERT_TRUE(mgr.waitsForPeers());
    // The goal is met already when filling begins, so the phase is now held for two reasons: the
    // peers and the working set.
    Broadcast(TheInfoChannel, BcastRcver::ieWssFill);
    mgr.phase()->unlockSync();
    // The repeated call is deliberate. Several peers can report, and an extra unlock must neither
    // complain nor take away the working set's lock.
    mgr.phase()->unlockSync();
    EXPECT_EQ(mgr.phase()->name(), "fill") << "the working set is not frozen yet";
    Broadcast(TheInfoChannel, BcastRcver::ieWssFreeze);
    EXPECT_EQ(mgr.phase()->name(), "cold");
}

TEST_F(StatPhaseTest, AFillingWorkingSetHoldsAPhaseFromItsStart) {
    add(CfgOf("before", GoalOf(Time(), 1)));
    PhaseCfg cfg = CfgOf("wss", GoalOf(Time(), 1));
    cfg.waitWssFreeze = true;
    add(cfg);
    add(CfgOf("after", GoalOf(Time(), 1)));
    mgr.start();
    // Filling begins while `before' is current. The state has to be remembered in TheWssState, so
    // that `wss' finds it when it starts later and is locked from then on.
    Broadcast(TheInfoChannel, BcastRcver::ieWssFill);
    EXPECT_EQ(TheWssState, 1);
    ok();
    // The first of the five meets the goal of `wss', which is held all the same. After the freeze
    // `after' is current with its goal of 1 unmet, so the surplus transactions were not passed on
    // to it.
    ok(5);
    EXPECT_EQ(mgr.phase()->name(), "wss");
    Broadcast(TheInfoChannel, BcastRcver::ieWssFreeze);
    EXPECT_EQ(TheWssState, 2);
    EXPECT_EQ(mgr.phase()->name(), "after");
    EXPECT_FALSE(mgr.phase()->locked());
}

TEST_F(StatPhaseTest, UnlockingAnUnlockedPhaseIsReported) {
    add(CfgOf("p", GoalRec()));
    mgr.start();
    testing::internal::CaptureStdout();
    // The phase has no goal and synchronisation is off, so there is no lock to take away. The call
    // reports the error and returns instead of ending the program.
    mgr.phase()->unlock();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "000.00| internal error: attempt to unlock an unlocked phase (salvaged)\n");
}

TEST_F(StatPhaseTest, AStaticSampleStartsHalfwayThroughTheDuration) {
    TheVerbLevel = 3;
    PhaseCfg cfg = CfgOf("ten", GoalOf(Time(600, 0)));
    // An unset start makes the sample static: it begins at half of the phase's duration, 300 s of
    // 600. Having no name, it is announced under the name of the phase.
    cfg.statsSamples.push_back({String(), Time(), 50});
    add(cfg);
    // The manager starts at 60 s to show that the half is counted from the phase's start and not
    // from the clock's zero: 60 + 300 = 360 s, printed as 6.00 minutes.
    TestClock::advance(Time(60, 0));
    mgr.start();
    testing::internal::CaptureStdout();
    TestClock::advance(Time(299, 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    TestClock::advance(Time(1, 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "006.00| fyi: started sampling `ten' (50 entries)\n");
    // The 50 entries are not collected here. Left in this global, they would count as an overlap
    // for the next sample.
    TheSampleLeft = 0;
    mgr.phase()->cancelAlarms();
}

TEST_F(StatPhaseTest, PhaseTable) {
    PhaseCfg ramp = CfgOf("ramp", GoalOf(Time(600, 0)));
    ramp.loadFactorBeg = 0.5;
    ramp.loadFactorEnd = 2;
    ramp.logStats = false;
    add(ramp);
    PhaseCfg top = CfgOf("top", GoalOf(Time(), 5000));
    // Only the start of the recurrence factor is set, and its end follows it: both print as 0.25.
    // The load factor is not set at all, so `top' keeps the 2.00 at which `ramp' ended.
    top.recurFactorBeg = 0.25;
    top.waitWssFreeze = true;
    add(top);
    std::ostringstream os;
    // The table uses the number format of the stream it gets, so the caller must choose two
    // decimals.
    os << std::fixed << std::setprecision(2);
    mgr.reportCfgHeader(os);
    EXPECT_EQ(os.str(),
              "     phase load_beg load_end  rec_beg  rec_end smsg_beg smsg_end     goal\t flags\n"
              "      ramp     0.50     2.00     1.00     1.00     1.00     1.00 10.00min\t !log\n"
              "       top     2.00     2.00     0.25     0.25     1.00     1.00  5000\t wwss\n");
}

TEST(StatPhaseDeathTest, RefusedConfigurations) {
    PhaseCfg noGoal = CfgOf("idle", GoalRec());
    noGoal.recurFactorEnd = 2;
    PhaseCfg negative = CfgOf("neg", GoalOf(Time(10, 0)));
    negative.loadFactorBeg = -0.5;
    PhaseCfg twoStatic = CfgOf("two", GoalOf(Time(10, 0)));
    // Both samples lack a start, so both would be static and begin at the same half of the
    // duration. One is the limit for a phase.
    twoStatic.statsSamples = {{"a", Time(), 1}, {"b", Time(), 1}};
    PhaseCfg noCapacity = CfgOf("nocap", GoalOf(Time(10, 0)));
    // The sample has no name, so the message names the phase instead. In the next row the sample's
    // own name is used and not the phase's.
    noCapacity.statsSamples = {{String(), Time(), -1}};
    PhaseCfg zeroCapacity = CfgOf("zero", GoalOf(Time(10, 0)));
    zeroCapacity.statsSamples = {{"empty", Time(), 0}};
    const struct {
        const PhaseCfg &cfg;
        int exitCode;
        const char *message;
    } cases[] = {
        {noGoal, 254, "phase named `idle' has recurrence factors but has no positive goal\n"},
        {negative, 255, "phase named `neg' has a negative load factor\n"},
        {twoStatic, 255, "phase named `two' has more than one stats sample without a start\n"},
        {noCapacity, 254, "malformed StatsSample entry  named nocap\n"},
        {zeroCapacity, 254, "malformed StatsSample entry  named empty\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        StatPhase ph;
        // The call ends the program, so it runs in a child process and the loop can go on. The
        // anchors make the message the whole of the error output.
        EXPECT_EXIT(ph.configure(c.cfg, nullptr), testing::ExitedWithCode(c.exitCode),
                    std::string("^") + c.message + "$");
    }
}

TEST_F(StatPhaseTest, IcpRepliesFillTheHitAndMissHistogramsButTimeoutsDoNot) {
    add(CfgOf("icp", GoalOf(Time(100, 0))));
    mgr.start();
    // The reference is to the running phase's record. It keeps showing this phase because the four
    // queries take 12 ms in all, far from the 100 s goal.
    const PhaseStatsRec &r = mgr.phase()->rec(lgcCltSide);
    const int32_t opcodes[] = {IcpMsg::opHit, IcpMsg::opHit, IcpMsg::opMissNoFetch,
                               IcpXaction::TheTimeoutOpcode};
    for (const int32_t opcode : opcodes) {
        FakeIcpXact x(opcode, 50);
        x.start();
        TestClock::advance(Time(0, 3000));
        x.finish(Error());
    }
    EXPECT_EQ(r.theIcpHist.theHits.rptm().stats().count(), 2);
    EXPECT_EQ(r.theIcpHist.theHits.size().stats().count(), 2);
    EXPECT_EQ(r.theIcpHist.theMisses.rptm().stats().count(), 1);
    // All four queries are accounted for in two places: the timeout here, and the two hits and one
    // miss in the histograms above.
    EXPECT_EQ(r.theIcp.theTimeouts, 1) << "the interval accounting comes first";
    EXPECT_EQ(r.theIcp.theHitRatio.theHits.rptm().count(), 2);
}

namespace {

struct XactEndCase {
    const char *what;
    // Called after the basic set-up and before the broadcasts, so it can replace the reply as well
    // as set marks.
    std::function<void(FakeXact &)> made; // from a basic miss of content type 1
    const char *counter;                  // the histogram that counts it
    int32_t ctype;                        // whose sizes take it; 0 for none
};

// the phase histograms of a record by name
std::vector<std::pair<std::string, const TmSzHistStat *>> Histograms(const PhaseStatsRec &r) {
    // The pointers lead into r, so the list must not outlive the record. The names have to match
    // the counter texts of the rows exactly, since the test compares them.
    return {
        {"basic hits", &r.theBasicHist.theHits},
        {"basic misses", &r.theBasicHist.theMisses},
        {"ims 200", &r.theImsHist.theHits},
        {"ims 304", &r.theImsHist.theMisses},
        {"reload", &r.theReloadHist},
        {"redirect replies", &r.theRepToRedirHist},
        {"redirected requests", &r.theRediredReqHist},
    };
}

} // namespace

// Each row's transaction ends a phase of its own; the records come back from the log.
TEST_F(StatPhaseTest, StoredRecordsAccountEachEndedTransaction) {
    ContTypeStat::RecordKind(1, "text/plain");
    ContTypeStat::RecordKind(2, "image/gif");
    StatIntvl::enableCat(lgcCltSide);
    // Rows with two marks fix which one wins: a redirect reply before a redirected request, a
    // redirected request before ims, and reload before hit. Content type sizes take basic
    // transactions alone.
    const XactEndCase cases[] = {
        {"basic miss", [](FakeXact &) {}, "basic misses", 1},
        {"basic hit", [](FakeXact &x) { x.oid().hit(true); }, "basic hits", 1},
        {"basic hit of another type",
         [](FakeXact &x) {
             x.oid().hit(true);
             x.oid().chb(true);
             x.oid().type(2);
         },
         "basic hits", 2},
        {"ims answered 200", [](FakeXact &x) { x.oid().ims(true); }, "ims 200", 0},
        {"ims answered 304",
         [](FakeXact &x) {
             x.oid().ims(true);
             // An empty reply still adds one entry to the size histogram, with size 0.
             x.replied(0, 304);
         },
         "ims 304", 0},
        {"ims hit answered 304: the status decides",
         [](FakeXact &x) {
             x.oid().ims(true);
             x.oid().hit(true);
             x.replied(0, 304);
         },
         "ims 304", 0},
        {"reload", [](FakeXact &x) { x.oid().reload(true); }, "reload", 0},
        {"reload hit",
         [](FakeXact &x) {
             x.oid().reload(true);
             x.oid().hit(true);
         },
         "reload", 0},
        {"redirect reply",
         [](FakeXact &x) {
             x.oid().repToRedir(true);
             x.replied(300, 302);
         },
         "redirect replies", 0},
        {"redirected request", [](FakeXact &x) { x.oid().rediredReq(true); }, "redirected requests",
         0},
        {"redirected ims request",
         [](FakeXact &x) {
             x.oid().rediredReq(true);
             x.oid().ims(true);
         },
         "redirected requests", 0},
        {"redirect reply to a redirected request",
         [](FakeXact &x) {
             x.oid().repToRedir(true);
             x.oid().rediredReq(true);
             x.replied(300, 302);
         },
         "redirect replies", 0},
    };
    LoggedRun run;
    // One phase for each row with a goal of one transaction: the transaction of row i ends phase
    // i, so record i belongs to row i when read back.
    for (const XactEndCase &c : cases)
        add(CfgOf(c.what, GoalOf(Time(), 1)));
    mgr.start();
    for (const XactEndCase &c : cases) {
        FakeXact x;
        x.started(TestClock::now()).lasted(Time(0, 10000)).replied(1000);
        c.made(x);
        Broadcast(TheXactBegChannel, &x);
        Broadcast(TheXactEndChannel, &x);
    }
    ASSERT_EQ(mgr.phase()->name(), "cold");
    mgr.reportAll();

    const std::vector<PhaseStatsRec> recs = run.phaseRecs(lgcCltSide);
    // The cold phase is current by now but adds no record, so the counts match and the indexes
    // below stay in step.
    ASSERT_EQ(recs.size(), std::size(cases));
    for (size_t i = 0; i < recs.size(); ++i) {
        const XactEndCase &c = cases[i];
        const PhaseStatsRec &r = recs[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(r.theName, c.what);
        // Every histogram is looked at, not just the expected one, to catch a transaction that is
        // counted twice.
        for (const auto &[name, hist] : Histograms(r)) {
            const AggrStat &sizes = hist->size().stats();
            EXPECT_EQ(sizes.count(), name == c.counter ? 1 : 0) << name;
            EXPECT_EQ(hist->rptm().stats().count(), name == c.counter ? 1 : 0) << name;
        }
        // A record may hold fewer types than are asked for. The bound is checked before stats() is
        // called, and a type beyond it counts as 0.
        for (const int32_t ctype : {1, 2}) {
            const int32_t count =
                ctype < r.theContType.count() ? r.theContType.stats(ctype).count() : 0;
            EXPECT_EQ(count, ctype == c.ctype ? 1 : 0) << "content type " << ctype;
        }
    }
}

TEST_F(StatPhaseTest, StoredRecordsCountConnectionClosesByKind) {
    StatIntvl::enableCat(lgcCltSide);
    LoggedRun run;
    add(CfgOf("closes", GoalOf(Time(10, 0))));
    mgr.start();
    const struct {
        Connection::CloseKind kind;
        int32_t uses;
        bool bad;
    } closes[] = {
        {Connection::ckBusy, 3, false},        {Connection::ckIdleLocal, 1, false},
        {Connection::ckIdleForeign, 5, false}, {Connection::ckIdleForeign, 7, false},
        {Connection::ckBusy, 9, true}, // a bad connection's life is not counted
    };
    for (const auto &close : closes) {
        Connection conn;
        conn.logCat(lgcCltSide);
        for (int32_t u = 0; u < close.uses; ++u)
            conn.startUse();
        conn.rd().noteIo();
        conn.closeKind(close.kind);
        conn.bad(close.bad);
        // Open, established and close follow each other as in a connection's life, so the levels
        // return to where they were.
        Broadcast(TheConnOpenChannel, &conn);
        Broadcast(TheConnEstChannel, &conn);
        Broadcast(TheConnCloseChannel, &conn);
    }
    TestClock::advance(Time(10, 0));
    mgr.reportAll();

    const std::vector<PhaseStatsRec> recs = run.phaseRecs(lgcCltSide);
    ASSERT_EQ(recs.size(), 1u);
    const ConnCloseStat &stored = recs[0].theConnClose;
    const struct {
        Connection::CloseKind kind;
        int32_t count;
        int32_t minUses;
        int32_t maxUses;
    } expected[] = {
        {Connection::ckBusy, 1, 3, 3},
        {Connection::ckIdleLocal, 1, 1, 1},
        {Connection::ckIdleForeign, 2, 5, 7},
    };
    // Four good closes are counted, so 3 is not their number; it matches the three kinds. The bad
    // connection would show as a second busy close with 9 uses.
    ASSERT_EQ(stored.count(), 3);
    for (const auto &e : expected) {
        SCOPED_TRACE(e.kind);
        const AggrStat &uses = stored.useHist(e.kind).stats();
        EXPECT_EQ(uses.count(), e.count);
        EXPECT_EQ(uses.min(), e.minUses);
        EXPECT_EQ(uses.max(), e.maxUses);
        EXPECT_EQ(stored.ttlHist(e.kind).stats().count(), e.count);
    }
}

// Connections and transactions open at a phase's end are the next phase's to close.
TEST_F(StatPhaseTest, LevelsGoOnIntoTheNextStoredRecord) {
    StatIntvl::enableCat(lgcCltSide);
    LoggedRun run;
    add(CfgOf("first", GoalOf(Time(10, 0))));
    add(CfgOf("second", GoalOf(Time(10, 0))));
    mgr.start();
    Connection conns[3];
    for (Connection &conn : conns) {
        conn.logCat(lgcCltSide);
        Broadcast(TheConnOpenChannel, &conn);
    }
    // Two of the three connections become established, so that the two levels differ and cannot be
    // mistaken for each other.
    for (Connection *conn : {&conns[0], &conns[1]}) {
        conn->rd().noteIo();
        Broadcast(TheConnEstChannel, conn);
    }
    FakeXact running[2];
    for (FakeXact &x : running) {
        x.started(TestClock::now()).lasted(Time(0, 10000)).replied(1000);
        Broadcast(TheXactBegChannel, &x);
    }
    FakeXact waiting;
    Broadcast(TheWaitBegChannel, &waiting);

    TestClock::advance(Time(10, 0));
    ASSERT_EQ(mgr.phase()->name(), "second");
    // This connection was both open and established, so one close lowers both levels in the second
    // phase.
    Broadcast(TheConnCloseChannel, &conns[0]);
    Broadcast(TheXactEndChannel, &running[0]);
    Broadcast(TheWaitEndChannel, &waiting);
    TestClock::advance(Time(10, 0));
    mgr.reportAll();

    const std::vector<PhaseStatsRec> recs = run.phaseRecs(lgcCltSide);
    ASSERT_EQ(recs.size(), 2u);
    struct Levels {
        int32_t started;
        int32_t finished;
        int32_t level;
    };
    const struct {
        const char *what;
        // A pointer to member lets one loop check four levels. It applies to the phase record
        // because that derives from StatIntvlRec.
        LevelStat StatIntvlRec::*stat;
        Levels first;
        Levels second;
    } cases[] = {
        {"open connections", &StatIntvlRec::theConnOpen, {3, 0, 3}, {0, 1, 2}},
        {"established connections", &StatIntvlRec::theConnEstb, {2, 0, 2}, {0, 1, 1}},
        {"transactions", &StatIntvlRec::theXact, {2, 0, 2}, {0, 1, 1}},
        {"waiting transactions", &StatIntvlRec::theWait, {1, 0, 1}, {0, 1, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t i = 0; i < 2; ++i) {
            // Started and finished begin anew with each phase while the level carries on: for open
            // connections, 3 from the first phase + 0 - 1 = 2 in the second.
            const LevelStat &stored = recs[i].*c.stat;
            const Levels &want = i == 0 ? c.first : c.second;
            EXPECT_EQ(stored.started(), want.started) << recs[i].theName;
            EXPECT_EQ(stored.finished(), want.finished) << recs[i].theName;
            EXPECT_EQ(stored.level(), want.level) << recs[i].theName;
        }
    }
    EXPECT_EQ(recs[1].theBasicHist.theMisses.size().stats().count(), 1)
        << "the transaction that began in the first phase ends in the second";
}
