// Fakes shared by the tests of intervals, phases and load control: transactions
// with the outcome a test chooses, and a clock that moves only when told.
#ifndef TYXA_TESTS_SUPPORT_RUNTIME_STATTESTUTIL_H
#define TYXA_TESTS_SUPPORT_RUNTIME_STATTESTUTIL_H

#include "base/ContTypeStat.h"
#include "base/PhaseStatsRec.h"
#include "runtime/BcastChannel.h"
#include "runtime/LogCat.h"
#include "runtime/TyxaOLog.h"
#include "runtime/Xaction.h"
#include "support/base/LogTestUtil.h"
#include "xstd/AlarmClock.h"
#include "xstd/Clock.h"

#include <cstdint>
#include <functional>
#include <sstream>
#include <vector>

// A transaction that ended the way a test says; broadcast it by hand. Its
// object has content type 1, which the first transaction names.
class FakeXact : public Xaction {
public:
    explicit FakeXact(const int32_t logCat = lgcCltSide) {
        if (TheKinds->count() < 2)
            ContTypeStat::RecordKind(1, "text/plain");
        theLogCat = logCat;
        theOid.type(1);
    }

    Agent *owner() override { return nullptr; }

    FakeXact &started(const Time &t) {
        theStartTime = t;
        return *this;
    }
    FakeXact &lasted(const Time &t) {
        theLifeTime = t;
        return *this;
    }
    FakeXact &replied(const int32_t size, const int32_t status = 200) {
        theRepSize = size;
        theHttpStatus = status;
        return *this;
    }
    ObjId &oid() { return theOid; }
};

// Time moves forward only through advance(), which rings the alarms that fall due.
class TestClock {
public:
    TestClock() {
        Clock::Update(false);
        theSavedStart = TheStartTime;
        TheStartTime = TheClock.time();
    }
    ~TestClock() { TheStartTime = theSavedStart; }

    static void advance(const Time &by) {
        TheClock.update(TheClock.time() + by);
        TheAlarmClock.update(TheClock.time());
    }
    static Time now() { return TheClock.time(); }

private:
    Time theSavedStart;
};

// The program log on a sink while it lives; entries() reads back what it holds.
class LoggedRun {
public:
    LoggedRun() { TheOLog.stream("run.log", theSink.stream()); }
    ~LoggedRun() {
        if (TheOLog.opened())
            TheOLog.close();
    }

    // the tag words (category << 16 | tag) of the entries, comments left out; closes the log
    std::vector<int32_t> entries() {
        std::vector<int32_t> tags;
        read([&tags](const LogEntryHdr &hdr, ILog &) {
            if (hdr.theTag != lgComment)
                tags.push_back(hdr.theCat << 16 | hdr.theTag);
        });
        return tags;
    }

    // the stored phase records of the category, in the order stored; closes the log
    std::vector<PhaseStatsRec> phaseRecs(const int32_t cat) {
        std::vector<PhaseStatsRec> recs;
        read([&recs, cat](const LogEntryHdr &hdr, ILog &log) {
            if (hdr.theTag != lgStatPhaseRec || hdr.theCat != cat)
                return;
            recs.emplace_back();
            recs.back().load(log);
            EXPECT_TRUE(log.good()) << "phase record " << recs.size();
        });
        return recs;
    }

private:
    // closes the log and reads it back: each entry to visit, from its header on
    void read(const std::function<void(const LogEntryHdr &, ILog &)> &visit) {
        TheOLog.close();
        std::istringstream in(theSink.bytes());
        ILog log;
        log.stream("run.log", &in);
        for (LogEntryHdr hdr = log.begEntry(); hdr.theTag > 0; hdr = log.begEntry()) {
            visit(hdr, log);
            log.endEntry();
        }
    }

    LogSink theSink;
};

#endif
