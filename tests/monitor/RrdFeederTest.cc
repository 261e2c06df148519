// The feeder's histories, expiry and commands, on a clock the tests move.
#include "monitor/RrdFeeder.h"

#include "monitor/RrdTicker.h"
#include "runtime/StatusRelayRec.h"
#include "xstd/AlarmClock.h"
#include "xstd/Clock.h"
#include "xstd/NetAddr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// HostA and HostB share their first octet, HostC does not.
const int32_t HostA = NetAddr("10.0.0.1", 0).addrN();
const int32_t HostB = NetAddr("10.0.0.2", 0).addrN();
const int32_t HostC = NetAddr("192.0.2.7", 0).addrN();

// What one status message reports. A logCat of 1 is the client side, which the database values are
// made from, and 2 the server side. The hit ratio is a fraction, so 0.5 is written as 50 percent.
struct Sample {
    int logCat;
    int32_t xacts;
    int32_t errs;
    int32_t socks;
    int replyMs;
    double hitRatio;
};

// a record of the sender received now
StatusRelayRec makeRecord(const int32_t addrN, const int32_t port, const Sample &s) {
    StatusRelayRec rec;
    rec.theSenderAddr = addrN;
    rec.theSenderPort = port;
    // The receive time is read from the same clock that advance() moves, so a record's age is
    // exactly the sum of the advances made since.
    rec.theRcvSec = TheClock.time().tv_sec;
    rec.theRcvUsec = TheClock.time().tv_usec;
    rec.theMsg.theLogCat = s.logCat;
    rec.theMsg.theXactCount = s.xacts;
    rec.theMsg.theErrCount = s.errs;
    rec.theMsg.theSockCount = s.socks;
    rec.theMsg.theRespTime = Time::Msec(s.replyMs);
    rec.theMsg.theHitRatio = MantExp(s.hitRatio);
    return rec;
}

// moves the one clock of the feeder and rings what is due by then
void advance(const Time &delta) {
    // The general clock moves before the alarm clock, so that an alarm rung by the second update
    // already sees the new time when the ages of records are judged.
    const Time t = TheClock.time() + delta;
    TheClock.update(t);
    TheAlarmClock.update(t);
}

class RrdFeederTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::Update(false); }

    RrdFeeder makeFeeder(const char *database = "tyxar.rrd", int result = 0) {
        // The runner only notes the command and returns the chosen result in place of a real exit
        // status, so no test needs the database tool. It holds the fixture's address, so the
        // feeder must not outlive the test.
        return RrdFeeder(database, [this, result](const std::string &command) {
            theCommands.push_back(command);
            return result;
        });
    }

    std::vector<std::string> theCommands;
};

// The values that follow keep the template's order: transactions, errors, mean reply time in
// milliseconds, sockets and mean hit percentage. The N lets the tool stamp them with the current
// time.
const std::string UpdatePrefix = "rrdtool update 'tyxar.rrd' --template xact:err:rt:sock:dhr N:";

TEST_F(RrdFeederTest, UpdateCommand) {
    RrdFeeder feeder = makeFeeder();
    feeder.noteRecord(makeRecord(HostA, 1000, {1, 90, 1, 4, 500, 0.9}));
    advance(Time(70, 0));
    feeder.noteRecord(makeRecord(HostA, 1000, {1, 100, 2, 5, 100, 0.5}));
    feeder.noteRecord(makeRecord(HostA, 1001, {1, 50, 1, 3, 301, 0.25}));
    feeder.noteRecord(makeRecord(HostB, 1000, {2, 7000, 70, 9, 1, 1}));

    // Two ports of HostA and one of HostB make three histories; the server-side sender has one
    // too, although it adds nothing to the totals.
    EXPECT_EQ(feeder.historyCount(), 3);
    ASSERT_TRUE(feeder.history(HostA, 1000));
    EXPECT_EQ(feeder.history(HostA, 1000)->count(), 2);
    EXPECT_EQ(feeder.history(HostA, 1000)->newest().theMsg.theXactCount, 100);

    // the 70-second-old record is in no mean, and a server-side sender in no total
    feeder.rrdUpdate();
    ASSERT_EQ(theCommands.size(), 1u);
    // Totals take the newest record of each client-side sender: 100 + 50 transactions, 2 + 1
    // errors and 5 + 3 sockets. The means are (100 + 301) / 2 = 200.50 ms and (50 + 25) / 2 =
    // 37.50 percent.
    EXPECT_EQ(theCommands[0], UpdatePrefix + "150:3:200.50:8:37.50");
}

