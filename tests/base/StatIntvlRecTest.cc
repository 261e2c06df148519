/*
 * Checks what a StatIntvlRec computes from its parts, how two records combine, and whether a
 * record survives restart, storing and loading. busyRec supplies round figures whose rates and
 * means can be worked out by hand; fullRec starts from it and fills the remaining parts, moving a
 * TestClock so that the level records get times. A record needs a known duration before it can be
 * stored or given to join or merge, which is why the small cases start from withDuration. Loaded
 * records are compared field by field, and reports as text.
 */
#include "base/StatIntvlRec.h"

#include "support/base/StatRecTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void recordN(TmSzStat &s, const int n, const Time &tm, const int32_t size) {
    for (int i = 0; i < n; ++i)
        s.record(tm, size);
}

// The smallest record that can be stored or merged: a fresh one has an unknown duration, and the
// assertions in store, join and merge stop on that.
StatIntvlRec withDuration(const Time &duration) {
    StatIntvlRec r;
    r.theDuration = duration;
    return r;
}

// 10 s: 100 requests, 90 replies; 40 basic hits of 100 ms, 60 misses of 200 ms,
// 100 bytes each; 97 ok, 3 failed, 1 retried; ICP: 6 hits, 2 misses, 2 time-outs
StatIntvlRec busyRec() {
    StatIntvlRec r = withDuration(Time(10, 0));
    // These counts are set directly, not through incr and decr, so the level stays 0 and no start
    // time is noted. The report therefore shows 100 starts but -1.00 as the mean level.
    r.theXact.theStarted = 100;
    r.theXact.theFinished = 90;
    recordN(r.theBasic.theHits, 40, Time(0, 100000), 100);
    recordN(r.theBasic.theMisses, 60, Time(0, 200000), 100);
    r.theOkXactCnt = 97;
    r.theErrXactCnt = 3;
    r.theRetrXactCnt = 1;
    // Eight replies and two time-outs make ten requests, so over 10 s the report shows 1.00
    // requests and 0.80 replies a second. The hit ratio leaves the time-outs out: 6 of 8 is 75
    // percent.
    recordN(r.theIcp.theHitRatio.theHits, 6, Time(0, 2000), 50);
    recordN(r.theIcp.theHitRatio.theMisses, 2, Time(0, 4000), 50);
    r.theIcp.theTimeouts = 2;
    return r;
}

// every field different from a fresh record
StatIntvlRec fullRec(const TestClock &clock) {
    StatIntvlRec r = busyRec();
    // The clock must be set before the first incr, because the level records take their times from
    // it.
    clock.set(0);
    r.theWait.incr();
    r.theConnOpen.incr();
    r.theConnOpen.incr();
    r.theConnEstb.incr();
    clock.set(3.5);
    // theWait and theConnEstb come back to level 0 after 3.5 s, while theConnOpen stays at 2 and
    // theXact rises to 1. The restart and merge tests rely on these four levels.
    r.theWait.decr();
    r.theConnEstb.decr();
    r.theXact.incr();
    r.theConnTtl.record(1200);
    r.theConnTtl.record(800);
    r.theConnUse.record(3);
    // Each part below gets its own response time and size, so two parts swapped in store or load
    // would show up in the comparison.
    recordN(r.theOffered.theHits, 2, Time(0, 1000), 10);
    recordN(r.theOffered.theMisses, 1, Time(0, 3000), 30);
    recordN(r.theCachable.theHits, 3, Time(0, 5000), 70);
    recordN(r.theCachable.theMisses, 4, Time(0, 6000), 80);
    recordN(r.theFill, 5, Time(0, 7000), 1000);
    recordN(r.theRediredReq, 1, Time(0, 8000), 11);
    recordN(r.theRepToRedir, 2, Time(0, 9000), 12);
    recordN(r.theIms, 3, Time(1, 0), 13);
    recordN(r.theReload, 4, Time(1, 500000), 14);
    return r;
}

