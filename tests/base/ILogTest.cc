/*
 * Checks that ILog reads back binary logs and copes with damaged ones. A log is a 24-byte header,
 * entries that each start with an 8-byte head (size, then category and tag in one word), and a
 * trailer that begins with a zero head. The reader is attached with stream() or open(), then
 * begEntry(), the typed getters and endEntry() are called in turn until a tag of zero or less
 * comes back. Time stamp entries are not handed to the caller: begEntry() keeps the latest in
 * timeStamp() and returns the entry after it. Some tests use bytes from the real writer, others
 * build them by hand with be() and progHeader() so that a single field can be wrong.
 */
#include "base/ILog.h"

#include "base/LogEntryHdr.h"
#include "support/base/LogTestUtil.h"
#include "xstd/Array.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// records the pauses instead of sleeping
class TestILog : public ILog {
public:
    std::vector<int32_t> pauses;

protected:
    void pause(const int32_t msec) override { pauses.push_back(msec); }
};

// Writes the same layout that stampEntry() spells out by hand: time, transaction count, error
// count.
void putStamp(OLog &log, const Time &t, const int32_t xacts, const int32_t errs) {
    log.begEntry(LogEntryHdr::TheTimeStampTag);
    log.putTime(t);
    log.putInt(xacts);
    log.putInt(errs);
    log.endEntry();
}

// The size counts the head too: 8 bytes of head plus four 4-byte words (seconds, microseconds, 3
// transactions, 1 error) make 24. The tag is 1.
std::string stampEntry(const int32_t sec) {
    return be(24) + be(1) + be(sec) + be(0) + be(3) + be(1);
}

// a tag-3 entry holding 42: what every damaged log below ends with
const std::string Sentinel = be(12) + be(3) + be(42);
// Size 0 and tag 0 end a walk quietly. Size 0 with a positive tag is treated as corruption
// instead.
const std::string ZeroHead = be(0) + be(0);

void expectHdr(const LogEntryHdr &hdr, const int32_t size, const int32_t cat, const int32_t tag) {
    EXPECT_EQ(hdr.theSize, size);
    EXPECT_EQ(hdr.theCat, cat);
    EXPECT_EQ(hdr.theTag, tag);
}

// reads the sentinel entry next and then the trailer's zero head
void expectSentinelNext(ILog &log) {
    const LogEntryHdr hdr = log.begEntry();
    expectHdr(hdr, 12, 0, 3);
    EXPECT_EQ(log.getInt(), 42);
    EXPECT_TRUE(log.good());
    log.endEntry();
    expectHdr(log.begEntry(), 0, 0, 0);
}

// A minimal record for getArray(). The -1 marks an item that was never loaded, since the payloads
// here hold positive numbers.
struct Rec {
    int32_t v = -1;
    void load(ILog &log) { v = log.getInt(); }
};

} // namespace

