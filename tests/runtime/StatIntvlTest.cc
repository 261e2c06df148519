// Interval accounting: which parts of a record each connection and transaction event changes.
#include "runtime/StatIntvl.h"

#include "base/StatIntvlRec.h"
#include "runtime/Connection.h"
#include "runtime/IcpMsg.h"
#include "support/runtime/IcpTestUtil.h"
#include "support/runtime/StatTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Sends hand-made connection, transaction and ICP events to a listening interval and checks which
// parts of its records change. The subclass keeps an array of records indexed by log category and
// listens from its construction, so a record can be read right after a Broadcast. Filled() turns
// the reply aggregates of a record into a list of names, which makes an unexpected entry fail a
// test as surely as a lacking one. The used-category flags are process-wide, so the fixture clears
// them before and after each test.
class TestIntvl : public StatIntvl {
public:
    TestIntvl() { startListen(); }
    // Leaves the channels while theRecs still exists; members are destroyed after this body has
    // run.
    ~TestIntvl() override { stopListen(); }

    void wakeUp(const Alarm &alarm) override { AlarmUser::wakeUp(alarm); }
    const StatIntvlRec &rec(const int cat) const override { return theRecs[cat]; }
    StatIntvlRec &rec(const int cat) override { return theRecs[cat]; }

    StatIntvlRec theRecs[lgcEnd];
};

// the names of the reply aggregates of r that hold replies
std::string Filled(const StatIntvlRec &r) {
    // The order here is the order of the names in the result, and the expected strings must follow
    // it.
    const std::pair<const char *, const TmSzStat *> parts[] = {
        {"offered.hit", &r.theOffered.theHits},
        {"offered.miss", &r.theOffered.theMisses},
        {"hit", &r.theBasic.theHits},
        {"miss", &r.theBasic.theMisses},
        {"cachable", &r.theCachable.theHits},
        {"uncachable", &r.theCachable.theMisses},
        {"fill", &r.theFill},
        {"redired_req", &r.theRediredReq},
        {"rep_to_redir", &r.theRepToRedir},
        {"ims", &r.theIms},
        {"reload", &r.theReload},
    };
    std::string names;
    for (const auto &part : parts) {
        // Either count is enough, so a reply recorded only in part is still listed.
        if (part.second->count() || part.second->rptm().count())
            names += std::string(names.empty() ? "" : " ") + part.first;
    }
    return names;
}

class StatIntvlTest : public ::testing::Test {
protected:
    void SetUp() override { TheCatUsed[lgcCltSide] = TheCatUsed[lgcSrvSide] = false; }
    void TearDown() override { TheCatUsed[lgcCltSide] = TheCatUsed[lgcSrvSide] = false; }

    StatIntvlRec &clt() { return intvl.theRecs[lgcCltSide]; }

    TestClock clock;
    TestIntvl intvl;
};

// The flags function is applied to the object id of a fresh transaction; filled is the exact text
// Filled() must then return.
struct EndCase {
    std::function<void(ObjId &)> flags;
    const char *filled;
};

} // namespace

TEST_F(StatIntvlTest, EndedTransactionsGoWhereTheirFlagsSay) {
    // A plain reply is entered three times: as offered, by its hit flag and by its chb flag. The
    // offered hit needs rpt and chb together, so hit alone gives "offered.miss hit". A chb reply
    // that misses is also a fill. The special kinds replace all of this and exclude each other in
    // the order rep_to_redir, redired_req, ims, reload: a reply with ims, reload and chb counts as
    // ims alone.
    const EndCase cases[] = {
        {[](ObjId &) {}, "offered.miss miss uncachable"},
        {[](ObjId &o) { o.hit(true); }, "offered.miss hit uncachable"},
        {[](ObjId &o) { o.rpt(true); }, "offered.miss miss uncachable"},
        {[](ObjId &o) { o.chb(true); }, "offered.miss miss cachable fill"},
        {[](ObjId &o) { o.rpt(true), o.chb(true), o.hit(true); }, "offered.hit hit cachable"},
        {[](ObjId &o) { o.repToRedir(true), o.rediredReq(true), o.ims(true); }, "rep_to_redir"},
        {[](ObjId &o) { o.rediredReq(true), o.ims(true), o.reload(true); }, "redired_req"},
        {[](ObjId &o) { o.ims(true), o.reload(true), o.chb(true); }, "ims"},
        {[](ObjId &o) { o.reload(true); }, "reload"},
    };
    for (const EndCase &c : cases) {
        SCOPED_TRACE(c.filled);
        // The interval lives through all cases, so the record is emptied to keep earlier replies
        // out of the list.
        clt() = StatIntvlRec();
        FakeXact x;
        c.flags(x.oid());
        x.started(clock.now()).lasted(Time(0, 20000)).replied(100);
        Broadcast(TheXactBegChannel, &x);
        EXPECT_EQ(clt().theXact.level(), 1);
        Broadcast(TheXactEndChannel, &x);
        EXPECT_EQ(Filled(clt()), c.filled);
        EXPECT_EQ(clt().theOkXactCnt, 1);
        EXPECT_EQ(clt().theXact.level(), 0);
        EXPECT_EQ(Filled(intvl.theRecs[lgcSrvSide]), "") << "another category";
    }
}