// The first argument is the expected record and the second the loaded one; expectLoaded takes them
// the other way round. A field added to StatIntvlRec needs a line here, or a round trip that loses
// it goes unnoticed.
void expectRecEq(const StatIntvlRec &a, const StatIntvlRec &b) {
    expectLoaded(b.theWait, a.theWait);
    expectLoaded(b.theXact, a.theXact);
    expectLoaded(b.theConnOpen, a.theConnOpen);
    expectLoaded(b.theConnEstb, a.theConnEstb);
    expectLoaded(b.theConnTtl, a.theConnTtl);
    expectLoaded(b.theConnUse, a.theConnUse);
    // Pointers to members let one loop body compare the hits and misses of all three ratios.
    for (const auto part :
         {&StatIntvlRec::theOffered, &StatIntvlRec::theBasic, &StatIntvlRec::theCachable}) {
        expectLoaded((b.*part).theHits, (a.*part).theHits);
        expectLoaded((b.*part).theMisses, (a.*part).theMisses);
    }
    for (const auto part :
         {&StatIntvlRec::theFill, &StatIntvlRec::theRediredReq, &StatIntvlRec::theRepToRedir,
          &StatIntvlRec::theIms, &StatIntvlRec::theReload})
        expectLoaded(b.*part, a.*part);
    EXPECT_EQ(a.theOkXactCnt, b.theOkXactCnt);
    EXPECT_EQ(a.theErrXactCnt, b.theErrXactCnt);
    EXPECT_EQ(a.theRetrXactCnt, b.theRetrXactCnt);
    expectLoaded(b.theIcp.theHitRatio.theHits, a.theIcp.theHitRatio.theHits);
    expectLoaded(b.theIcp.theHitRatio.theMisses, a.theIcp.theHitRatio.theMisses);
    EXPECT_EQ(a.theIcp.theTimeouts, b.theIcp.theTimeouts);
    EXPECT_EQ(a.theDuration, b.theDuration);
}

} // namespace

TEST(StatIntvlRecTest, FreshRecord) {
    const StatIntvlRec r;
    EXPECT_FALSE(r.theDuration.known());
    EXPECT_EQ(r.theXact.level(), 0);
    EXPECT_FALSE(r.theConnOpen.theStart.known());
    EXPECT_EQ(r.theConnTtl.count(), 0);
    EXPECT_EQ(r.theOkXactCnt + r.theErrXactCnt + r.theRetrXactCnt, 0);
    EXPECT_EQ(r.theIcp.theTimeouts, 0);
    EXPECT_FALSE(r.sane()); // no duration yet
    // Zero is a known duration and passes sane; only the unknown one fails.
    EXPECT_TRUE(withDuration(Time(0, 0)).sane());
}

TEST(StatIntvlRecTest, RequestAndReplyRates) {
    StatIntvlRec r = busyRec();
    EXPECT_DOUBLE_EQ(r.reqRate(), 10);
    EXPECT_DOUBLE_EQ(r.repRate(), 9);
    // A rate over zero or unknown time has no value and comes back as -1. An idle record with a
    // known duration gives 0 instead, so the two can be told apart.
    r.theDuration = Time(0, 0);
    EXPECT_EQ(r.reqRate(), -1);
    EXPECT_EQ(r.repRate(), -1);
    r.theDuration = Time();
    EXPECT_EQ(r.reqRate(), -1);
    const StatIntvlRec idle = withDuration(Time(10, 0));
    EXPECT_EQ(idle.reqRate(), 0);
    EXPECT_EQ(idle.repRate(), 0);
}

TEST(StatIntvlRecTest, ErrorRatio) {
    struct Case {
        int32_t ok, err;
        double ratio, percent;
    };
    // The ratio is errors over ok plus errors: 3 / (97 + 3) = 0.03. With no transactions both
    // results are -1, so the percentage is not simply the ratio times 100.
    const Case cases[] = {{97, 3, 0.03, 3}, {0, 0, -1, -1}, {10, 0, 0, 0}, {0, 4, 1, 100}};
    for (const Case &c : cases) {
        StatIntvlRec r;
        r.theOkXactCnt = c.ok;
        r.theErrXactCnt = c.err;
        EXPECT_DOUBLE_EQ(r.errRatio(), c.ratio) << c.ok << '/' << c.err;
        EXPECT_DOUBLE_EQ(r.errPercent(), c.percent) << c.ok << '/' << c.err;
    }
}