TEST_F(RrdFeederTest, NoClientSideNoCommand) {
    RrdFeeder feeder = makeFeeder();
    feeder.rrdUpdate();
    // The first update had no sender at all; this one has a sender, but on the server side, which
    // must not produce a row of zeros.
    feeder.noteRecord(makeRecord(HostA, 1000, {2, 10, 0, 1, 5, 0.5}));
    feeder.rrdUpdate();
    EXPECT_TRUE(theCommands.empty());
    EXPECT_EQ(feeder.updateCommand(), "");
}

TEST_F(RrdFeederTest, OnlyOldRecordsGiveUnknownMeans) {
    RrdFeeder feeder = makeFeeder();
    feeder.noteRecord(makeRecord(HostA, 1000, {1, 12, 3, 4, 5, 0.5}));
    // One microsecond past the minute leaves the means without a record, while the totals still
    // use the newest one. The -1.00 lies below the minimum of 0 that the created database sets, so
    // the tool stores it as unknown.
    advance(Time(60, 1));
    EXPECT_EQ(feeder.updateCommand(), UpdatePrefix + "12:3:-1.00:4:-1.00");
}

TEST_F(RrdFeederTest, ReplyTimesAndHitPercents) {
    struct Case {
        int replyMs;
        double ratio;
        const char *values;
    };
    // A reply time of -1 passes through unchanged. The largest one, 2147483 ms, is 2147483000
    // microseconds, the last whole millisecond that fits a signed 32-bit count of them. A ratio of
    // -1 comes out as -99.00.
    const Case cases[] = {
        {0, -1, "0.00:1:-99.00"},
        {1500, 0, "1500.00:1:0.00"},
        {-1, 0.5, "-1.00:1:50.00"},
        {2147483, 1, "2147483.00:1:100.00"},
    };
    for (const Case &c : cases) {
        // A new feeder for each row keeps the previous row's record, which has the same sender,
        // out of the means.
        RrdFeeder feeder = makeFeeder();
        feeder.noteRecord(makeRecord(HostA, 1000, {1, 0, 0, 1, c.replyMs, c.ratio}));
        EXPECT_EQ(feeder.updateCommand(), UpdatePrefix + "0:0:" + c.values) << c.ratio;
    }
}

TEST_F(RrdFeederTest, ExpiryAtNinetySeconds) {
    struct Case {
        Time silence;
        bool alive;
    };
    // The limit itself counts as expired: a sender silent for 89.999999 s stays, one silent for
    // exactly 90 s goes.
    const Case cases[] = {
        {Time(89, 999999), true},
        {Time(90, 0), false},
        {Time(91, 0), false},
    };
    for (const Case &c : cases) {
        RrdFeeder feeder = makeFeeder();
        feeder.noteRecord(makeRecord(HostA, 1000, {1, 1, 0, 1, 5, 0.5}));
        advance(c.silence);
        feeder.expireAgents();
        EXPECT_EQ(feeder.historyCount(), c.alive ? 1 : 0) << c.silence;
        EXPECT_EQ(feeder.history(HostA, 1000) != nullptr, c.alive) << c.silence;
    }
}

TEST_F(RrdFeederTest, SendersOfOneNetworkExpireApart) {
    RrdFeeder feeder = makeFeeder();
    const int32_t hostA2 = NetAddr("10.9.9.9", 0).addrN(); // the first octet of HostA
    feeder.noteRecord(makeRecord(HostA, 1, {1, 1, 0, 1, 5, 0.5}));
    feeder.noteRecord(makeRecord(hostA2, 1, {1, 2, 0, 1, 5, 0.5}));
    feeder.noteRecord(makeRecord(HostC, 1, {1, 4, 0, 1, 5, 0.5}));
    advance(Time(50, 0));
    feeder.noteRecord(makeRecord(hostA2, 1, {1, 3, 0, 1, 5, 0.5}));
    // HostA and HostC have now been silent for 100 s, but hostA2 for only 50 s.
    advance(Time(50, 0));
    // HostA and HostC are forgotten
    feeder.expireAgents();
    EXPECT_EQ(feeder.historyCount(), 1);
    ASSERT_TRUE(feeder.history(hostA2, 1));
    // Expiry goes by a sender's last record: the first one of hostA2 is 100 s old as well, yet it
    // stays in the history.
    EXPECT_EQ(feeder.history(hostA2, 1)->count(), 2);
    EXPECT_FALSE(feeder.history(HostA, 1));

    // a sender that comes back starts a new history in a free slot
    feeder.noteRecord(makeRecord(HostA, 1, {1, 8, 0, 1, 5, 0.5}));
    ASSERT_TRUE(feeder.history(HostA, 1));
    // A count of 1 shows that nothing of the forgotten history came back, and the neighbour's
    // count that the new one did not disturb it.
    EXPECT_EQ(feeder.history(HostA, 1)->count(), 1);
    EXPECT_EQ(feeder.history(hostA2, 1)->count(), 2);
}

