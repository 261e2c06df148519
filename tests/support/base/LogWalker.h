// Reads a binary log to its end as a tool that sums logs would: every entry is
// loaded as the record its tag names, reported, and merged or joined into one
// sum per kind of record; the sums are reported at the end.
#ifndef TYXA_TESTS_SUPPORT_BASE_LOGWALKER_H
#define TYXA_TESTS_SUPPORT_BASE_LOGWALKER_H

#include "base/AggrStat.h"
#include "base/BStream.h"
#include "base/ContTypeStat.h"
#include "base/ErrorStat.h"
#include "base/GoalRec.h"
#include "base/ILog.h"
#include "base/LevelStat.h"
#include "base/Log2Hist.h"
#include "base/LogEntryHdr.h"
#include "base/OLog.h"
#include "base/PhaseStatsRec.h"
#include "base/SizeHistGroup.h"
#include "base/StatIntvlRec.h"
#include "base/TimeHist.h"
#include "base/UniqId.h"
#include "base/UseHistGroup.h"
#include "xstd/Array.h"
#include "xstd/gadgets.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

class LogWalker {
public:
    // a buffer that drops what it is given
    static std::streambuf *Sink() {
        static Discard sink;
        return &sink;
    }

    // A header the reader refuses ends the program: that is tested on its own.
    static bool Readable(const std::string &bytes) {
        if (bytes.size() < 24)
            return false;
        const auto word = [&bytes](const size_t at) { return unpackInt32(bytes.data() + at); };
        return word(0) == OLog::TheMagic1 && word(4) == OLog::TheMagic2 && word(8) == 0 &&
               word(16) <= OLog::TheVersion && word(20) >= 0;
    }

    LogWalker() : theOut(Sink()) { configureStream(theOut, 2); }

    // reads the log in bytes to its end; the number of entries read
    int walk(const std::string &bytes) {
        // the content-type names are process-wide; every log brings its own
        *TheKinds = Array<std::unique_ptr<String>>();
        std::istringstream in(bytes);
        QuietLog log;
        log.stream("walked", &in);
        int entries = 0;
        for (LogEntryHdr hdr = log.begEntry(); hdr.theTag > 0; hdr = log.begEntry()) {
            ++entries;
            readEntry(log, hdr.theTag);
            log.endEntry();
        }
        reportSums();
        return entries;
    }

private:
    class Discard : public std::streambuf {
    protected:
        int_type overflow(const int_type c) override { return traits_type::not_eof(c); }
        std::streamsize xsputn(const char *, const std::streamsize n) override { return n; }
    };

    // a log of another version is read at once
    class QuietLog : public ILog {
    protected:
        void pause(int32_t) override {}
    };

    void readEntry(ILog &log, const int32_t tag) {
        switch (tag) {
        case 2:
            theOut << log.gets() << '\n';
            return;
        case 3: {
            UniqId id;
            id.load(log);
            if (log.good())
                theOut << id << '\n';
            return;
        }
        case 256:
            return readRecord(log, theIntvlSum, [this](const StatIntvlRec &r) {
                r.report(theOut, "intvl.");
                r.linePrint(theOut);
            });
        case 257:
        case 258:
        case 259:
            return readRecord(log, thePhaseSum,
                              [this](const PhaseStatsRec &r) { r.report(theOut, "phase."); });
        case 272:
            ContTypeStat::LoadKinds(log);
            return;
        case 273:
            return readRecord(log, theSizeGroupSum, [this](const SizeHistGroup &r) {
                r.report(theOut, "size", 0, "size.");
            });
        case 274:
            return readRecord(log, theUseGroupSum, [this](const UseHistGroup &r) {
                r.report(theOut, "use", 1, "use.");
            });
        }
        switch (tag % 8) {
        case 0:
            return readRecord(log, theLog2Sum,
                              [this](const Log2Hist &r) { r.report(theOut, "log2."); });
        case 1:
            return readRecord(log, theTimeSum,
                              [this](const TimeHist &r) { r.report(theOut, "time."); });
        case 2:
            return readRecord(log, theAggrSum,
                              [this](const AggrStat &r) { r.report(theOut, "aggr."); });
        case 3:
            return readRecord(log, theGoalSum, [this](const GoalRec &r) {
                theOut << r << '\n';
                r.report(theOut, "goal.");
            });
        case 4:
            return readRecord(log, theErrorSum,
                              [this](const ErrorStat &r) { r.report(theOut, "errors."); });
        case 5:
            return readRecord(log, theContTypeSum,
                              [this](const ContTypeStat &r) { r.report(theOut, "cont_type."); });
        case 6:
            return readRecord(log, theLevelSum,
                              [this](const LevelStat &r) { r.report(theOut, "level."); });
        default:
            return readValues(log);
        }
    }