TEST(StatIntvlRecTest, RepliesLeaveOutFills) {
    const TestClock clock;
    const StatIntvlRec full = fullRec(clock);
    const TmSzStat rep = full.repStat();
    // The terms are theBasic, theRediredReq, theRepToRedir, theIms and theReload, 110 in all. The
    // 5 fills stay out, and so do theOffered and theCachable.
    EXPECT_EQ(rep.count(), 100 + 1 + 2 + 3 + 4);
    // The longest time comes from theReload, 1.5 s, and is counted in milliseconds.
    EXPECT_EQ(full.repTmAggr().max(), 1500);
    EXPECT_DOUBLE_EQ(full.repSzAggr().sum(), 10000 + 11 + 24 + 39 + 56);
    EXPECT_EQ(full.fillCount(), 5);
    EXPECT_EQ(full.fillSize(), BigSize(5000));

    StatIntvlRec big = withDuration(Time(1, 0));
    recordN(big.theFill, 3, Time(0, 0), 2000000000);
    // The first number counts chunks of 2147483647 bytes: 2 * 2147483647 + 1705032706 =
    // 6000000000.
    EXPECT_EQ(big.fillSize(), BigSize(2, 1705032706)); // 6e9 bytes

    // With fills alone there is no reply to average, so the mean is -1; the line shows it as 0,
    // while the hit ratio keeps its -1.00.
    StatIntvlRec fills = withDuration(Time(10, 0));
    recordN(fills.theFill, 3, Time(0, 40000), 500);
    EXPECT_EQ(fills.repStat().count(), 0);
    EXPECT_EQ(fills.repTmAggr().mean(), -1);
    EXPECT_EQ(reportText([&](std::ostream &os) { fills.linePrint(os); }),
              "   0.00      0  -1.00   0");
}

TEST(StatIntvlRecTest, LineSummary) {
    EXPECT_EQ(reportText([](std::ostream &os) { busyRec().linePrint(os); }),
              "   9.00    160  40.00   3");

    // a mean of 160.5 ms rounds up
    StatIntvlRec r = withDuration(Time(1, 0));
    // One hit and one miss give the 50.00, and the rate is 0.00 because theXact has no finished
    // transaction.
    recordN(r.theBasic.theHits, 1, Time(0, 160000), 1);
    recordN(r.theBasic.theMisses, 1, Time(0, 161000), 1);
    EXPECT_EQ(reportText([&](std::ostream &os) { r.linePrint(os); }), "   0.00    161  50.00   0");
}