// no two senders share a history, whatever their address and port
TEST_F(RrdFeederTest, SendersAreAddressAndPort) {
    RrdFeeder feeder = makeFeeder();
    // These pairs would collide under a careless key. A sum merges {1, 0} with {0, 1}, and a
    // sign-extended port ORed into a 64-bit key merges {0, -1} with {-1, -1}.
    const struct {
        int32_t addrN;
        int32_t port;
    } senders[] = {{-1, 0}, {0, -1}, {0, 0}, {-1, -1}, {1, 0}, {0, 1}};
    for (const auto &sender : senders)
        feeder.noteRecord(makeRecord(sender.addrN, sender.port, {1, 1, 0, 1, 5, 0.5}));
    EXPECT_EQ(feeder.historyCount(), 6);
    for (const auto &sender : senders) {
        const AgentHistory *const h = feeder.history(sender.addrN, sender.port);
        ASSERT_TRUE(h) << sender.addrN << ':' << sender.port;
        EXPECT_EQ(h->count(), 1) << sender.addrN << ':' << sender.port;
    }
}

// senders beyond the cap are dropped, with one warning, until old ones expire
TEST_F(RrdFeederTest, SenderCap) {
    RrdFeeder feeder = makeFeeder();
    const Sample sample = {1, 1, 0, 1, 5, 0.5};
    testing::internal::CaptureStderr();
    for (int port = 1; port <= RrdFeeder::TheSenderCap; ++port)
        feeder.noteRecord(makeRecord(HostA, port, sample));
    // Filling the table exactly to the cap is still silent; only a sender beyond it brings the
    // warning.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(feeder.historyCount(), RrdFeeder::TheSenderCap);

    advance(Time(50, 0));
    testing::internal::CaptureStderr();
    feeder.noteRecord(makeRecord(HostA, 1, sample));
    // Three records from two unknown senders follow, and the text below holds a single warning for
    // them all.
    feeder.noteRecord(makeRecord(HostB, 1, sample));
    feeder.noteRecord(makeRecord(HostC, 1, sample));
    feeder.noteRecord(makeRecord(HostB, 1, sample));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warning: more than 4096 senders report status; ignoring new ones until old ones "
              "expire\n");
    EXPECT_EQ(feeder.historyCount(), RrdFeeder::TheSenderCap);
    ASSERT_TRUE(feeder.history(HostA, 1));
    EXPECT_EQ(feeder.history(HostA, 1)->count(), 2) << "known senders go on";
    EXPECT_FALSE(feeder.history(HostB, 1));
    EXPECT_FALSE(feeder.history(HostC, 1));

    // all but the sender that spoke at 50 s expire, and new senders find room
    advance(Time(40, 0));
    feeder.expireAgents();
    EXPECT_EQ(feeder.historyCount(), 1);
    testing::internal::CaptureStderr();
    feeder.noteRecord(makeRecord(HostB, 1, sample));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(feeder.history(HostB, 1));
    EXPECT_EQ(feeder.history(HostB, 1)->count(), 1);
}

TEST_F(RrdFeederTest, HistoryKeepsTheLastSixty) {
    RrdFeeder feeder = makeFeeder();
    for (int i = 1; i <= 61; ++i)
        feeder.noteRecord(makeRecord(HostA, 1, {1, i, 0, 1, 5, 0.5}));
    const AgentHistory *h = feeder.history(HostA, 1);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->count(), 60);
    EXPECT_EQ(h->newest().theMsg.theXactCount, 61);
    // Records are indexed back from the newest, so index 59 is the oldest kept: 61 - 59 = 2. The
    // record numbered 1 has been pushed out.
    EXPECT_EQ(h->record(59).theMsg.theXactCount, 2);
}

