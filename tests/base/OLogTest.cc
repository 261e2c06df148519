/*
 * Pins the byte format of OLog and the rules for when buffered bytes may leave it. Items go into a
 * buffer, begEntry() and endEntry() frame them with a size and a tag word, and flush() passes
 * finished bytes to the stream. close() then adds two zero words and a directory with one slot per
 * tag word, holding the end offset of that word's first entry. Expected bytes are built by hand
 * with be(), which gives a big-endian 32-bit word, and compared with what the sink received.
 */
#include "base/OLog.h"

#include "support/base/LogTestUtil.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <streambuf>
#include <string>
#include <vector>

namespace {

std::string zeros(const int words) {
    return std::string(4 * static_cast<size_t>(words), '\0');
}

// the directory slot of a tag word, read from the base trailer that ends at trailerEnd
int32_t slotAt(const std::string &bytes, const size_t trailerEnd, const int32_t word) {
    // Reads one big-endian word. The cast to uint8_t keeps a char above 0x7F from being
    // sign-extended over the higher bytes, and at() throws if the position lies outside the log.
    const auto wordAt = [&bytes](const size_t pos) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = v << 8 | static_cast<uint8_t>(bytes.at(pos + i));
        return static_cast<int32_t>(v);
    };
    // The last word of the trailer gives the size of the directory before it, so the directory is
    // found from its end. For 276 slots that size is 4 + 4 * 276 = 1108, with the slot count as
    // the first word.
    const int32_t dirSize = wordAt(trailerEnd - 4);
    const size_t countPos = trailerEnd - 4 - static_cast<size_t>(dirSize);
    EXPECT_EQ(wordAt(countPos), (dirSize - 4) / 4);
    return wordAt(countPos + 4 + 4 * static_cast<size_t>(word));
}

// A base log opens with these 12 bytes, so its first entry starts at offset 12; in a program log
// it starts at 24.
const std::string BaseHeader = be(6) + be(6) + be(0);
const std::string ProgClosing = be(0) + "Log." + "Tyxa";

} // namespace

TEST(OLogTest, ProgramLogClosedRightAfterOpeningIs1156Bytes) {
    // The sink is declared before the log here and in the later cases, so it is still there when
    // the log's destructor closes the log.
    LogSink sink;
    TestProgLog log;
    log.stream("p.log", sink.stream());
    log.close();
    const std::string expected =
        progHeader() + be(0) + be(0) + be(276) + zeros(276) + be(1108) + ProgClosing;
    // 24 header bytes, 12 for the two zero words and the slot count, 1104 for 276 empty slots, 4
    // for the directory size and 12 for the closing.
    EXPECT_EQ(expected.size(), 1156u);
    EXPECT_EQ(sink.bytes(), expected);
    EXPECT_FALSE(log.opened());
}

TEST(OLogTest, BaseLogWritesItsHeaderWordsAndAnEmptyDirectory) {
    LogSink sink;
    OLog log;
    log.stream("b.log", sink.stream());
    EXPECT_EQ(log.offset(), 12);
    log.close();
    // A base log has no preset slots: the count is 0, and the directory size of 4 covers just the
    // count word.
    EXPECT_EQ(sink.bytes(), BaseHeader + be(0) + be(0) + be(0) + be(4));
}

TEST(OLogTest, SmallLogMatchesItsLayoutByteForByte) {
    LogSink sink;
    TestProgLog log;
    log.stream("g.log", sink.stream());
    log.entry(2, [](OLog &l) { l.puts(String("ab")); });
    log.entry(3, [](OLog &l) {
        l.putInt(7);
        l.putInt(-2);
    });
    log.entry(3, [](OLog &l) { l.putInt(1); });
    EXPECT_EQ(log.offset(), 67);
    log.close();

    // entries end at 39, 55 and 67; tag word 3 was written twice
    std::string slots = zeros(2) + be(39) + be(-55) + zeros(272);
    const std::string expected = progHeader() +                         //
                                 be(15) + be(2) + be(3) + "ab" + '\0' + //
                                 be(16) + be(3) + be(7) + be(-2) +      //
                                 be(12) + be(3) + be(1) +               //
                                 be(0) + be(0) + be(276) + slots + be(1108) + ProgClosing;
    EXPECT_EQ(expected.size(), 1199u);
    EXPECT_EQ(sink.bytes(), expected);
}

