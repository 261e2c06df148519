// Transactions driven by a fake agent: each way of finishing, its one broadcast and its
// counts, the sample records and the dumps.
#include "runtime/Xaction.h"

#include "base/OLogTimeStamp.h"
#include "base/PhaseStatsRec.h"
#include "base/PlainFarm.h"
#include "runtime/Agent.h"
#include "runtime/BcastChannel.h"
#include "runtime/BcastRcver.h"
#include "runtime/CommonOpts.h"
#include "runtime/Connection.h"
#include "runtime/ErrorMgr.h"
#include "runtime/LogCat.h"
#include "runtime/PhaseRecSource.h"
#include "runtime/TyxaOLog.h"
#include "support/base/LogTestUtil.h"
#include "support/runtime/FakePhase.h"
#include "xstd/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class FakeAgent;

// The smallest concrete transaction: it answers the questions Xaction leaves to subclasses and
// lets a test set the fields that protocol work would fill.
class FakeXact : public Xaction {
public:
    void reset() override {
        // The base goes first, so the client-side category set after it is what remains. That
        // category selects the phase record and the sample tag the tests look at.
        Xaction::reset();
        theLogCat = lgcCltSide;
        theRetriable = false;
        theOwner = nullptr;
    }
    bool retriable() const override { return theRetriable; }
    Agent *owner() override { return theOwner; }

    // sets what subclasses set during their protocol work
    void replied(const int32_t size, const int32_t status) {
        theRepSize = size;
        theHttpStatus = status;
    }
    void startedAt(const Time &t) { theStartTime = t; }
    void named(const ObjId &oid) { theOid = oid; }

    bool theRetriable = false;
    Agent *theOwner = nullptr;
};

class FakeXactFarm : public PlainFarm<FakeXact> {
protected:
    // Resetting here is what lets a recycled transaction come out of the farm without traces of
    // its last use.
    FakeXact *prepare(FakeXact *x) override {
        x->reset();
        return x;
    }
};

// Runs its transactions on one connection, recycling them through a farm.
class FakeAgent : public Agent {
public:
    FakeAgent() : theXacts(std::make_unique<FakeXactFarm>()) { theXacts.reserve(4); }

    void start() override { Agent::start(); }
    int logCat() const override { return lgcCltSide; }

    // Owner and retriable are set after get(), since a reset clears them. The connection's use
    // must begin before start(), which takes the transaction's start time from it. The caller
    // holds the transaction until it passes it to done().
    FakeXact *launch(Connection &conn, const bool retriable = false) {
        FakeXact *const x = theXacts.get();
        x->theOwner = this;
        x->theRetriable = retriable;
        conn.startUse();
        x->start(&conn);
        return x;
    }
    // The farm may hand the object out again, so the caller must not use x afterwards.
    void done(FakeXact *x) { theXacts.put(x); }

    ObjFarm<FakeXact> theXacts;
};

class XactEvents : public BcastRcver {
public:
    XactEvents() {
        for (BcastChannel *ch :
             {TheXactBegChannel, TheXactEndChannel, TheXactErrChannel, TheXactRetrChannel})
            theChannels.append(ch);
        // Called once the channel list is complete, so that listening covers all four.
        startListen();
    }
    void noteXactEvent(BcastChannel *ch, const Xaction *) override {
        // Names are joined in order of arrival, so one string comparison checks which events came,
        // how often and in what order.
        events += ch->name().cstr();
        events += ' ';
    }

    std::string events;
};

int32_t wordAt(const std::string &bytes, const size_t pos) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = v << 8 | static_cast<uint8_t>(bytes.at(pos + i));
    return static_cast<int32_t>(v);
}

class XactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is updated before TheStartTime copies it, so the process appears to have
        // started just now.
        Clock::Update(false);
        savedStart = TheStartTime;
        TheStartTime = TheClock.time();
        // A global pointer to a fixture member: TearDown has to clear it before the member is
        // destroyed.
        PhaseRecSource::TheSource = &phase;
        TheOLog.stream("x.log", sink.stream());
        // With no budget, a test logs no samples unless it asks for them.
        TheSampleLeft = 0;
    }
    void TearDown() override {
        // The program log outlives the fixture but writes to its sink, so it is closed while the
        // sink still exists.
        TheOLog.close();
        PhaseRecSource::TheSource = nullptr;
        TheStartTime = savedStart;
        TheSampleLeft = 0;
    }

    // payloads of the transaction samples logged so far
    std::vector<std::string> samples() {
        // Entries wait in the log's buffer; without a full flush the newest samples would be
        // missing. Call this only while the log is open: closing adds a zero head, and a size of 0
        // would keep pos from moving on.
        TheOLog.flush(TheOLog.size());
        const std::string bytes = sink.bytes();
        std::vector<std::string> found;
        for (size_t pos = 24; pos + 8 <= bytes.size();) {
            const int32_t size = wordAt(bytes, pos);
            // The shift binds tighter than the bitwise or, so this is the category above bit 16
            // with the tag below it.
            if (wordAt(bytes, pos + 4) == (lgXactSample | lgcCltSide << 16))
                found.push_back(bytes.substr(pos + 8, static_cast<size_t>(size) - 8));
            pos += static_cast<size_t>(size);
        }
        return found;
    }

    Time savedStart;
    FakePhase phase;
    LogSink sink;
    FakeAgent agent;
    XactEvents events;
};

} // namespace

