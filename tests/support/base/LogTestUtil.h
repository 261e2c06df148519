// Helpers shared by the binary log tests: a byte sink, big-endian words, a program-style log.
#ifndef TYXA_TESTS_SUPPORT_BASE_LOGTESTUTIL_H
#define TYXA_TESTS_SUPPORT_BASE_LOGTESTUTIL_H

#include "base/ILog.h"
#include "base/LogEntryHdr.h"
#include "base/OLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

// Collects what a log writes; the log may delete its stream, the bytes stay here.
class LogSink {
public:
    std::unique_ptr<std::ostream> stream() { return std::make_unique<std::ostream>(&theBuf); }
    std::string bytes() const { return theBuf.str(); }

private:
    std::stringbuf theBuf;
};

// A 32-bit word in network byte order.
inline std::string be(const int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    const char bytes[4] = {static_cast<char>(u >> 24), static_cast<char>(u >> 16),
                           static_cast<char>(u >> 8), static_cast<char>(u)};
    return std::string(bytes, 4);
}

// The program log's header: both magic words and the zero word, then the base's words.
inline std::string progHeader(const int32_t version = 6, const int32_t lowest = 6,
                              const int32_t extra = 0) {
    return std::string("Tyxa") + "Log." + be(0) + be(version) + be(lowest) + be(extra);
}

// Adds the magic words around the base header and trailer and presets 276 slots,
// as the program log does.
class TestProgLog : public OLog {
public:
    TestProgLog() { theDir.stretch(276); }
    ~TestProgLog() override { close(); }

    // an entry in one call: its head, then the payload filler writes
    template <class Fill> void entry(const int32_t tag, Fill fill) {
        begEntry(tag);
        fill(*this);
        endEntry();
    }

protected:
    void putHeader() override {
        putInt(TheMagic1);
        putInt(TheMagic2);
        putInt(0);
        OLog::putHeader();
    }
    void putTrailer() override {
        OLog::putTrailer();
        putInt(0);
        putInt(TheMagic2);
        putInt(TheMagic1);
    }
};

// Lets load read the first entry of a log, which it must find broken: the
// reader warns about that entry, stays not good until the entry ends, and then
// reads on to the trailer. Gives the warning.
template <class Load> std::string expectBrokenEntry(const std::string &bytes, Load load) {
    std::istringstream in(bytes);
    ILog log;
    log.stream("broken", &in);
    const LogEntryHdr hdr = log.begEntry();
    EXPECT_GT(hdr.theTag, 0);
    testing::internal::CaptureStderr();
    load(log);
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(log.good());
    EXPECT_EQ(warning.find("broken:24: warning: corrupted log entry: tag: "), 0u) << warning;
    log.endEntry();
    EXPECT_EQ(log.begEntry().theTag, 0) << "the trailer follows";
    return warning;
}

#endif