TEST_F(RrdFeederTest, TickerEveryMinute) {
    RrdFeeder feeder = makeFeeder();
    // Declared after the feeder it drives, the ticker is destroyed before it.
    RrdTicker ticker(feeder);
    feeder.noteRecord(makeRecord(HostA, 1000, {1, 5, 1, 2, 40, 0.5}));

    advance(Time(59, 999999));
    EXPECT_TRUE(theCommands.empty());
    // This completes 60 s since the ticker was made. The record is exactly 60 s old and still
    // enters the means, unlike the one a microsecond older in OnlyOldRecordsGiveUnknownMeans.
    advance(Time(0, 1));
    ASSERT_EQ(theCommands.size(), 1u);
    EXPECT_EQ(theCommands[0], UpdatePrefix + "5:1:40.00:2:50.00");

    // 120 seconds of silence by the next tick: the sender is forgotten first
    advance(Time(60, 0));
    EXPECT_EQ(theCommands.size(), 1u);
    EXPECT_EQ(feeder.historyCount(), 0);
    // The ticker has set its next alarm although this tick had no command to run.
    EXPECT_EQ(ticker.pendAlarmCount(), 1);
}

TEST_F(RrdFeederTest, CreateCommand) {
    RrdFeeder feeder = makeFeeder("it's.rrd");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(feeder.createDatabase());
    const std::string log = testing::internal::GetCapturedStderr();
    // The test in front leaves an existing file alone. The step of 60 s matches the ticker, and a
    // source turns unknown after 90 s without an update. The archives hold 1440 one-minute rows
    // for a day, 864 five-minute rows for three days and 168 hourly rows for a week.
    const std::string command =
        "test -f 'it'\\''s.rrd' || rrdtool create 'it'\\''s.rrd' --step 60 "
        "DS:xact:DERIVE:90:0:U DS:err:DERIVE:90:0:U DS:rt:GAUGE:90:0:10000 "
        "DS:sock:GAUGE:90:0:U DS:dhr:GAUGE:90:0:100 RRA:AVERAGE:0.50:1:1440 "
        "RRA:AVERAGE:0.50:5:864 RRA:AVERAGE:0.50:60:168";
    ASSERT_EQ(theCommands.size(), 1u);
    EXPECT_EQ(theCommands[0], command);
    EXPECT_EQ(log, "executing: " + command + "\n");
}

TEST_F(RrdFeederTest, FailedCommands) {
    // 256 is the wait status of a command that exited with code 1; the feeder has to take it as a
    // failure.
    RrdFeeder feeder = makeFeeder("tyxar.rrd", 256);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(feeder.createDatabase());
    testing::internal::GetCapturedStderr();

    feeder.noteRecord(makeRecord(HostA, 1000, {1, 5, 1, 2, 40, 0.5}));
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    feeder.rrdUpdate();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // The command that failed goes to the standard output, apart from the error line, so its
    // values are not lost.
    EXPECT_EQ(out, UpdatePrefix + "5:1:40.00:2:50.00\n");
    EXPECT_NE(err.find("src/monitor/RrdFeeder.cc:"), std::string::npos) << err;
    EXPECT_NE(err.find("database command failed"), std::string::npos) << err;
}

// what the shell makes of the word
std::string shellEcho(const std::string &word) {
    // The word is pasted in without further quoting, so the shell parses it as it would in a real
    // command. printf repeats its format for each argument: if 'a b' fell apart, the result would
    // be "ab".
    FILE *pipe = ::popen(("printf %s " + word).c_str(), "r");
    if (!pipe)
        return "<popen failed>";
    std::string out;
    char buf[256];
    while (const size_t size = std::fread(buf, 1, sizeof(buf), pipe))
        out.append(buf, size);
    ::pclose(pipe);
    return out;
}

TEST(RrdFeederQuotingTest, DatabaseNameIsOneShellWord) {
    struct Case {
        const char *name;
        const char *word;
        const char *seen; // by the tool
    };
    // A quote inside the name closes the word, adds an escaped quote and opens the word again. The
    // ./ in front of a leading dash keeps the tool from reading the name as an option. The empty
    // name needs '' or the argument would vanish.
    const Case cases[] = {
        {"tyxar.rrd", "'tyxar.rrd'", "tyxar.rrd"},
        {"a b.rrd", "'a b.rrd'", "a b.rrd"},
        {"it's.rrd", "'it'\\''s.rrd'", "it's.rrd"},
        {"-x.rrd", "'./-x.rrd'", "./-x.rrd"},
        {"$(id);`id`|&>*\"\\", "'$(id);`id`|&>*\"\\'", "$(id);`id`|&>*\"\\"},
        {"", "''", ""},
    };
    for (const Case &c : cases) {
        const std::string word = RrdFeeder::ShellWord(c.name);
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(shellEcho(word), c.seen) << c.name;
    }
}

} // namespace