TEST(ILogTest, ReadsBackWhatTheWriterWrote) {
    LogSink sink;
    {
        // The writer lives in its own block so that it is destroyed before its bytes are taken.
        // Nothing calls close() here, yet the reader finds the trailer's zero head at the end.
        TestProgLog out;
        out.stream("r.log", sink.stream());
        putStamp(out, Time(100, 5), 3, 1);
        out.entry(2, [](OLog &l) {
            // An unset string and an empty one are written side by side because the reader must
            // keep them apart.
            l.puts(String("ab"));
            l.puts(String());
            l.puts(String(""));
        });
        out.entry(0x10100, [](OLog &l) {
            const int32_t ints[] = {4, 5, 6};
            l.putInt(-7);
            l.putFlag(true);
            l.putTime(Time(9, 999999));
            l.putDouble(17.0);
            l.putInts(ints, 3);
        });
        putStamp(out, Time(200, 0), 8, 2);
        out.entry(0x20103, [](OLog &l) { l.putInt(42); });
    }

    std::istringstream in(sink.bytes());
    TestILog log;
    log.stream("r.log", &in);
    EXPECT_TRUE(log.pauses.empty());

    // The time stamp was written first, but the head returned is that of the entry with tag 2.
    // begEntry() has already loaded the stamp by then.
    expectHdr(log.begEntry(), 24, 0, 2);
    EXPECT_EQ(log.timeStamp().theTime, Time(100, 5));
    EXPECT_EQ(log.timeStamp().theXactCount, 3);
    EXPECT_EQ(log.timeStamp().theErrCount, 1);
    const String ab = log.gets();
    EXPECT_EQ(ab, "ab");
    EXPECT_EQ(ab.len(), 2);
    EXPECT_FALSE(log.gets()) << "an unset text comes back unset";
    const String empty = log.gets();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty.len(), 0);
    EXPECT_TRUE(log.good());
    log.endEntry();

    // The word 0x10100 splits into category 1 (high half) and tag 256 (low half). Of the 45 bytes,
    // 8 are the head, 4 the int, 8 the time and 16 the counted ints, which leaves 9 for the flag
    // and the double.
    expectHdr(log.begEntry(), 45, 1, 256);
    EXPECT_EQ(log.getInt(), -7);
    EXPECT_TRUE(log.getFlag());
    EXPECT_EQ(log.getTime(), Time(9, 999999));
    // The double is compared with a tolerance, so the test does not ask for an exact round trip.
    EXPECT_NEAR(log.getDouble(), 17.0, 1e-6);
    Array<int32_t> ints;
    log.getInts(ints);
    ASSERT_EQ(ints.count(), 3);
    EXPECT_EQ(ints[0], 4);
    EXPECT_EQ(ints[2], 6);
    EXPECT_TRUE(log.good());
    log.endEntry();

    // Getting here passed over the second time stamp, which replaced the first one in timeStamp().
    expectHdr(log.begEntry(), 12, 2, 259);
    EXPECT_EQ(log.timeStamp().theTime, Time(200, 0)) << "the last time stamp read is kept";
    EXPECT_EQ(log.timeStamp().theXactCount, 8);
    EXPECT_EQ(log.getInt(), 42);
    log.endEntry();

    expectHdr(log.begEntry(), 0, 0, 0);
    log.endEntry();
    // Past the trailer there is nothing to read, and begEntry() reports that with -1 in each
    // field, unlike the zeros of the trailer itself.
    expectHdr(log.begEntry(), -1, -1, -1);
}

TEST(ILogTest, EndEntryMovesPastWhatTheCallerDidNotRead) {
    // The entry holds three ints, 8 + 3 * 4 = 20 bytes. One is read, so endEntry() has 8 bytes
    // left to skip before the sentinel.
    const std::string bytes =
        progHeader() + be(20) + be(2) + be(1) + be(2) + be(3) + Sentinel + ZeroHead;
    std::istringstream in(bytes);
    ILog log;
    log.stream("e.log", &in);
    expectHdr(log.begEntry(), 20, 0, 2);
    EXPECT_EQ(log.getInt(), 1);
    log.endEntry();
    expectSentinelNext(log);
}

TEST(ILogTest, ReadsAFileAndStopsAtItsTruncatedEnd) {
    const std::string path = testing::TempDir() + "ilog_file_test.log";
    {
        // The block closes the file, and so flushes it, before it is opened for reading. The last
        // entry claims 20 bytes, but the file ends after 12 of them.
        std::ofstream out(path, std::ios::binary);
        out << progHeader() << Sentinel << be(20) << be(2) << be(1);
    }
    std::ifstream in(path, std::ios::binary);
    ILog log;
    log.stream(path.c_str(), &in);
    expectHdr(log.begEntry(), 12, 0, 3);
    EXPECT_EQ(log.getInt(), 42);
    log.endEntry();
    expectHdr(log.begEntry(), 20, 0, 2);
    EXPECT_EQ(log.getInt(), 1);
    // This int lies inside the claimed size but past the end of the file, so the read fails and
    // good() turns false. The next begEntry() then reports the end.
    log.getInt();
    EXPECT_FALSE(log.good());
    log.endEntry();
    expectHdr(log.begEntry(), -1, -1, -1);
    std::remove(path.c_str());
}