// String lengths include the closing NUL, so "ab" has length 3. That also tells an empty string,
// length 1, from an unset one, length 0 with no bytes after it.
TEST(OLogTest, EncodesEachItemAsTheFormatSays) {
    const int32_t ints[] = {1, -2};
    const struct {
        const char *what;
        std::function<void(OLog &)> put;
        std::string bytes;
    } cases[] = {
        {"negative int", [](OLog &l) { l.putInt(-2); }, "\xFF\xFF\xFF\xFE"},
        {"int", [](OLog &l) { l.putInt(0x01020304); }, "\x01\x02\x03\x04"},
        {"flag on", [](OLog &l) { l.putFlag(true); }, "\x01"},
        {"flag off", [](OLog &l) { l.putFlag(false); }, std::string(1, '\0')},
        {"unset string", [](OLog &l) { l.puts(String()); }, be(0)},
        {"empty string", [](OLog &l) { l.puts(String("")); }, be(1) + '\0'},
        {"two characters", [](OLog &l) { l.puts(String("ab")); }, be(3) + "ab" + '\0'},
        {"text and length", [](OLog &l) { l.puts("xyz", 4); }, be(4) + "xyz" + '\0'},
        {"zero length", [](OLog &l) { l.puts("xyz", 0); }, be(0)},
        {"ints", [&ints](OLog &l) { l.putInts(ints, 2); }, be(2) + be(1) + be(-2)},
        {"no ints", [](OLog &l) { l.putInts(nullptr, 0); }, be(0)},
        {"time", [](OLog &l) { l.putTime(Time(5, 7)); }, be(5) + be(7)},
        {"double", [](OLog &l) { l.putDouble(1.0); }, be(1073741823) + be(1)},
        {"zero double", [](OLog &l) { l.putDouble(0.0); }, be(0) + be(0)},
    };
    for (const auto &c : cases) {
        LogSink sink;
        OLog log;
        log.stream("e.log", sink.stream());
        c.put(log);
        // The items stand outside any entry, so nothing holds them back and the whole buffer is
        // written.
        log.flush(log.size());
        EXPECT_EQ(sink.bytes(), BaseHeader + c.bytes) << c.what;
    }
}

TEST(OLogTest, DirectorySlotTellsHowOftenATagWordWasWritten) {
    // a tag-6 entry comes first, so tag word 5's first entry ends at 36
    const struct {
        int entries;
        int32_t slot;
    } cases[] = {{0, 0}, {1, 36}, {2, -36}, {3, -36}};
    for (const auto &c : cases) {
        LogSink sink;
        OLog log;
        log.stream("d.log", sink.stream());
        log.begEntry(6);
        log.putInt(0);
        log.endEntry();
        for (int i = 0; i < c.entries; ++i) {
            log.begEntry(5);
            log.putInt(i);
            log.endEntry();
        }
        log.close();
        const std::string bytes = sink.bytes();
        EXPECT_EQ(slotAt(bytes, bytes.size(), 5), c.slot) << c.entries << " entries";
        EXPECT_EQ(slotAt(bytes, bytes.size(), 6), 24) << c.entries << " entries";
    }
}

