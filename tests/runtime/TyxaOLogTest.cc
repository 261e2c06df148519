// The program log: magic words, the tag directory, time stamps and the periodic flush.
#include "runtime/TyxaOLog.h"

#include "base/OLogTimeStamp.h"
#include "support/base/LogTestUtil.h"
#include "xstd/AlarmClock.h"
#include "xstd/Clock.h"
#include "xstd/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The length is in 4-byte words, the unit of the log's integers.
std::string zeros(const int words) {
    return std::string(4 * static_cast<size_t>(words), '\0');
}

// Reads a big-endian word. The bytes gather in an unsigned value because shifting into the sign
// bit of a signed one is not portable, and at() throws past the end, so a log cut short fails the
// test.
int32_t wordAt(const std::string &bytes, const size_t pos) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = v << 8 | static_cast<uint8_t>(bytes.at(pos + i));
    return static_cast<int32_t>(v);
}

// The size counts the 8-byte head too, so a payload has size - 8 bytes.
struct Entry {
    int32_t size;
    int32_t tag;
    std::string payload;
};

// the entries between the 24-byte header and the zero head
std::vector<Entry> entriesOf(const std::string &bytes) {
    std::vector<Entry> entries;
    size_t pos = 24;
    // Two things end the walk: the zero head of a closed log, or the end of the bytes when the log
    // was only flushed and has no trailer yet.
    while (pos + 8 <= bytes.size()) {
        const int32_t size = wordAt(bytes, pos);
        if (size == 0)
            break;
        entries.push_back({size, wordAt(bytes, pos + 4), bytes.substr(pos + 8, size - 8)});
        pos += static_cast<size_t>(size);
    }
    return entries;
}

// Four words, 16 bytes, which make a 24-byte entry with the head.
std::string stampPayload(const Time &t, const int32_t ended, const int32_t failed) {
    return be(t.tv_sec) + be(t.tv_usec) + be(ended) + be(failed);
}

// Time moves only when a test moves it: TheClock is pushed forward, then the
// clocks are rung as the event loop does after a wait.
class TyxaOLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is set before the body runs, so logs in these tests never see an unset time.
        Clock::Update(true);
        ASSERT_FALSE(TheAlarmClock.hasAlarms()) << "a previous test left alarms queued";
        savedStamp = TheOLogTimeStamp;
    }

    void TearDown() override {
        // Logs local to the test body are gone by now, so an alarm still queued would point to a
        // destroyed log.
        EXPECT_FALSE(TheAlarmClock.hasAlarms());
        // The stamp is shared by the whole process, and the tests overwrite its counts.
        TheOLogTimeStamp = savedStamp;
    }

    static void advance(const Time &by) {
        TheClock.update(TheClock.time() + by);
        Clock::Update(true);
    }

    // one entry of tag 2 holding n filler bytes
    static void fill(TyxaOLog &log, const int32_t n) {
        // Takes n + 8 bytes of log, and 24 more when the entry is the first of its clock tick and
        // brings a stamp.
        const std::string filler(static_cast<size_t>(n), 'f');
        log.begEntry(lgComment);
        log.put(filler.data(), n);
        log.endEntry();
    }

    OLogTimeStamp savedStamp;
    // A member, so it outlives the logs in test bodies, which still write their trailer when
    // destroyed.
    LogSink sink;
};

} // namespace

// The clock never goes back, so only a process that has not updated it yet
// can show a log written before the first update.
TEST(TyxaOLogUnsetClockTest, EntriesBeforeTheClockIsSetShareOneStamp) {
    // This is a plain TEST because the fixture's SetUp would set the clock.
    if (TheClock.time().known())
        GTEST_SKIP() << "the clock was updated earlier in this process";
    LogSink sink;
    {
        TyxaOLog log;
        log.stream("u.log", sink.stream());
        for (int i = 0; i < 2; ++i) {
            log.begEntry(lgComment);
            log.put("f", 1);
            log.endEntry();
        }
        log.flush(log.size());
    }
    const std::vector<Entry> entries = entriesOf(sink.bytes());
    // An unset time must still count as a new tick for the first entry. A bare comparison with an
    // unset last time would find no change and leave the stamp out.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].tag, 1);
    EXPECT_EQ(entries[0].payload, stampPayload(Time(), 0, 0));
    EXPECT_EQ(entries[1].tag, 2);
    EXPECT_EQ(entries[2].tag, 2);
}