TEST(ILogTest, HeaderVersionsThatCanBeRead) {
    // The arguments of progHeader() are the log's version, the lowest version a reader must
    // support, and the number of extra header bytes. Any version other than 6 that can still be
    // read gives a warning and one pause of 3000 ms. Extra bytes are skipped silently: the five
    // here must be gone before the sentinel is read.
    const struct {
        const char *what;
        std::string header;
        std::string err;
        std::vector<int32_t> pauses;
    } cases[] = {
        {"this version", progHeader(), "", {}},
        {"newer version readable by this one",
         progHeader(7, 6),
         "v.log: log version 7\n"
         "v.log: this program supports version 6\n"
         "v.log: continuing at your own risk...\n",
         {3000}},
        {"older version",
         progHeader(5, 5),
         "v.log: log version 5\n"
         "v.log: this program supports version 6\n"
         "v.log: continuing at your own risk...\n",
         {3000}},
        {"extra header bytes", progHeader(6, 6, 5) + "12345", "", {}},
    };
    for (const auto &c : cases) {
        std::istringstream in(c.header + Sentinel + ZeroHead);
        TestILog log;
        testing::internal::CaptureStderr();
        log.stream("v.log", &in);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err) << c.what;
        EXPECT_EQ(log.pauses, c.pauses) << c.what;
        expectSentinelNext(log);
    }
}

// stream() ends the program with -2; open() prints the same and fails
TEST(ILogDeathTest, HeaderErrorsEndTheStreamOrFailTheOpen) {
    const struct {
        const char *what;
        std::string bytes;
        std::string err;
    } cases[] = {
        {"too new", progHeader(7, 7) + Sentinel,
         "v.log: log version 7\n"
         "v.log: requires support for log version 7 or higher\n"
         "v.log: this program supports version 6\n"},
        {"other bytes", "GIF89a" + std::string(30, 'x'), "v.log: unknown log file format\n"},
        {"second magic word", std::string("TyxaLog!") + be(0) + be(6) + be(6) + be(0),
         "v.log: unknown log file format\n"},
        {"third word", std::string("TyxaLog.") + be(1) + be(6) + be(6) + be(0),
         "v.log: unknown log file format\n"},
        {"truncated", progHeader().substr(0, 18), "v.log: unknown log file format\n"},
        {"empty", "", "v.log: unknown log file format\n"},
        {"negative extra count", progHeader(6, 6, -8) + Sentinel,
         "v.log: unknown log file format\n"},
    };
    for (const auto &c : cases) {
        // The exit happens in a child process, so the test program survives it. A parent sees just
        // the low 8 bits of an exit status, which turns -2 into 254.
        EXPECT_EXIT(
            {
                std::istringstream in(c.bytes);
                TestILog log;
                log.stream("v.log", &in);
            },
            testing::ExitedWithCode(254), "^" + c.err + "$")
            << c.what;

        // The same bytes go through open(), this time in the test process itself. It must return
        // false, because an exit here would end the whole test run.
        std::istringstream in(c.bytes);
        TestILog log;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(log.open("v.log", &in)) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err) << c.what;
    }
}

namespace {
// fails hard on the first read, as a broken device would
class BrokenBuf : public std::streambuf {
protected:
    int_type underflow() override {
        errno = EIO;
        throw std::runtime_error("device gone");
    }
};
} // namespace

TEST(ILogDeathTest, HardReadFailureIsAReadError) {
    // EIO is 5 on Linux, hence s5. The system's text for the error is matched loosely because it
    // varies between platforms.
    EXPECT_EXIT(
        {
            BrokenBuf buf;
            std::istream in(&buf);
            ILog log;
            log.stream("v.log", &in);
        },
        testing::ExitedWithCode(254), "^v.log: read error; \\(s5\\) [^\n]+\n$");
}

TEST(ILogDeathTest, AttachingNoStreamFailsItsAssertion) {
    EXPECT_DEATH(
        {
            ILog log;
            log.stream("v.log", nullptr);
        },
        "assertion failed: 'theStream'");
}

