// Helpers shared by the statistics record tests: log round trips, report text, comparisons.
#ifndef TYXA_TESTS_BASE_STATTESTUTIL_H
#define TYXA_TESTS_BASE_STATTESTUTIL_H

#include "base/AggrStat.h"
#include "base/ILog.h"
#include "base/LevelStat.h"
#include "base/LogEntryHdr.h"
#include "base/OLog.h"
#include "base/TmSzStat.h"
#include "support/base/LogTestUtil.h"
#include "xstd/Clock.h"
#include "xstd/gadgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

constexpr int32_t TheTestTag = 256;
constexpr int32_t TheSentinel = 0x5A5A5A5A;

inline uint32_t UnpackBE(const std::string &bytes, const size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

// One log holding a single entry: what fill writes, then a sentinel word.
template <class Fill> std::string logWith(Fill fill) {
    LogSink sink;
    {
        TestProgLog log;
        log.stream("test", sink.stream());
        log.entry(TheTestTag, [&](OLog &out) {
            fill(out);
            out.putInt(TheSentinel);
        });
    }
    return sink.bytes();
}

// The bytes src stores, without the entry head and the sentinel.
template <class Src> std::string storedBytes(const Src &src) {
    const std::string bytes = logWith([&](OLog &out) { src.store(out); });
    const size_t start = progHeader().size() + LogEntryHdr::TheHeadSize;
    const int32_t size = static_cast<int32_t>(UnpackBE(bytes, progHeader().size()));
    return bytes.substr(start, static_cast<size_t>(size) - LogEntryHdr::TheHeadSize - 4);
}

// Opens the log in bytes at its first entry and lets load read it; true when
// the log stayed good and load consumed exactly what was written before the sentinel.
template <class Load> bool loadFrom(const std::string &bytes, Load load) {
    std::istringstream is(bytes);
    ILog log;
    log.stream("test", &is);
    const LogEntryHdr hdr = log.begEntry();
    EXPECT_EQ(hdr.theTag, TheTestTag);
    load(log);
    const bool good = log.good() && log.getInt() == TheSentinel && log.good();
    log.endEntry();
    return good;
}

// Stores src and loads what was stored into dst.
template <class Src, class Dst> void roundTrip(const Src &src, Dst &dst) {
    const std::string bytes = logWith([&](OLog &out) { src.store(out); });
    EXPECT_TRUE(loadFrom(bytes, [&](ILog &in) { dst.load(in); }));
}

// What report writes on a stream set up as the programs set theirs.
template <class Report> std::string reportText(Report report) {
    std::ostringstream os;
    configureStream(os, 2);
    report(os);
    return os.str();
}

inline std::vector<std::string> splitLines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream is(text);
    for (std::string line; std::getline(is, line);)
        lines.push_back(line);
    return lines;
}

// Doubles come back from the log through MantExp, a little off.
inline void expectNearDouble(const double expected, const double actual) {
    EXPECT_NEAR(expected, actual, 1e-8 * std::fmax(1.0, std::fabs(expected)));
}

inline void expectAggrEq(const AggrStat &expected, const AggrStat &actual) {
    EXPECT_EQ(expected.count(), actual.count());
    EXPECT_EQ(expected.min(), actual.min());
    EXPECT_EQ(expected.max(), actual.max());
    expectNearDouble(expected.sum(), actual.sum());
    expectNearDouble(expected.sqSum(), actual.sqSum());
}

inline void expectTmSzEq(const TmSzStat &expected, const TmSzStat &actual) {
    expectAggrEq(expected.rptm(), actual.rptm());
    expectAggrEq(expected.size(), actual.size());
}

inline void expectLevelEq(const LevelStat &expected, const LevelStat &actual) {
    EXPECT_EQ(expected.theStarted, actual.theStarted);
    EXPECT_EQ(expected.theFinished, actual.theFinished);
    EXPECT_EQ(expected.theLevel, actual.theLevel);
    EXPECT_EQ(expected.theStart, actual.theStart);
    EXPECT_EQ(expected.theLastChange, actual.theLastChange);
    EXPECT_EQ(expected.theLevelTime, actual.theLevelTime);
}

// Moves TheClock (which never goes back) to a fresh base; at(s) is base + s seconds.
class TestClock {
public:
    TestClock() {
        const Time now = TheClock.time();
        theBase = Time(now.tv_sec > 1000000 ? now.tv_sec + 1000 : 1000000, 0);
        TheClock.update(theBase);
    }
    Time at(const double sec) const { return theBase + Time::Secd(sec); }
    void set(const double sec) const { TheClock.update(at(sec)); }

private:
    Time theBase;
};

#endif