TEST_F(StatIntvlTest, UnknownTimesAndSizesAreLeftOut) {
    FakeXact x;
    // Negative values stand for unknown and add no sample. Zero, used further down, is a real
    // measurement: both counts go from 0 to 1.
    x.lasted(Time(0, -1)).replied(-1);
    Broadcast(TheXactEndChannel, &x);
    EXPECT_EQ(clt().theBasic.theMisses.rptm().count(), 0);
    EXPECT_EQ(clt().theBasic.theMisses.size().count(), 0);
    x.lasted(Time(0, 0)).replied(0);
    Broadcast(TheXactEndChannel, &x);
    EXPECT_EQ(clt().theBasic.theMisses.rptm().count(), 1);
    EXPECT_EQ(clt().theBasic.theMisses.size().count(), 1);
}

TEST_F(StatIntvlTest, FailuresLowerTheLevelOnlyOfStartedTransactions) {
    FakeXact started;
    started.started(clock.now());
    FakeXact waiting; // dropped before it started
    Broadcast(TheXactBegChannel, &started);
    // The same transaction is started twice to give two levels to take down, one by the error and
    // one by the retry: 2 - 1 - 1 = 0. The waiting one raises both failure counts to 2, but
    // lowering the level for it too would end at -2.
    Broadcast(TheXactBegChannel, &started);
    Broadcast(TheXactErrChannel, &started);
    Broadcast(TheXactRetrChannel, &started);
    Broadcast(TheXactErrChannel, &waiting);
    Broadcast(TheXactRetrChannel, &waiting);
    EXPECT_EQ(clt().theErrXactCnt, 2);
    EXPECT_EQ(clt().theRetrXactCnt, 2);
    EXPECT_EQ(clt().theXact.level(), 0);
    // Two and not four, because the waiting transaction was never running.
    EXPECT_EQ(clt().theXact.finished(), 2);
}

TEST_F(StatIntvlTest, WaitingTransactionsRaiseAndLowerTheWaitLevel) {
    FakeXact x;
    Broadcast(TheWaitBegChannel, &x);
    Broadcast(TheWaitBegChannel, &x);
    EXPECT_EQ(clt().theWait.level(), 2);
    Broadcast(TheWaitEndChannel, &x);
    EXPECT_EQ(clt().theWait.level(), 1);
    EXPECT_EQ(clt().theXact.level(), 0) << "waiting is not running";
}

TEST_F(StatIntvlTest, ConnectionLevelsAndLives) {
    Connection good;
    good.logCat(lgcCltSide);
    good.startUse();
    good.rd().noteIo();
    Connection unused; // closed before any I/O
    unused.logCat(lgcCltSide);
    Connection bad;
    bad.logCat(lgcCltSide);
    bad.wr().noteIo();
    bad.bad(true);
    for (Connection *c : {&good, &unused, &bad}) {
        Broadcast(TheConnOpenChannel, c);
        // Three connections open but two are established. Closing the unused one must lower the
        // open level alone, or the established level would end at -1.
        if (c != &unused)
            Broadcast(TheConnEstChannel, c);
    }
    EXPECT_EQ(clt().theConnOpen.level(), 3);
    EXPECT_EQ(clt().theConnEstb.level(), 2);
    for (Connection *c : {&good, &unused, &bad})
        Broadcast(TheConnCloseChannel, c);
    EXPECT_EQ(clt().theConnOpen.level(), 0);
    EXPECT_EQ(clt().theConnEstb.level(), 0);
    EXPECT_EQ(clt().theConnUse.count(), 2) << "a bad connection records no life";
    // The good connection was used once and the unused one adds a life of 0 uses, so there are two
    // lives with a maximum of 1.
    EXPECT_EQ(clt().theConnUse.max(), 1);
    EXPECT_EQ(clt().theConnTtl.count(), 2);
}