TEST(StatIntvlRecTest, JoinAddsDurationsAndMergeKeepsTheLonger) {
    struct Case {
        const char *name;
        Time left, right;
        bool join;
        Time duration;
    };
    // An unknown duration on the left counts as nothing yet, so join and merge both take over the
    // right one. The right one has to be known.
    const Case cases[] = {
        {"join 5 + 5", Time(5, 0), Time(5, 0), true, Time(10, 0)},
        {"merge 5 | 7", Time(5, 0), Time(7, 0), false, Time(7, 0)},
        {"merge 7 | 5", Time(7, 0), Time(5, 0), false, Time(7, 0)},
        {"join into unknown", Time(), Time(5, 0), true, Time(5, 0)},
        {"merge into unknown", Time(), Time(5, 0), false, Time(5, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StatIntvlRec r = withDuration(c.left);
        if (c.join)
            r.join(withDuration(c.right));
        else
            r.merge(withDuration(c.right));
        EXPECT_EQ(r.theDuration, c.duration);
    }
}

TEST(StatIntvlRecTest, MergeCombinesEveryPart) {
    const TestClock clock;
    StatIntvlRec a = fullRec(clock);
    const StatIntvlRec b = fullRec(clock);
    // The operator works like merge, not join: the levels add up, as the checks below show.
    a += b;
    EXPECT_EQ(a.theOkXactCnt, 194);
    EXPECT_EQ(a.theErrXactCnt, 6);
    EXPECT_EQ(a.theRetrXactCnt, 2);
    EXPECT_EQ(a.theConnTtl.count(), 4);
    EXPECT_EQ(a.theConnUse.count(), 2);
    EXPECT_EQ(a.theOffered.theMisses.count(), 2);
    EXPECT_EQ(a.theBasic.theHits.count(), 80);
    EXPECT_EQ(a.theCachable.theMisses.count(), 8);
    EXPECT_EQ(a.theFill.count(), 10);
    EXPECT_EQ(a.theRediredReq.count(), 2);
    EXPECT_EQ(a.theRepToRedir.count(), 4);
    EXPECT_EQ(a.theIms.count(), 6);
    EXPECT_EQ(a.theReload.count(), 8);
    EXPECT_EQ(a.theIcp.theTimeouts, 4);
    EXPECT_EQ(a.theIcp.theHitRatio.theHits.count(), 12);
    // both records are active, so the levels of the same period add
    EXPECT_EQ(a.theConnOpen.level(), 4);
    EXPECT_EQ(a.theXact.level(), 2);

    StatIntvlRec j = fullRec(clock);
    j.join(fullRec(clock));
    // join adds the counts as merge does, but the level stays 2 instead of growing to 4.
    EXPECT_EQ(j.theConnOpen.level(), 2);
    EXPECT_EQ(j.theOkXactCnt, 194);
}

TEST(StatIntvlRecDeathTest, DurationsMustBeKnown) {
    StatIntvlRec r = withDuration(Time(5, 0));
    const StatIntvlRec unknown;
    // EXPECT_DEATH runs the statement in a child process, so r is unchanged for the next check.
    // The text is matched against what the assertion prints, so renaming the parameter or the
    // field breaks the test.
    EXPECT_DEATH(r.join(unknown), "assertion failed: 's.theDuration >= 0'");
    EXPECT_DEATH(r.merge(unknown), "assertion failed: 's.theDuration >= 0'");
    EXPECT_DEATH(payloadOf(unknown), "assertion failed: 'theDuration >= 0'");
}

TEST(StatIntvlRecTest, RestartKeepsLevelsOnly) {
    const TestClock clock;
    StatIntvlRec r = fullRec(clock);
    // Moving the clock before restart lets the test see that the new start time is the time of the
    // restart and not that of the first incr.
    clock.set(20);
    r.restart();
    // Connections still open carry over as a level of 2, but they are not counted as started in
    // the new interval.
    EXPECT_EQ(r.theConnOpen.level(), 2);
    EXPECT_EQ(r.theConnOpen.started(), 0);
    EXPECT_EQ(r.theConnOpen.theStart, clock.at(20));
    EXPECT_EQ(r.theXact.level(), 1);
    EXPECT_EQ(r.theXact.started(), 0);
    EXPECT_EQ(r.theConnTtl.count(), 0);
    EXPECT_EQ(r.theBasic.total().count(), 0);
    EXPECT_EQ(r.theReload.count(), 0);
    EXPECT_EQ(r.theOkXactCnt + r.theErrXactCnt + r.theRetrXactCnt, 0);
    EXPECT_EQ(r.theIcp.theTimeouts, 0);
    EXPECT_EQ(r.theIcp.theHitRatio.total().count(), 0);
    EXPECT_FALSE(r.theDuration.known());

    StatIntvlRec copy;
    // Only the levels cross over. theXact gives 1 from its single incr; the 100 starts set
    // directly never raised its level.
    copy.copyLevels(fullRec(clock));
    EXPECT_EQ(copy.theWait.level(), 0);
    EXPECT_EQ(copy.theXact.level(), 1);
    EXPECT_EQ(copy.theConnOpen.level(), 2);
    EXPECT_EQ(copy.theConnEstb.level(), 0);
    EXPECT_EQ(copy.theConnOpen.started(), 0);
}

TEST(StatIntvlRecTest, SaneChecksLevelsAggregatesCountsAndDuration) {
    const TestClock clock;
    EXPECT_TRUE(fullRec(clock).sane());
    StatIntvlRec negCount = fullRec(clock);
    negCount.theRetrXactCnt = -1;
    StatIntvlRec badLevel = fullRec(clock);
    badLevel.theConnEstb.theFinished = -1;
    StatIntvlRec badReload = fullRec(clock);
    // Every sample in theReload has size 14, so a minimum of 1000 lies above the maximum. Each of
    // the three records has a single fault, so each check in sane is tried alone.
    badReload.theReload.theSize.theMin = 1000;
    EXPECT_FALSE(negCount.sane());
    EXPECT_FALSE(badLevel.sane());
    EXPECT_FALSE(badReload.sane());
}

// The 280 bytes are 70 words of four bytes. Aggregates take 28 of them: one each for theConnTtl
// and theConnUse, and two, time and size, for each of the 13 TmSzStat parts.
TEST(StatIntvlRecTest, StoreSizes) {
    // 4 levels of 9 words, 25 empty aggregates of 1 word, 3 counts, 1 time-out count, duration
    EXPECT_EQ(payloadOf(withDuration(Time(1, 0))).size(), 280u);
    // An aggregate grows by 24 bytes once it has a sample. theConnTtl is one aggregate and theIms
    // holds two, which makes three.
    StatIntvlRec r = withDuration(Time(1, 0));
    r.theConnTtl.record(5);
    recordN(r.theIms, 1, Time(0, 1000), 5);
    EXPECT_EQ(payloadOf(r).size(), 280u + 3 * 24);
}

TEST(StatIntvlRecTest, RoundTripKeepsEveryField) {
    const TestClock clock;
    const StatIntvlRec r = fullRec(clock);
    StatIntvlRec back;
    reload(r, back);
    expectRecEq(r, back);
    EXPECT_TRUE(back.sane());

    // loading over a used record leaves nothing of it behind
    StatIntvlRec used = fullRec(clock);
    used += fullRec(clock);
    // The stored record has nothing but a duration, so a field that load skips would keep its
    // doubled value and fail the comparison.
    reload(withDuration(Time(3, 0)), used);
    expectRecEq(withDuration(Time(3, 0)), used);
}

TEST(StatIntvlRecTest, ReportLines) {
    const std::vector<std::string> lines =
        splitLines(reportText([](std::ostream &os) { busyRec().report(os, "x."); }));
    // A line added to or removed from the report changes this total. The check also keeps the
    // indexing below within the vector.
    ASSERT_EQ(lines.size(), 268u);

    // The deviation divides by n - 1: 40 * 60^2 + 60 * 40^2 = 240000, over 99 is 2424.24, and its
    // root is 49.24. Relative to the mean of 160 that is 30.77 percent.
    const std::vector<std::string> first = {
        "x.req.rate:\t 10.00",
        "x.rep.rate:\t 9.00",
        "x.rep.rptm.count:  \t 100",
        "x.rep.rptm.mean:   \t 160.00",
        "x.rep.rptm.min:    \t 100",
        "x.rep.rptm.max:    \t 200",
        "x.rep.rptm.std_dev:\t 49.24",
        "x.rep.rptm.rel_dev:\t 30.77",
        "x.rep.rptm.sum:    \t 16000.00",
        "x.rep.size.count:  \t 100",
        "x.rep.size.mean:   \t 100.00",
        "x.rep.size.min:    \t 100",
        "x.rep.size.max:    \t 100",
        "x.rep.size.std_dev:\t 0.00",
        "x.rep.size.rel_dev:\t 0.00",
        "x.rep.size.sum:    \t 10000.00",
        "x.basic.rptm.count:  \t 100",
    };
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(lines[i], first[i]) << "line " << i;

    // the rest in order
    const std::vector<std::string> later = {
        "x.offered.hit.ratio.obj: \t -1.00",
        "x.offered.hit.ratio.byte:\t -1.00",
        "x.offered.hit.rptm.count:  \t 0",
        "x.offered.miss.size.sum:    \t 0.00",
        "x.hit.ratio.obj: \t 40.00",
        "x.hit.ratio.byte:\t 40.00",
        "x.hit.rptm.mean:   \t 100.00",
        "x.miss.rptm.mean:   \t 200.00",
        "x.cachable.ratio.obj: \t -1.00",
        "x.cachable.rptm.count:  \t 0",
        "x.uncachable.size.sum:    \t 0.00",
        "x.fill.rptm.count:  \t 0",
        "x.redired_req.rptm.count:  \t 0",
        "x.rep_to_redir.rptm.count:  \t 0",
        "x.ims.rptm.count:  \t 0",
        "x.reload.size.sum:    \t 0.00",
        "x.xact.started:   \t 100",
        "x.xact.finished:  \t 90",
        "x.xact.level.mean:\t -1.00",
        "x.ok_xact.count: \t 97",
        "x.err_xact.ratio:\t 3.00",
        "x.err_xact.count:\t 3",
        "x.retr_xact.count:\t 1",
        "x.wait.started:   \t 0",
        "x.conn.open.level.mean:\t -1.00",
        "x.conn.estb.finished:  \t 0",
        "x.conn.ttl.count:  \t 0",
        "x.conn.use.max:    \t -1",
        "x.icp.req.rate:\t 1.00",
        "x.icp.rep.rate:\t 0.80",
        "x.icp.timeout.count:\t 2",
        "x.icp.rep.rptm.count:  \t 8",
        "x.icp.hit.ratio.obj: \t 75.00",
        "x.icp.miss.size.sum:    \t 100.00",
        "x.duration:\t 10.00",
    };
    // The search only moves forward, so a line that exists but comes too early counts as missing.
    // ASSERT_LT ends the test at the first miss, because by then the search has used up all lines.
    size_t at = first.size();
    for (const std::string &expected : later) {
        while (at < lines.size() && lines[at] != expected)
            ++at;
        ASSERT_LT(at, lines.size()) << "missing or out of order: " << expected;
    }
    EXPECT_EQ(lines.back(), "x.duration:\t 10.00");
}