TEST(OLogTest, DirectoryCoversTheLargestTagWordBeyondThePreset) {
    LogSink sink;
    TestProgLog log;
    log.stream("s.log", sink.stream());
    // The directory needs the largest tag word plus one slots, far beyond the preset 276. The
    // entry has 12 bytes and follows the 24-byte header, hence the slot value of 36.
    log.entry(0x2010C, [](OLog &l) { l.putInt(1); });
    log.close();
    const std::string bytes = sink.bytes();
    const size_t slots = 0x2010D;
    EXPECT_EQ(bytes.size(), 24 + 12 + 8 + 4 + 4 * slots + 4 + 12);
    // The 12 closing bytes of a program log come after the base trailer and are left out for
    // slotAt().
    const size_t trailerEnd = bytes.size() - 12;
    EXPECT_EQ(bytes.substr(trailerEnd - 4, 4), be(static_cast<int32_t>(4 + 4 * slots)));
    EXPECT_EQ(slotAt(bytes, trailerEnd, 0x2010C), 36);
    EXPECT_EQ(slotAt(bytes, trailerEnd, 0x2010B), 0);
}

TEST(OLogTest, EntryLargerThanTheBufferGrowsItAndWaitsForItsEnd) {
    LogSink sink;
    OLog log;
    log.stream("l.log", sink.stream());
    EXPECT_EQ(log.capacity(), 65536);
    // 71680 bytes exceed the initial capacity of 65536. The pattern runs through all 256 byte
    // values, since 7 is odd, so lost or shifted bytes would normally change the result.
    std::string payload(70 * 1024, '\0');
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(i * 7);

    log.begEntry(2);
    log.put(payload.data(), static_cast<int32_t>(payload.size()));
    EXPECT_EQ(log.capacity(), 131072);
    // The size word at the front of an entry is known only at endEntry(), so the entry must stay
    // in the buffer until then, however large it gets.
    EXPECT_EQ(sink.bytes(), BaseHeader) << "an open entry must not be written out";
    log.endEntry();
    log.flush(log.size());
    EXPECT_EQ(sink.bytes(), BaseHeader + be(8 + 71680) + be(2) + payload);
}

TEST(OLogTest, EntryWrittenInManyPiecesStaysWhole) {
    LogSink sink;
    OLog log;
    log.stream("m.log", sink.stream());
    std::string payload;
    log.begEntry(4);
    for (int i = 0; i < 50000; ++i) {
        log.putInt(i);
        payload += be(i);
    }
    log.endEntry();
    // Header, entry frame and 50000 words make 12 + 8 + 200000 = 200020 bytes, too many for
    // 131072, so the capacity doubles twice.
    EXPECT_EQ(log.capacity(), 262144);
    log.flush(log.size());
    EXPECT_EQ(sink.bytes(), BaseHeader + be(8 + 200000) + be(4) + payload);
}

TEST(OLogTest, FlushWritesNothingOfAnOpenEntry) {
    LogSink sink;
    OLog log;
    log.stream("f.log", sink.stream());
    log.begEntry(2);
    log.putInt(1);
    log.endEntry();
    log.begEntry(3);
    log.putInt(9);
    log.flush(5);
    EXPECT_EQ(sink.bytes(), BaseHeader.substr(0, 5)) << "flush(n) writes at most n bytes";
    // The limit is far above what is buffered, yet writing stops at the end of the finished entry.
    // The 12 bytes left are the open entry: size, tag and one integer.
    log.flush(100000);
    EXPECT_EQ(sink.bytes(), BaseHeader + be(12) + be(2) + be(1));
    EXPECT_EQ(log.size(), 12);
    log.endEntry();
    log.flush(log.size());
    EXPECT_EQ(sink.bytes(), BaseHeader + be(12) + be(2) + be(1) + be(12) + be(3) + be(9));
}

TEST(OLogTest, WithoutAStreamNothingIsKept) {
    OLog log;
    log.begEntry(5);
    log.putInt(1);
    log.puts(String("ab"));
    log.endEntry();
    log.flush(100);
    log.close();
    // Neither the offset nor the buffer may move without a stream, or a stream attached later
    // would start with stale bytes and wrong offsets.
    EXPECT_EQ(log.offset(), 0);
    EXPECT_EQ(log.size(), 0);

    LogSink sink;
    log.stream("n.log", sink.stream());
    log.close();
    EXPECT_EQ(sink.bytes(), BaseHeader + be(0) + be(0) + be(0) + be(4))
        << "the entry made without a stream must not reach the directory";
}