    // a record that loads whole is reported and added to its sum
    template <class Rec, class Report> void readRecord(ILog &log, Rec &sum, Report report) {
        Rec rec;
        rec.load(log);
        if (!log.good())
            return;
        report(rec);
        add(sum, rec);
    }

    void readValues(ILog &log) {
        Array<int32_t> ints;
        log.getInts(ints);
        for (int i = 0; i < ints.count(); ++i)
            theOut << ints[i] << ' ';
        theOut << log.getTime() << ' ' << log.getDouble() << ' ' << log.getFlag() << '\n';
    }

    // records of consecutive periods join, records of one period merge: both are tried in turn
    template <class Rec> void combine(Rec &sum, const Rec &rec) {
        if (theJoinNext)
            sum.join(rec);
        else
            sum.merge(rec);
        theJoinNext = !theJoinNext;
    }

    void add(StatIntvlRec &sum, const StatIntvlRec &rec) { combine(sum, rec); }
    void add(PhaseStatsRec &sum, const PhaseStatsRec &rec) { combine(sum, rec); }
    void add(GoalRec &sum, const GoalRec &rec) { combine(sum, rec); }
    void add(LevelStat &sum, const LevelStat &rec) { combine(sum, rec); }
    // a table merged into a copy of itself meets every record twice
    void add(ErrorStat &sum, const ErrorStat &rec) {
        ErrorStat twice = rec;
        twice += rec;
        sum += twice;
    }
    void add(ContTypeStat &sum, const ContTypeStat &rec) {
        ContTypeStat twice = rec;
        twice += rec;
        sum += twice;
    }
    template <class Rec> void add(Rec &sum, const Rec &rec) { sum += rec; }

    void reportSums() {
        theIntvlSum.report(theOut, "sum.intvl.");
        theIntvlSum.linePrint(theOut);
        thePhaseSum.report(theOut, "sum.phase.");
        theSizeGroupSum.report(theOut, "size", 0, "sum.size.");
        theUseGroupSum.report(theOut, "use", 1, "sum.use.");
        theLog2Sum.report(theOut, "sum.log2.");
        theTimeSum.report(theOut, "sum.time.");
        theAggrSum.report(theOut, "sum.aggr.");
        theOut << theGoalSum << '\n';
        theGoalSum.report(theOut, "sum.goal.");
        theErrorSum.report(theOut, "sum.errors.");
        theContTypeSum.report(theOut, "sum.cont_type.");
        theLevelSum.report(theOut, "sum.level.");
    }

    std::ostream theOut;
    bool theJoinNext = false;
    StatIntvlRec theIntvlSum;
    PhaseStatsRec thePhaseSum;
    SizeHistGroup theSizeGroupSum;
    UseHistGroup theUseGroupSum;
    Log2Hist theLog2Sum;
    TimeHist theTimeSum;
    AggrStat theAggrSum;
    GoalRec theGoalSum;
    ErrorStat theErrorSum;
    ContTypeStat theContTypeSum;
    LevelStat theLevelSum;
};

#endif
