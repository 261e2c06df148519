/*
 * Compares the bytes that UniqId, ObjId and ObjTimes store in a binary log with bytes worked out
 * by hand. Each value becomes the one entry of a log held in memory; storedPayload() closes that
 * log, steps over the header and the entry's head, and hands back what store() wrote. The expected
 * side comes from words(), so a changed field order, width or unset value shows up as a mismatch.
 * For UniqId the whole log is also read back through ILog.
 */
#include "base/ILog.h"
#include "base/OLog.h"
#include "base/ObjId.h"
#include "base/ObjTimes.h"
#include "base/UniqId.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

namespace {

const int32_t TheTag = 5;
// Six words of four bytes: three from MemOLog::putHeader() and three from the base class.
const size_t TheHeaderSize = 24;

// A log in memory with the header words a reader accepts.
class MemOLog : public OLog {
public:
    // The log owns the ostream but not buf, so buf must outlive the log. The header is written
    // while the log is being attached; this constructor body already dispatches to the putHeader()
    // below.
    explicit MemOLog(std::stringbuf &buf) { stream("mem", std::make_unique<std::ostream>(&buf)); }

protected:
    void putHeader() override {
        putInt(TheMagic1);
        putInt(TheMagic2);
        putInt(0);
        OLog::putHeader();
    }
};

// The payload of the one entry that store() wrote, checking the entry's head.
template <class Stored>
std::string storedPayload(const Stored &item, std::string *wholeLog = nullptr) {
    std::stringbuf buf;
    {
        MemOLog log(buf);
        log.begEntry(TheTag);
        item.store(log);
        log.endEntry();
        // The log buffers its output, so buf is complete only after closing.
        log.close();
    }
    const std::string bytes = buf.str();
    if (wholeLog)
        *wholeLog = bytes;
    // An entry starts with a size word and a tag word, eight bytes together.
    const std::string head = bytes.substr(TheHeaderSize, 8);
    // The uint8_t casts stop a byte such as 0xFF from being sign-extended over the higher bytes.
    // The size includes the head: a UniqId entry has size 20, which leaves 12 payload bytes.
    const uint32_t size = (uint32_t(uint8_t(head[0])) << 24) | (uint32_t(uint8_t(head[1])) << 16) |
                          (uint32_t(uint8_t(head[2])) << 8) | uint32_t(uint8_t(head[3]));
    EXPECT_GE(size, 8u);
    return bytes.substr(TheHeaderSize + 8, size - 8);
}

std::string words(std::initializer_list<int32_t> values) {
    std::string s;
    for (const int32_t v : values) {
        // Shifting the unsigned copy gives plain bytes for negative values too: -1 becomes four
        // 0xFF bytes.
        const uint32_t u = static_cast<uint32_t>(v);
        s += static_cast<char>(u >> 24);
        s += static_cast<char>(u >> 16);
        s += static_cast<char>(u >> 8);
        s += static_cast<char>(u);
    }
    return s;
}

TEST(IdStoreTest, UniqIdIsThreeWords) {
    EXPECT_EQ(storedPayload(UniqId(0x0c2f1a90, 0x5e3a0b71, 2)), words({0x0c2f1a90, 0x5e3a0b71, 2}));
    EXPECT_EQ(storedPayload(UniqId()), words({0, 0, 0}));
}

TEST(IdStoreTest, UniqIdRoundTrip) {
    for (const UniqId &stored : {UniqId(0x0c2f1a90, 0x5e3a0b71, 2), UniqId(7, 1, 0x7ffffffe),
                                 UniqId(-1, INT32_MIN, -3), UniqId()}) {
        std::string bytes;
        storedPayload(stored, &bytes);
        std::istringstream in(bytes);
        ILog log;
        log.stream("mem", &in);
        const LogEntryHdr hdr = log.begEntry();
        ASSERT_EQ(hdr.theTag, TheTag);
        EXPECT_EQ(hdr.theSize, 8 + 12);
        // No stored value has a 5 in it, so a word that load() failed to set would be noticed.
        UniqId loaded(5, 5, 5);
        loaded.load(log);
        EXPECT_TRUE(log.good());
        EXPECT_EQ(loaded, stored) << loaded << " " << stored;
        log.endEntry();
    }
}

TEST(IdStoreTest, ObjIdPutsNameBeforeType) {
    ObjId oid;
    oid.world(UniqId(7, 1, 2));
    oid.viserv(10);
    oid.type(3);
    oid.name(300);
    oid.target(4);
    oid.rpt(true);
    oid.ims(true);
    oid.hit(true);
    // The distinct values 300 and 3 reveal the order. The flag word is 0x01 for rpt, 0x08 for hit
    // and 0x10 for ims, together 0x19.
    EXPECT_EQ(storedPayload(oid), words({7, 1, 2, 10, 300, 3, 4, 0x19}));
    EXPECT_EQ(storedPayload(ObjId()), words({0, 0, 0, -1, -1, -1, -1, 0}));
}

TEST(IdStoreTest, ObjIdFlagBits) {
    using Setter = void (ObjId::*)(bool);
    const struct {
        Setter set;
        int32_t bit;
    } cases[] = {
        {&ObjId::rpt, 0x001}, {&ObjId::foreign, 0x002},    {&ObjId::chb, 0x004},
        {&ObjId::hit, 0x008}, {&ObjId::ims, 0x010},        {&ObjId::reload, 0x020},
        {&ObjId::hot, 0x040}, {&ObjId::rediredReq, 0x080}, {&ObjId::repToRedir, 0x100},
    };
    for (const auto &c : cases) {
        // A fresh object for each case, so the flag word holds just the bit under test.
        ObjId oid;
        (oid.*c.set)(true);
        EXPECT_EQ(storedPayload(oid), words({0, 0, 0, -1, -1, -1, -1, c.bit})) << c.bit;
        (oid.*c.set)(false);
        EXPECT_EQ(storedPayload(oid), words({0, 0, 0, -1, -1, -1, -1, 0})) << c.bit;
    }
}

TEST(IdStoreTest, ObjTimesIsFourWordsAndAByte) {
    ObjTimes times;
    // An unset time is stored as -1, -1, not as zeros.
    EXPECT_EQ(storedPayload(times), words({-1, -1, -1, -1}) + std::string(1, '\0'));

    times.lmt(Time(1000000000, 5));
    times.exp(Time(1000003600, 999999));
    times.showLmt(true);
    const std::string payload = storedPayload(times);
    EXPECT_EQ(payload.size(), 17u);
    // Seconds come before microseconds, lmt before exp, and the flag takes a single byte: 4 * 4 +
    // 1 = 17.
    EXPECT_EQ(payload, words({1000000000, 5, 1000003600, 999999}) + std::string(1, '\1'));

    times.reset();
    EXPECT_EQ(times.lmt(), Time(-1, -1));
    EXPECT_EQ(times.exp(), Time(-1, -1));
    EXPECT_FALSE(times.showLmt());
}

} // namespace