TEST_F(StatIntvlTest, UsedCategoriesGetTheDurationAndAnEntryEach) {
    StatIntvl::enableCat(lgcCltSide);
    StatIntvl::enableCat(lgcSrvSide);
    const Time start = clock.now();
    clock.advance(Time(5, 250000));
    intvl.setDuration(start);
    EXPECT_EQ(clt().theDuration, Time(5, 250000));
    // The duration of an unused category stays unset, which differs from the zero expected below.
    EXPECT_EQ(intvl.theRecs[0].theDuration, Time()) << "category 0 is never used";
    // The start lies one second in the future; the duration is held at zero instead of turning
    // negative.
    intvl.setDuration(clock.now() + Time(1, 0));
    EXPECT_EQ(clt().theDuration, Time(0, 0)) << "a start ahead of the clock";

    LoggedRun run;
    intvl.storeRecs(TheOLog, lgStatIntvlRec);
    // The category sits above bit 16 of the entry's tag, so the two values differ only in 1 and 2,
    // with the client side stored first.
    EXPECT_EQ(run.entries(), (std::vector<int32_t>{0x10100, 0x20100}));
}

TEST(StatIntvlDeathTest, CategoriesAreChecked) {
    // The range excludes its upper end: lgcEnd sizes the record arrays and is no category itself.
    EXPECT_DEATH(StatIntvl::enableCat(lgcEnd), "0 <= cat && cat < lgcEnd");
    EXPECT_DEATH(StatIntvl::enableCat(-1), "0 <= cat && cat < lgcEnd");
}

TEST_F(StatIntvlTest, IcpRepliesByOpcodeAndTimeouts) {
    // The two miss opcodes count alike. A timeout is neither hit nor miss and goes to its own
    // counter, although it carries a size of 100.
    const struct {
        int32_t opcode;
        int32_t size;
        int hits, misses, timeouts;
    } cases[] = {
        {IcpMsg::opHit, 100, 1, 0, 0},
        {IcpMsg::opMiss, 100, 0, 1, 0},
        {IcpMsg::opMissNoFetch, 100, 0, 1, 0},
        {IcpXaction::TheTimeoutOpcode, 100, 0, 0, 1},
        // the size is left out when unknown, the time still counts
        {IcpMsg::opHit, -1, 1, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.opcode);
        clt() = StatIntvlRec();
        FakeIcpXact x(c.opcode, c.size);
        x.start();
        // 7000 microseconds are recorded as 7 milliseconds, the maximum checked for hits.
        clock.advance(Time(0, 7000));
        x.finish(Error());
        const HitRatioStat &replies = clt().theIcp.theHitRatio;
        EXPECT_EQ(replies.theHits.rptm().count(), c.hits);
        EXPECT_EQ(replies.theMisses.rptm().count(), c.misses);
        // One sum covers both sides: a known size adds one sample per reply, and a timeout or a
        // size of -1 adds none.
        EXPECT_EQ(replies.theHits.size().count() + replies.theMisses.size().count(),
                  c.size >= 0 ? c.hits + c.misses : 0);
        EXPECT_EQ(clt().theIcp.theTimeouts, c.timeouts);
        if (c.hits) {
            EXPECT_EQ(replies.theHits.rptm().max(), 7);
        }
        EXPECT_EQ(intvl.theRecs[lgcSrvSide].theIcp.theHitRatio.total().rptm().count(), 0);
    }
    clt() = StatIntvlRec();
    FakeIcpXact x(IcpMsg::opHit);
    Broadcast(TheIcpXactBegChannel, &x);
    Broadcast(TheIcpXactErrChannel, &x);
    EXPECT_EQ(clt().theIcp.theHitRatio.total().rptm().count(), 0) << "other ICP channels";
}