TEST(ILogTest, TimeStampAfterAGapOfGarbageRecoversTheLog) {
    // A size of 5 is smaller than the 8-byte head, so the entry at offset 24 is corrupted. The bad
    // head and 92 zero bytes make 100 bytes to skip, which puts the time stamp at offset 124.
    const std::string bytes = progHeader() + be(5) + be(2) + std::string(92, '\0') +
                              stampEntry(100) + Sentinel + ZeroHead;
    std::istringstream in(bytes);
    ILog log;
    log.stream("c.log", &in);
    testing::internal::CaptureStderr();
    const LogEntryHdr hdr = log.begEntry();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "c.log:24: warning: corrupted log entry: tag: 0/2 size: 5\n"
              "c.log:124: maybe recovered after skipping 100 bytes: tag: 0/1 size: 24\n");
    // The stamp that ended the search is absorbed like any other, so the caller gets the sentinel
    // and sees the recovery just through the warning and timeStamp().
    expectHdr(hdr, 12, 0, 3);
    EXPECT_EQ(log.timeStamp().theTime, Time(100, 0));
    EXPECT_EQ(log.getInt(), 42);
    log.endEntry();
    expectHdr(log.begEntry(), 0, 0, 0);
}

TEST(ILogTest, ImplausibleHeadsAreCorruptedEntries) {
    // Sizes 1 to 7 cannot hold a head, zero and negative sizes are refused when the tag is
    // positive, and 10485761 is one byte more than 10 MiB. The words 0x30002 (category 3), 275 and
    // 0x7FFF have a sound size but a category or tag that is refused. INT32_MIN and INT32_MAX try
    // the ends of the size range.
    const struct {
        int32_t size;
        int32_t word;
    } heads[] = {
        {1, 2},        {2, 2},    {3, 2},       {4, 2},         {5, 2},
        {6, 2},        {7, 2},    {0, 2},       {-4, 2},        {10485761, 2},
        {12, 0x30002}, {12, 275}, {12, 0x7FFF}, {INT32_MIN, 2}, {INT32_MAX, 0x10103},
    };
    for (const auto &h : heads) {
        // Printing the bad head with its own operator gives the text expected in the warning, so
        // it need not be spelled out for each case.
        const LogEntryHdr bad(h.size, h.word);
        std::ostringstream head;
        head << bad;
        // The stamp follows the bad head directly: 24 + 8 puts it at offset 32, with 8 bytes
        // skipped.
        std::istringstream in(progHeader() + be(h.size) + be(h.word) + stampEntry(7) + Sentinel +
                              ZeroHead);
        ILog log;
        log.stream("c.log", &in);
        testing::internal::CaptureStderr();
        const LogEntryHdr hdr = log.begEntry();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err,
                  "c.log:24: warning: corrupted log entry: " + head.str() +
                      "\nc.log:32: maybe recovered after skipping 8 bytes: tag: 0/1 size: 24\n")
            << head.str();
        expectHdr(hdr, 12, 0, 3);
        EXPECT_EQ(log.getInt(), 42);
        log.endEntry();
        expectHdr(log.begEntry(), 0, 0, 0);
    }
}

TEST(ILogTest, CorruptionWithoutALaterTimeStampEndsTheLog) {
    // The sentinel is a sound entry, but recovery looks for a time stamp and does not stop at it.
    // With none left, the rest of the log is given up.
    std::istringstream in(progHeader() + be(3) + be(2) + Sentinel + ZeroHead +
                          std::string(40, 'z'));
    ILog log;
    log.stream("c.log", &in);
    testing::internal::CaptureStderr();
    expectHdr(log.begEntry(), -1, -1, -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("warning: corrupted log entry"),
              std::string::npos);
}

TEST(ILogTest, TaglessHeadsEndTheWalk) {
    // A tag of zero or less is returned as read and without a warning, even with a negative size.
    // The low half of the word is signed, so 0xFFFF becomes tag -1 with category 0.
    const struct {
        const char *what;
        std::string head;
        int32_t size;
        int32_t cat;
        int32_t tag;
    } cases[] = {
        {"the trailer", ZeroHead, 0, 0, 0},
        {"a negative tag", be(12) + be(0xFFFF), 12, 0, -1},
        {"a negative size", be(-12) + be(0), -12, 0, 0},
    };
    for (const auto &c : cases) {
        // Another sentinel follows the head on purpose: a reader that went on would return it
        // instead of -1.
        std::istringstream in(progHeader() + Sentinel + c.head + Sentinel + ZeroHead);
        ILog log;
        log.stream("z.log", &in);
        expectHdr(log.begEntry(), 12, 0, 3);
        log.endEntry();
        testing::internal::CaptureStderr();
        expectHdr(log.begEntry(), c.size, c.cat, c.tag);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
        // a caller that does not stop still gets nothing more
        for (int i = 0; i < 3; ++i) {
            log.endEntry();
            expectHdr(log.begEntry(), -1, -1, -1);
        }
    }
}