TEST(LogEntryTagTest, TagsAreTheWordsReadersLookFor) {
    // the word a writer puts: the log category above bit 16, the tag below
    struct Case {
        const char *name;
        int32_t tag;
        int32_t kind;
        int32_t word;
    };
    const Case cases[] = {
        {"lgTimeStamp", lgTimeStamp, 0, 0x1},
        {"lgComment", lgComment, 0, 0x2},
        {"lgGroupId", lgGroupId, 0, 0x3},
        {"lgStatIntvlRec", lgStatIntvlRec, 2, 0x20100},
        {"lgStatPhaseBeg", lgStatPhaseBeg, 0, 0x101},
        {"lgStatPhaseEnd", lgStatPhaseEnd, 0, 0x102},
        {"lgStatPhaseRec", lgStatPhaseRec, 1, 0x10103},
        {"lgCltCfg", lgCltCfg, 1, 0x10107},
        {"lgSrvCfg", lgSrvCfg, 2, 0x20108},
        {"lgAppState", lgAppState, 0, 0x10a},
        {"lgCltState", lgCltState, 1, 0x1010b},
        {"lgSrvState", lgSrvState, 2, 0x2010c},
        {"lgPubWorlds", lgPubWorlds, 1, 0x1010d},
        {"lgStatsSample", lgStatsSample, 0, 0x10e},
        {"lgContTypeKinds", lgContTypeKinds, 0, 0x110},
        {"lgXactSample", lgXactSample, 1, 0x10111},
        {"lgCfgText", lgCfgText, 0, 0x112},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // For lgStatIntvlRec, 2 << 16 is 0x20000, and adding tag 0x100 gives 0x20100.
        EXPECT_EQ(c.kind << 16 | c.tag, c.word);
        EXPECT_LT(c.tag, lgEntryTagEnd) << "within the preset directory";
    }
    // The directory has one slot per tag below this value, so changing it changes the size of
    // every log's trailer and the byte counts expected below.
    EXPECT_EQ(lgEntryTagEnd, 276);
}

TEST_F(TyxaOLogTest, SmallLogMatchesItsLayoutByteForByte) {
    // The two counts differ, so a stamp that swapped them would not match.
    TheOLogTimeStamp.theXactCount = 5;
    TheOLogTimeStamp.theErrCount = 2;
    const Time now = TheClock.time();
    {
        TyxaOLog log;
        log.stream("g.log", sink.stream());
        log.begEntry(lgComment);
        // The length 3 takes in the terminating zero. The entry is 8 bytes of head, a length word
        // and 3 bytes, 15 in all.
        log.puts("ab", 3);
        log.endEntry();
        log.begEntry(lgGroupId);
        log.putInt(7);
        log.endEntry();
        // Header 24, stamp 24, comment 15 and group entry 12 make 75.
        EXPECT_EQ(log.offset(), 75);
        log.close();
    }

    // the stamp ends at 48, the comment at 63, the group entry at 75
    const std::string slots = zeros(1) + be(48) + be(63) + be(75) + zeros(272);
    // After the zero head come the slot count and the slots, 4 + 4 * 276 = 1108 bytes, and that
    // length follows them, so a reader starting at the end can step back to the directory. The
    // closing magic words stand in reverse order.
    const std::string expected = std::string("Tyxa") + "Log." + be(0) + be(6) + be(6) + be(0) +
                                 be(24) + be(1) + stampPayload(now, 5, 2) +   //
                                 be(15) + be(2) + be(3) + "ab" + '\0' +       //
                                 be(12) + be(3) + be(7) +                     //
                                 be(0) + be(0) + be(276) + slots + be(1108) + //
                                 be(0) + "Log." + "Tyxa";
    EXPECT_EQ(sink.bytes(), expected);
}

TEST_F(TyxaOLogTest, DestroyingAnOpenLogWritesTheTrailerAndDropsTheFlushAlarm) {
    {
        TyxaOLog log;
        log.stream("d.log", sink.stream());
        log.period(Time(5, 0));
        EXPECT_EQ(log.pendAlarmCount(), 1);
    }
    // The dropped alarm is checked by TearDown, which expects none queued.
    const std::string bytes = sink.bytes();
    // No entry means no stamp: 24 + 8 + 1108 + 4 + 4 + 8 = 1156.
    ASSERT_EQ(bytes.size(), 1156u) << "header, zero head, 276 empty slots, magic words";
    EXPECT_EQ(bytes.substr(0, 8), "TyxaLog.");
    EXPECT_EQ(bytes.substr(bytes.size() - 12), be(0) + "Log." + "Tyxa");
}

TEST_F(TyxaOLogTest, EntriesWithinOneClockTickShareOneStamp) {
    TyxaOLog log;
    log.stream("t.log", sink.stream());
    const Time first = TheClock.time();
    fill(log, 1);
    fill(log, 2);

    advance(Time(1, 0));
    const Time second = TheClock.time();
    // Set before the tick's first entry, because the stamp takes the counts as they are when it is
    // written.
    TheOLogTimeStamp.theXactCount = 9;
    fill(log, 3);

    advance(Time(0, 1)); // a microsecond is a new tick
    const Time third = TheClock.time();
    TheOLogTimeStamp.theErrCount = 4;
    fill(log, 4);
    fill(log, 5);
    log.flush(log.size());

    const std::vector<Entry> entries = entriesOf(sink.bytes());
    std::vector<int32_t> tags;
    for (const Entry &e : entries)
        tags.push_back(e.tag);
    // Stamps stand at 0, 3 and 5, before the first filler of each tick. The second and fifth
    // fillers add none.
    ASSERT_EQ(tags, (std::vector<int32_t>{1, 2, 2, 1, 2, 1, 2, 2}));
    // Earlier tests may have left counts in the shared stamp, so the first expected values are
    // read rather than assumed to be 0.
    const int32_t ended0 = savedStamp.theXactCount;
    const int32_t failed0 = savedStamp.theErrCount;
    EXPECT_EQ(entries[0].payload, stampPayload(first, ended0, failed0));
    EXPECT_EQ(entries[3].payload, stampPayload(second, 9, failed0));
    EXPECT_EQ(entries[5].payload, stampPayload(third, 9, 4));
    EXPECT_EQ(entries[0].size, 24);
}

