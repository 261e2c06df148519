// Everything measured during one statistics interval of one log category.
#ifndef TYXA_BASE_STATINTVLREC_H
#define TYXA_BASE_STATINTVLREC_H

#include "base/AggrStat.h"
#include "base/HitRatioStat.h"
#include "base/LevelStat.h"
#include "base/LogStorable.h"
#include "base/ProtoStat.h"
#include "base/TmSzStat.h"
#include "xstd/BigSize.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <cstdint>
#include <iosfwd>

class StatIntvlRec : public LogStorable {
public:
    StatIntvlRec();

    // a new interval from now on: levels kept, everything else cleared
    void restart();
    void copyLevels(const StatIntvlRec &s);

    // the record of the next, adjoining period: durations add
    StatIntvlRec &join(const StatIntvlRec &s);
    // a record of the same period from another source: the longer duration
    StatIntvlRec &merge(const StatIntvlRec &s);
    StatIntvlRec &operator+=(const StatIntvlRec &s) { return merge(s); }

    // per second of theDuration: -1 when it is not positive
    double reqRate() const;
    double repRate() const;
    // failed of ended transactions: -1 when none ended
    double errRatio() const;
    double errPercent() const;

    // all replies but fills
    TmSzStat repStat() const;
    AggrStat repTmAggr() const { return repStat().rptm(); }
    AggrStat repSzAggr() const { return repStat().size(); }
    BigSize fillSize() const;
    int32_t fillCount() const { return theFill.size().count(); }

    bool sane() const;

    // requires a known duration
    void store(OLog &log) const override;
    // a negative count or duration breaks the entry
    void load(ILog &log) override;

    std::ostream &report(std::ostream &os, const String &prefix) const;
    // the console line's columns: reply rate, mean response time, hit percent, failures
    std::ostream &linePrint(std::ostream &os) const;

    LevelStat theWait;        // transactions waiting to start
    LevelStat theXact;        // transactions in progress: started requests, finished replies
    LevelStat theConnOpen;    // open connections
    LevelStat theConnEstb;    // established connections
    AggrStat theConnTtl;      // lifetimes of closed connections, milliseconds
    AggrStat theConnUse;      // transactions per closed connection
    HitRatioStat theOffered;  // as the workload offered them
    HitRatioStat theBasic;    // of basic transactions
    HitRatioStat theCachable; // cachable, then uncachable
    TmSzStat theFill;         // replies that filled the cache
    TmSzStat theRediredReq;
    TmSzStat theRepToRedir;
    TmSzStat theIms;
    TmSzStat theReload;
    int32_t theOkXactCnt;
    int32_t theErrXactCnt;
    int32_t theRetrXactCnt;
    ProtoStat theIcp;
    Time theDuration; // unset until known

protected:
    // what join and merge share once durations and levels are done
    void mergeCommon(const StatIntvlRec &s);
    bool durationKnown() const { return theDuration >= Time(0, 0); }
};

#endif