TEST(OLogTest, CloseDropsAnOpenEntryAndKeepsTheOthers) {
    LogSink sink;
    TestProgLog log;
    log.stream("c.log", sink.stream());
    log.entry(2, [](OLog &l) { l.putInt(1); });
    log.begEntry(3);
    log.putInt(2);
    log.close();
    // Slot 3 stays 0, because the dropped entry never reached its endEntry(). The two zero words
    // follow directly at offset 36, where the finished entry ends.
    const std::string slots = zeros(2) + be(36) + zeros(273);
    EXPECT_EQ(sink.bytes(), progHeader() + be(12) + be(2) + be(1) + be(0) + be(0) + be(276) +
                                slots + be(1108) + ProgClosing);
    EXPECT_EQ(log.offset(), 36 + 8 + 4 + 1104 + 4 + 12);
}

TEST(OLogTest, DestructorClosesTheLog) {
    LogSink sink;
    {
        OLog log;
        log.stream("x.log", sink.stream());
        log.begEntry(2);
        log.putInt(1);
        log.endEntry();
    }
    EXPECT_EQ(sink.bytes(), BaseHeader + be(12) + be(2) + be(1) + be(0) + be(0) + be(3) + zeros(2) +
                                be(24) + be(16));
}

namespace {
// accepts nothing
class FailingBuf : public std::streambuf {
protected:
    // An end-of-file result here and a count of 0 from xsputn() make the ostream set its bad state
    // on the first write.
    int overflow(int) override { return traits_type::eof(); }
    std::streamsize xsputn(const char *, std::streamsize) override { return 0; }
};
} // namespace

// The first failure is reported and kept, so that the program can say its log is
// incomplete; the later bytes are dropped without another report.
TEST(OLogTest, WriteFailureIsReportedOnceAndKept) {
    // An ostream does not own the buffer it is given, so the buffer must outlive the log, which
    // still writes when it closes.
    FailingBuf buf;
    OLog log;
    log.stream("w.log", std::make_unique<std::ostream>(&buf));
    log.begEntry(2);
    log.putInt(1);
    log.endEntry();
    // The entry is only buffered so far; a failure can show no earlier than the first flush.
    EXPECT_FALSE(log.writeError());
    testing::internal::CaptureStderr();
    log.flush(log.size());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("src/base/OLog.cc:"), std::string::npos) << err;
    EXPECT_TRUE(log.writeError());
    EXPECT_EQ(log.size(), 0) << "bytes handed to the stream count as written";
    log.begEntry(2);
    log.putInt(2);
    log.endEntry();
    EXPECT_EQ(log.size(), 12);
    testing::internal::CaptureStderr();
    // close() has both the new entry and the trailer to write. Neither may bring a second report,
    // and the kept error must survive the close.
    log.close();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(log.writeError());
}

TEST(OLogDeathTest, MisuseFailsItsAssertions) {
    const struct {
        const char *text;
        std::function<void(OLog &)> misuse;
    } cases[] = {
        {"tag > 0", [](OLog &l) { l.begEntry(0); }},
        {"!theEntry",
         [](OLog &l) {
             l.begEntry(2);
             l.begEntry(3);
         }},
        {"theEntry", [](OLog &l) { l.endEntry(); }},
        {"aCap >= theCapacity", [](OLog &l) { l.capacity(1024); }},
        {"!theStream && aStream",
         [](OLog &l) {
             LogSink sink;
             l.stream("a.log", sink.stream());
             l.stream("b.log", sink.stream());
         }},
        {"!theStream && aStream", [](OLog &l) { l.stream("a.log", nullptr); }},
    };
    for (const auto &c : cases) {
        // The quotes belong to the pattern: they keep 'theEntry' from matching the message for
        // '!theEntry'.
        const std::string pattern = std::string("assertion failed: '") + c.text + "'";
        // The statement runs in a child process, so each case gets a fresh log and the abort does
        // not end the test run.
        EXPECT_DEATH(
            {
                OLog log;
                c.misuse(log);
            },
            pattern)
            << c.text;
    }
}