TEST_F(TyxaOLogTest, LogReopenedWithinTheSameTickStartsWithAStamp) {
    LogSink again; // outlives the log, which writes its trailer when destroyed
    TyxaOLog log;
    // This discarded entry must not mark the tick as stamped, or r1.log would start without a
    // stamp.
    fill(log, 1); // composed while closed: discarded
    log.stream("r1.log", sink.stream());
    fill(log, 2);
    log.close();

    // The clock has not moved since r1.log was stamped, so opening has to forget the last stamped
    // time.
    log.stream("r2.log", again.stream());
    fill(log, 3);
    log.flush(log.size());

    for (const std::string &bytes : {sink.bytes(), again.bytes()}) {
        const std::vector<Entry> entries = entriesOf(bytes);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].tag, 1);
        EXPECT_EQ(entries[1].tag, 2);
    }
}

TEST_F(TyxaOLogTest, EachFlushAlarmWritesAtMostTwoUnitsOfWaitingBytes) {
    struct Case {
        int32_t waiting;
        size_t written;
    };
    // A unit is 4096 bytes, and only whole units are written: 5000 holds one, so 904 bytes stay.
    // 60000 holds 14, but one alarm stops at two, 8192.
    const Case cases[] = {{4095, 0},    {4096, 4096}, {5000, 4096}, {8191, 4096},
                          {8192, 8192}, {9000, 8192}, {60000, 8192}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.waiting);
        // A fresh sink and log for each case; the log's destructor drops its alarm, so the next
        // case starts with none queued.
        LogSink s;
        TyxaOLog log;
        log.stream("f.log", s.stream());
        // header 24, stamp 24, entry head 8
        fill(log, c.waiting - 56);
        ASSERT_EQ(log.size(), c.waiting);
        log.period(Time(5, 0));

        // One microsecond short of the period, to pin the exact moment of the flush.
        advance(Time(4, 999999));
        EXPECT_EQ(s.bytes().size(), 0u) << "flushed before the period";
        advance(Time(0, 1));
        EXPECT_EQ(s.bytes().size(), c.written);
        EXPECT_EQ(log.size(), c.waiting - static_cast<int32_t>(c.written));
        EXPECT_EQ(log.pendAlarmCount(), 1) << "armed again";
    }
}

TEST_F(TyxaOLogTest, FlushRepeatsEveryPeriodUntilTheLogCloses) {
    TyxaOLog log;
    log.stream("p.log", sink.stream());
    fill(log, 20000 - 56);
    log.period(Time(2, 0));
    EXPECT_EQ(log.period(), Time(2, 0));

    // the last 3616 bytes are less than a unit and wait for the close
    const size_t expected[] = {8192, 16384, 16384};
    for (const size_t total : expected) {
        advance(Time(2, 0));
        EXPECT_EQ(sink.bytes().size(), total);
    }
    EXPECT_EQ(log.size(), 3616);

    log.close();
    const size_t closed = sink.bytes().size();
    // Unlike the destructor, close leaves the queued alarm in place. It rings once more, finds the
    // log closed, writes nothing and is not renewed.
    EXPECT_EQ(log.pendAlarmCount(), 1);
    advance(Time(2, 0));
    EXPECT_EQ(log.pendAlarmCount(), 0) << "a closed log is not armed again";
    EXPECT_EQ(sink.bytes().size(), closed);
}

TEST_F(TyxaOLogTest, PeriodNeedsAPositiveTimeAndAnOpenLog) {
    // The statement runs in a child process, so the log and alarms of this process stay untouched.
    EXPECT_DEATH(
        {
            TyxaOLog log;
            log.period(Time(5, 0));
        },
        "assertion failed: 'opened\\(\\)'");
    EXPECT_DEATH(
        {
            LogSink s;
            TyxaOLog log;
            log.stream("z.log", s.stream());
            log.period(Time(0, 0));
        },
        "assertion failed");
}

TEST_F(TyxaOLogTest, SamplesGoToTheProgramLogUntilTheApplicationChooses) {
    // Compares addresses: samples share the program log itself, not a second log with the same
    // settings.
    EXPECT_EQ(TheSmplOLog, &TheOLog);
    EXPECT_FALSE(TheOLog.opened());
}