TEST_F(XactionTest, EachWayOfFinishingBroadcastsOnceAndCountsItself) {
    struct Case {
        const char *name;
        Error error;
        bool retriable;
        const char *events;
        int32_t okCount;
        int32_t errCount;
        bool printed;
    };
    // A retriable failure raises neither count, since it is not final. errOther is counted in the
    // stamp and broadcast like other failures, but it is neither printed nor added to the phase's
    // errors.
    const Case cases[] = {
        {"success", Error(), false, "xact_beg xact_end ", 1, 0, false},
        {"retriable failure", errPrematureEof, true, "xact_beg xact_retr ", 0, 0, false},
        {"failure", errPrematureEof, false, "xact_beg xact_err ", 0, 1, true},
        {"failure reported by the caller", errOther, false, "xact_beg xact_err ", 0, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        events.events.clear();
        // The stamp and the phase record keep growing from case to case, so the checks compare
        // differences.
        const OLogTimeStamp before = TheOLogTimeStamp;
        const int32_t errorsBefore = phase.theRecs[lgcCltSide].theErrors.count();
        Connection conn;
        FakeXact *const x = agent.launch(conn, c.retriable);
        EXPECT_EQ(x->state(), Xaction::stNone);
        EXPECT_TRUE(x->id());

        testing::internal::CaptureStdout();
        x->finish(c.error);
        const std::string out = testing::internal::GetCapturedStdout();

        EXPECT_EQ(events.events, c.events);
        EXPECT_EQ(TheOLogTimeStamp.theXactCount - before.theXactCount, c.okCount);
        EXPECT_EQ(TheOLogTimeStamp.theErrCount - before.theErrCount, c.errCount);
        EXPECT_EQ(phase.theRecs[lgcCltSide].theErrors.count() - errorsBefore, c.printed ? 1 : 0);
        // Any error makes the connection bad, a retriable one included.
        EXPECT_EQ(conn.bad(), static_cast<bool>(c.error));
        EXPECT_EQ(x->state(), Xaction::stDone);
        if (c.printed) {
            // The match stops at the colon, so edits that move lines in that file do not break the
            // test.
            EXPECT_NE(out.find("| src/runtime/Xaction.cc:"), std::string::npos) << out;
            EXPECT_NE(out.find(": error: 1/1 (c13) premature end of msg body\n"), std::string::npos)
                << out;
        } else {
            EXPECT_EQ(out, "");
        }
        agent.done(x);
    }
}

TEST_F(XactionTest, FarmHandsBackResetTransactions) {
    Connection conn;
    conn.useLmt(2);
    FakeXact *const x = agent.launch(conn);
    x->replied(100, 200);
    // Copied now, because the reset clears part of the identifier.
    const UniqId id = x->id();
    x->finish();
    agent.done(x);

    FakeXact *const again = agent.theXacts.get();
    EXPECT_EQ(again, x) << "the farm recycles";
    EXPECT_EQ(again->conn(), nullptr);
    EXPECT_EQ(again->state(), Xaction::stNone);
    // An unknown size or status is -1, not 0; the 100 and 200 set above would show here if the
    // reset missed them.
    EXPECT_EQ(again->repSize(), -1);
    EXPECT_EQ(again->httpStatus(), -1);
    EXPECT_FALSE(again->startTime().known());
    EXPECT_EQ(again->id(), UniqId(id.secs(), id.mix(), 0)) << "only the counter is cleared";
    agent.done(again);
}

TEST_F(XactionTest, StartTimeIsTheConnectionsUseStart) {
    Connection conn;
    conn.useLmt(3);
    conn.startUse(); // the first use starts at the open time
    // Moves the clock on after the first use, so a start time taken from the open time could be
    // told from one taken from this second use.
    Clock::Update(false);
    FakeXact *const x = agent.launch(conn);
    EXPECT_EQ(x->startTime(), conn.useStart());
    EXPECT_EQ(x->startTime(), TheClock.time());
    x->finish();
    agent.done(x);
}

TEST_F(XactionTest, SuccessesAreSampledWhileTheBudgetLasts) {
    // With a budget of 3, the first three of five successes are logged. With 0 none is, and the
    // budget stays at 0 instead of going negative.
    for (const int32_t budget : {0, 3}) {
        SCOPED_TRACE(budget);
        // samples() reads the log from its beginning, so records from the previous round must be
        // subtracted.
        const size_t before = samples().size();
        TheSampleLeft = budget;
        for (int i = 0; i < 5; ++i) {
            Connection conn;
            FakeXact *const x = agent.launch(conn);
            x->finish();
            agent.done(x);
        }
        Connection conn;
        // This failure comes after the budget is spent; it must add no record and leave the budget
        // at 0.
        FakeXact *const failed = agent.launch(conn);
        failed->finish(errOther);
        agent.done(failed);
        EXPECT_EQ(samples().size() - before, static_cast<size_t>(budget));
        EXPECT_EQ(TheSampleLeft, 0);
    }
}

TEST_F(XactionTest, SampleRecordLayout) {
    Connection conn;
    FakeXact *const x = agent.launch(conn);
    // Starting 1.5 s before the current time gives the record's 1500, the lifetime in
    // milliseconds.
    x->startedAt(TheClock.time() - Time(1, 500000));
    x->replied(1234, 304);
    // Identifier and start time are read before done(), after which the transaction belongs to the
    // farm.
    const UniqId id = x->id();
    const Time start = x->startTime();
    TheSampleLeft = 1;
    x->finish();
    agent.done(x);

    const std::vector<std::string> found = samples();
    ASSERT_EQ(found.size(), 1u);
    const std::string &rec = found[0];
    // Identifier 3 words, connection 1, start time 2, the two millisecond values 2, object 8, size
    // and status 2: 18 in all.
    ASSERT_EQ(rec.size(), 18u * 4);
    // The object was never named, so its world is all zeros and its unset numbers are -1.
    const std::string oid = be(0) + be(0) + be(0) + be(-1) + be(-1) + be(-1) + be(-1) + be(0);
    EXPECT_EQ(rec, be(id.secs()) + be(id.mix()) + be(id.counter()) + be(conn.seqId()) +
                       be(start.tv_sec) + be(start.tv_usec) + be(-1000) + be(1500) + oid +
                       be(1234) + be(304));
}

TEST_F(XactionTest, DumpShowsTheLeadingPrintableRunCutToTheDumpSize) {
    Connection conn;
    FakeXact *const x = agent.launch(conn);
    const std::string heading = std::string(" xact: ") + x->id().str().cstr() + "\n";
    struct Case {
        const char *name;
        std::string bytes;
        std::string dumped;
    };
    // Carriage returns and line feeds count as printable, and a line end is added after the run.
    // The third case stops at the escape byte although "[2J" after it is printable, which keeps
    // terminal control sequences out of the output. A run of length zero prints nothing, not even
    // the added line end.
    const Case cases[] = {
        {"no bytes", "", "[no data to dump]\n"},
        {"text with line ends", "HTTP/1.0 200 OK\r\nA: b\r\n", "HTTP/1.0 200 OK\r\nA: b\r\n\n"},
        {"up to the first binary byte", std::string("GET /\x1b[2J\xff", 9), "GET /\n"},
        {"binary at once", "\x01text", ""},
        {"cut to 1024 bytes", std::string(2000, 'a'), std::string(1024, 'a') + "\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        x->dumpBytes(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        const std::string out = testing::internal::GetCapturedStdout();
        // What stands before the mark is not compared.
        const size_t mark = out.find('#');
        ASSERT_NE(mark, std::string::npos);
        EXPECT_EQ(out.substr(mark + 1), heading + c.dumped);
    }
    x->finish();
    agent.done(x);
}

TEST_F(XactionTest, DumpOfANamedObjectShowsItsUrlAndFlags) {
    Connection conn;
    FakeXact *const x = agent.launch(conn);
    ObjId oid;
    oid.world(UniqId(0x0c2f1a90, 0x5e3a0b71, 2));
    oid.type(3);
    // Names are printed in hexadecimal with eight digits: 300 is 0x12c, shown as _0000012c. The
    // type takes two digits, t03.
    oid.name(300);
    oid.rpt(true);
    x->named(oid);
    testing::internal::CaptureStdout();
    // The length is zero, yet the object and transaction lines still appear.
    x->dumpBytes("", 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("# obj: http://-1/w0c2f1a90.5e3a0b71:00000002/t03/_0000012c flags: rpt,"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(std::string(" xact: ") + x->id().str().cstr() + "\n"), std::string::npos)
        << out;
    x->finish();
    agent.done(x);
}

TEST_F(XactionTest, DumpOfAnEmptyBuffer) {
    Connection conn;
    FakeXact *const x = agent.launch(conn);
    testing::internal::CaptureStdout();
    x->dumpBuf(conn.rdBuf());
    const std::string out = testing::internal::GetCapturedStdout();
    // The leading line end makes sure the notice stands on a line of its own after the heading.
    EXPECT_NE(out.find("\n[no data to dump]\n"), std::string::npos) << out;
    x->finish();
    agent.done(x);
}

TEST_F(XactionTest, ProcessCountersStopAtTheInt32End) {
    const OLogTimeStamp saved = TheOLogTimeStamp;
    TheOLogTimeStamp.theXactCount = INT32_MAX;
    TheOLogTimeStamp.theErrCount = INT32_MAX;
    // One success and one failure, so each counter is asked to go one past its limit. Without the
    // stop, the signed addition would overflow, which is undefined behaviour.
    for (const Error &err : {Error(), errOther}) {
        Connection conn;
        FakeXact *const x = agent.launch(conn);
        x->finish(err);
        agent.done(x);
    }
    EXPECT_EQ(TheOLogTimeStamp.theXactCount, INT32_MAX);
    EXPECT_EQ(TheOLogTimeStamp.theErrCount, INT32_MAX);
    // Left at the limit, the counters could no longer grow, and tests that check their increase
    // would fail.
    TheOLogTimeStamp = saved;
}

// last: the dump option stays set for the rest of the process
TEST_F(XactionTest, PrintedErrorsDumpTheReadBufferWhenAskedTo) {
    ASSERT_TRUE(TheOpts->dump.parse("dump", "err"));
    std::vector<std::string> outs;
    for (int i = 0; i < 3; ++i) {
        Connection conn;
        conn.rdBuf().append("HTTP/1.0 999 ?\r\n", 16);
        FakeXact *const x = agent.launch(conn);
        testing::internal::CaptureStdout();
        x->finish(errBadStatusCode);
        outs.push_back(testing::internal::GetCapturedStdout());
        agent.done(x);
    }
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(outs[i].find("\nHTTP/1.0 999 ?\r\n\n"), std::string::npos) << outs[i];
    EXPECT_EQ(outs[2], "") << "the third error is not printed, so not dumped";
}

TEST(XactionDeathTest, FinishWithoutAConnection) {
    FakeXact x;
    // This object does not come from the farm, so it has to be reset by hand before use; that
    // leaves it without a connection.
    x.reset();
    EXPECT_DEATH(x.finish(), "assertion failed: 'theConn'");
    // The previous check ran finish() in a child process, so x is still freshly reset here.
    EXPECT_DEATH(x.start(nullptr), "assertion failed: 'aConn'");
}