TEST(ILogTest, HostilePayloadsBreakOnlyTheirEntry) {
    // Each payload claims more than its entry holds, or more than the target can take. Counts must
    // be checked before they are multiplied: 0x40000000 items of 4 bytes are 2^32 bytes, which
    // wraps to 0 in 32 bits and would look like a fit.
    const struct {
        const char *what;
        std::string payload;
        std::function<void(ILog &)> read;
    } cases[] = {
        {"huge string length", be(INT32_MAX) + "abc", [](ILog &l) { EXPECT_FALSE(l.gets()); }},
        {"negative string length", be(-1) + "abc", [](ILog &l) { EXPECT_FALSE(l.gets()); }},
        {"negative int count", be(-1) + be(1),
         [](ILog &l) {
             Array<int32_t> ints;
             l.getInts(ints);
             EXPECT_EQ(ints.count(), 0);
         }},
        {"negative count", be(-1), [](ILog &l) { EXPECT_EQ(l.getCount(4), 0); }},
        {"string longer than the entry", be(100) + "abcd", [](ILog &l) { EXPECT_FALSE(l.gets()); }},
        {"huge int count", be(INT32_MAX) + be(1),
         [](ILog &l) {
             Array<int32_t> ints;
             l.getInts(ints);
             EXPECT_EQ(ints.count(), 0);
         }},
        {"int count above the entry", be(3) + be(1) + be(2),
         [](ILog &l) {
             // The count says 3, but two ints follow in the entry. Nothing is loaded, not even the
             // two that exist.
             Array<int32_t> ints;
             l.getInts(ints);
             EXPECT_EQ(ints.count(), 0);
         }},
        {"more ints than the slots", be(5) + be(1) + be(2) + be(3) + be(4) + be(5),
         [](ILog &l) {
             // All five ints are present, but the array already has 3 slots. The load is refused
             // as a whole, so slot 0 keeps its 0 and does not become 1.
             Array<int32_t> ints;
             ints.stretch(3);
             l.getInts(ints);
             EXPECT_EQ(ints[0], 0) << "nothing is loaded in place";
         }},
        {"huge count", be(0x40000000), [](ILog &l) { EXPECT_EQ(l.getCount(4), 0); }},
        {"huge record count", be(INT32_MAX) + be(1),
         [](ILog &l) {
             Array<Rec> recs;
             l.getArray(recs);
             EXPECT_EQ(recs.count(), 0);
         }},
        {"more records than exist", be(2) + be(1) + be(2),
         [](ILog &l) {
             // The array holds one record and the entry brings two, so the record must keep its
             // -1.
             Array<Rec> recs;
             recs.append(Rec());
             l.getArray(recs);
             EXPECT_EQ(recs[0].v, -1);
         }},
        {"reading past the entry", be(1),
         [](ILog &l) {
             // The first read is good. The second would take the sentinel's size word, 12, if it
             // were not stopped at the end of the entry, and it gives 0 instead.
             EXPECT_EQ(l.getInt(), 1);
             EXPECT_EQ(l.getInt(), 0);
         }},
        {"time past the entry", be(1), [](ILog &l) { l.getTime(); }},
        {"raw bytes past the entry", be(1),
         [](ILog &l) {
             // Five bytes are asked for where the entry has four.
             char buf[5];
             l.get(buf, sizeof(buf));
         }},
    };
    for (const auto &c : cases) {
        // The declared size matches the payload exactly, so the head is sound and begEntry()
        // accepts it. The damage shows up when the payload is read.
        const int32_t size = static_cast<int32_t>(8 + c.payload.size());
        std::istringstream in(progHeader() + be(size) + be(2) + c.payload + Sentinel + ZeroHead);
        ILog log;
        log.stream("h.log", &in);
        expectHdr(log.begEntry(), size, 0, 2);
        testing::internal::CaptureStderr();
        c.read(log);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(log.good()) << c.what;
        // The exact match also proves that the warning is printed once and names the offset of the
        // entry's head, 24, not that of the bad field.
        EXPECT_EQ(err, "h.log:24: warning: corrupted log entry: tag: 0/2 size: " +
                           std::to_string(size) + "\n")
            << c.what;
        // The failure stays with this entry: endEntry() moves on by the declared size, and the
        // sentinel reads normally with good() true again.
        log.endEntry();
        expectSentinelNext(log);
    }
}

