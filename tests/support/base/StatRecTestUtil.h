// Helpers for the statistics record tests: a stored payload, a reload, a report text, what
// came back compared with what was stored, and a clock set by hand.
#ifndef TYXA_TESTS_SUPPORT_BASE_STATRECTESTUTIL_H
#define TYXA_TESTS_SUPPORT_BASE_STATRECTESTUTIL_H

#include "base/AggrStat.h"
#include "base/Histogram.h"
#include "base/HitMissHistStat.h"
#include "base/ILog.h"
#include "base/LevelStat.h"
#include "base/LogEntryHdr.h"
#include "base/OLog.h"
#include "base/TmSzHistStat.h"
#include "base/TmSzStat.h"
#include "support/base/LogTestUtil.h"
#include "xstd/Clock.h"
#include "xstd/gadgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// the phase-record tag; any valid tag serves
constexpr int32_t TheStatTag = 259;

// Tells how much of the current entry is still unread.
class PeekLog : public ILog {
public:
    int64_t left() const { return bytesLeft(); }
};

// a program log holding one entry with what fill writes; fill takes an OLog
template <class Fill> std::string logWith(Fill fill) {
    LogSink sink;
    {
        TestProgLog log;
        log.stream("mem", sink.stream());
        log.entry(TheStatTag, [&fill](OLog &l) { fill(l); });
    }
    return sink.bytes();
}

// the bytes a record stores
template <class Rec> std::string payloadOf(const Rec &rec) {
    const std::string bytes = logWith([&rec](OLog &l) { rec.store(l); });
    // the header, the entry head, the payload, then the trailer of 276 slots
    const size_t head = 24 + 8;
    const size_t trailer = 8 + 4 + 276 * 4 + 4 + 12;
    return bytes.substr(head, bytes.size() - head - trailer);
}

// big-endian words
inline std::string words(const std::vector<int32_t> &ws) {
    std::string bytes;
    for (const int32_t w : ws)
        bytes += be(w);
    return bytes;
}

// loads from a log holding one entry, expecting the load to read all of it
template <class Load> void loadEntry(const std::string &bytes, Load load) {
    std::istringstream in(bytes);
    PeekLog log;
    log.stream("mem", &in);
    const LogEntryHdr hdr = log.begEntry();
    ASSERT_EQ(hdr.theTag, TheStatTag);
    load(static_cast<ILog &>(log));
    EXPECT_TRUE(log.good());
    EXPECT_EQ(log.left(), 0);
}

// stores stored and loads it into loaded
template <class Rec> void reload(const Rec &stored, Rec &loaded) {
    const std::string bytes = logWith([&stored](OLog &l) { stored.store(l); });
    loadEntry(bytes, [&loaded](ILog &l) { loaded.load(l); });
}

// what report writes on a stream set up as the programs set theirs
template <class Report> std::string reportText(Report report) {
    std::ostringstream os;
    configureStream(os, 2);
    report(os);
    return os.str();
}

// the report in the programs' number format
template <class Rec> std::string reportOf(const Rec &rec, const char *prefix) {
    return reportText([&](std::ostream &os) { rec.report(os, prefix); });
}

// the text of something printed in the programs' number format
template <class Value> std::string printed(const Value &v) {
    return reportText([&](std::ostream &os) { os << v; });
}

inline std::vector<std::string> splitLines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream is(text);
    for (std::string line; std::getline(is, line);)
        lines.push_back(line);
    return lines;
}

// a double back from the log: MantExp rounds its mantissa down a little
inline void expectLoaded(const double loaded, const double stored) {
    EXPECT_NEAR(loaded, stored, 1e-8 * std::max(1.0, std::fabs(stored)));
}

inline void expectLoaded(const AggrStat &loaded, const AggrStat &stored) {
    EXPECT_EQ(loaded.count(), stored.count());
    EXPECT_EQ(loaded.min(), stored.min());
    EXPECT_EQ(loaded.max(), stored.max());
    expectLoaded(loaded.sum(), stored.sum());
    expectLoaded(loaded.sqSum(), stored.sqSum());
}

inline void expectLoaded(const Histogram &loaded, const Histogram &stored) {
    EXPECT_EQ(loaded.valMin(), stored.valMin());
    EXPECT_EQ(loaded.valMax(), stored.valMax());
    EXPECT_EQ(loaded.binMax(), stored.binMax());
    expectLoaded(loaded.stats(), stored.stats());
    ASSERT_EQ(loaded.bins().count(), stored.bins().count());
    for (int i = 0; i < stored.bins().count(); ++i)
        EXPECT_EQ(loaded.bins()[i], stored.bins()[i]) << "slot " << i;
}

inline void expectLoaded(const TmSzHistStat &loaded, const TmSzHistStat &stored) {
    expectLoaded(loaded.theRptm, stored.theRptm);
    expectLoaded(loaded.theSize, stored.theSize);
}

inline void expectLoaded(const HitMissHistStat &loaded, const HitMissHistStat &stored) {
    expectLoaded(loaded.theHits, stored.theHits);
    expectLoaded(loaded.theMisses, stored.theMisses);
}

inline void expectLoaded(const TmSzStat &loaded, const TmSzStat &stored) {
    expectLoaded(loaded.rptm(), stored.rptm());
    expectLoaded(loaded.size(), stored.size());
}

inline void expectLoaded(const LevelStat &loaded, const LevelStat &stored) {
    EXPECT_EQ(loaded.theStarted, stored.theStarted);
    EXPECT_EQ(loaded.theFinished, stored.theFinished);
    EXPECT_EQ(loaded.theLevel, stored.theLevel);
    EXPECT_EQ(loaded.theStart, stored.theStart);
    EXPECT_EQ(loaded.theLastChange, stored.theLastChange);
    EXPECT_EQ(loaded.theLevelTime, stored.theLevelTime);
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