TEST(ILogTest, StringsAreForcedToEndInNul) {
    // The stored length of 3 is taken to include the ending NUL. The last byte, 'c', gives way to
    // it, which leaves "ab", and the entry still counts as good.
    std::istringstream in(progHeader() + be(15) + be(2) + be(3) + "abc" + Sentinel + ZeroHead);
    ILog log;
    log.stream("s.log", &in);
    log.begEntry();
    const String text = log.gets();
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(text.len(), 2);
    EXPECT_TRUE(log.good());
    log.endEntry();
    expectSentinelNext(log);
}

TEST(ILogTest, ArraysOfRecordsLoadInPlaceOrAppend) {
    const std::string payload = be(2) + be(11) + be(22);
    const std::string bytes = progHeader() + be(20) + be(2) + payload + ZeroHead;
    {
        std::istringstream in(bytes);
        ILog log;
        log.stream("a.log", &in);
        log.begEntry();
        // An empty array grows by one item for each record in the entry.
        Array<Rec> recs;
        log.getArray(recs);
        ASSERT_EQ(recs.count(), 2);
        EXPECT_EQ(recs[0].v, 11);
        EXPECT_EQ(recs[1].v, 22);
        EXPECT_TRUE(log.good());
    }
    {
        std::istringstream in(bytes);
        ILog log;
        log.stream("a.log", &in);
        log.begEntry();
        Array<Rec> recs;
        // Three items for two records: the first two are loaded in place and the count stays 3.
        for (int i = 0; i < 3; ++i)
            recs.append(Rec());
        log.getArray(recs);
        ASSERT_EQ(recs.count(), 3);
        EXPECT_EQ(recs[0].v, 11);
        EXPECT_EQ(recs[1].v, 22);
        EXPECT_EQ(recs[2].v, -1) << "an item beyond the count is left alone";
    }
    {
        std::istringstream in(bytes);
        ILog log;
        log.stream("a.log", &in);
        log.begEntry();
        Array<int32_t> ints;
        ints.stretch(3);
        ints[2] = 5;
        log.getInts(ints);
        ASSERT_EQ(ints.count(), 3);
        EXPECT_EQ(ints[0], 11);
        EXPECT_EQ(ints[1], 22);
        EXPECT_EQ(ints[2], 5) << "a slot beyond the count is left alone";
    }
}

namespace {

// a log with every kind of payload, written by the real writer; entriesEnd
// tells where its trailer begins
std::string sampleLog(size_t *entriesEnd = nullptr) {
    LogSink sink;
    TestProgLog out;
    out.stream("f.log", sink.stream());
    putStamp(out, Time(10, 0), 1, 0);
    out.entry(2, [](OLog &l) { l.puts(String("hello, log")); });
    out.entry(0x10100, [](OLog &l) {
        const int32_t ints[] = {1, 2, 3, 4};
        l.putInts(ints, 4);
        l.putDouble(0.25);
    });
    putStamp(out, Time(11, 0), 2, 1);
    // A count of 2 and then two ints, which is the layout walk() reads as an array of Rec.
    out.entry(3, [](OLog &l) {
        l.putInt(2);
        l.putInt(5);
        l.putInt(6);
    });
    // The offset must be taken before close(), which adds the trailer.
    if (entriesEnd)
        *entriesEnd = static_cast<size_t>(out.offset());
    out.close();
    return sink.bytes();
}

// walks the whole log as the programs do; false when the walk does not end
bool walk(const std::string &bytes) {
    std::istringstream in(bytes);
    ILog log;
    log.stream("f.log", &in);
    // The sample has three entries besides its time stamps, so the limit is far out of reach for a
    // reader that moves forward. One that stays in place runs into it and gives false.
    for (int steps = 0; steps < 10000; ++steps) {
        const LogEntryHdr hdr = log.begEntry();
        if (hdr.theTag <= 0)
            return true;
        // The getters follow the layouts in sampleLog(). When damage changes a tag, a payload goes
        // to the wrong getters, and the reader has to cope with that as well.
        if (hdr.theTag == 2) {
            log.gets();
        } else if (hdr.theTag == 3) {
            Array<Rec> recs;
            log.getArray(recs);
        } else {
            Array<int32_t> ints;
            log.getInts(ints);
            log.getDouble();
        }
        log.endEntry();
    }
    return false;
}

} // namespace

TEST(ILogTest, EveryTruncationEndsTheWalk) {
    size_t entriesEnd = 0;
    const std::string bytes = sampleLog(&entriesEnd);
    testing::internal::CaptureStderr();
    // Starts at 24 because a shorter header would make stream() end the program. The last length
    // includes the trailer's zero head, so the undamaged walk is covered too.
    for (size_t len = 24; len <= entriesEnd + 8; ++len)
        EXPECT_TRUE(walk(bytes.substr(0, len))) << len << " bytes";
    testing::internal::GetCapturedStderr();
}

// Random byte flips in the entries: the reader may warn, skip or stop, but it
// must not exit, crash, hang or trip a sanitizer. Each case runs in a child so
// that a crash is seen.
TEST(ILogTest, RandomByteFlipsNeverCrashOrHang) {
    size_t entriesEnd = 0;
    const std::string bytes = sampleLog(&entriesEnd);
    // the trailer's zero head is the last thing the walk reads
    const size_t walked = entriesEnd + 8;
    const std::string errPath = testing::TempDir() + "ilog_flips_stderr.txt";
    // The fixed seed repeats the same damage on each run with a given library, so a failing trial
    // number can be looked up again.
    std::mt19937 rng(1141);
    // The header is left intact, since a bad one ends the program by design and would hide what
    // the entries do.
    std::uniform_int_distribution<size_t> pos(24, walked - 1);
    std::uniform_int_distribution<int> flips(1, 4);
    std::uniform_int_distribution<int> value(0, 255);
    static constexpr int Hang = 77;
    for (int trial = 0; trial < 300; ++trial) {
        std::string damaged = bytes;
        for (int i = flips(rng); i > 0; --i)
            damaged[pos(rng)] = static_cast<char>(value(rng));
        // Output still buffered here would be copied into the child and could be printed twice if
        // the reader calls exit() there.
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The file is emptied for each trial. Replacing descriptor 2 itself also catches what
            // a sanitizer writes without going through the C++ streams.
            const int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(errFd, 2);
            // _exit() leaves without running the exit handlers and buffer flushes inherited from
            // the test program.
            _exit(walk(damaged) ? 0 : Hang);
        }
        int status = 0;
        // Waiting first means the child has finished writing before its output is read.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        std::ifstream errFile(errPath);
        const std::string err((std::istreambuf_iterator<char>(errFile)),
                              std::istreambuf_iterator<char>());
        ASSERT_TRUE(WIFEXITED(status)) << "trial " << trial << " died of signal "
                                       << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                       << err;
        // The text is searched as well as the status, because a sanitizer can be set to report an
        // error and let the program go on to exit with 0.
        EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << "trial " << trial << "\n" << err;
        EXPECT_EQ(err.find("runtime error"), std::string::npos) << "trial " << trial << "\n" << err;
        EXPECT_NE(WEXITSTATUS(status), Hang) << "trial " << trial;
        // A nonzero status other than Hang means the reader ended the program by itself, as it
        // does with 254 for a bad header.
        EXPECT_EQ(WEXITSTATUS(status), 0) << "trial " << trial << "\n" << err;
    }
    std::remove(errPath.c_str());
}
