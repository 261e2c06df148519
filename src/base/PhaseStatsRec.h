// The statistics of one phase and log category: the interval record and much more.
#ifndef TYXA_BASE_PHASESTATSREC_H
#define TYXA_BASE_PHASESTATSREC_H

#include "base/ConnCloseStat.h"
#include "base/ContTypeStat.h"
#include "base/ErrorStat.h"
#include "base/GoalRec.h"
#include "base/HitMissHistStat.h"
#include "base/Log2Hist.h"
#include "base/OidGenStat.h"
#include "base/StatIntvlRec.h"
#include "base/TmSzHistStat.h"
#include "xstd/String.h"

#include <iosfwd>

class PhaseStatsRec : public StatIntvlRec {
public:
    PhaseStatsRec() = default;

    // the record of the adjoining next phase: names joined by "|"
    PhaseStatsRec &join(const PhaseStatsRec &s);
    // a record of the same phase from another source: names joined by "&"
    PhaseStatsRec &merge(const PhaseStatsRec &s);
    PhaseStatsRec &operator+=(const PhaseStatsRec &s) { return merge(s); }

    void store(OLog &log) const override;
    void load(ILog &log) override;

    std::ostream &report(std::ostream &os, const String &prefix) const;

    String theName; // of the phase; unset at construction
    GoalRec theGoal;
    ContTypeStat theContType;
    ConnCloseStat theConnClose;
    Log2Hist theSoRead;  // bytes per socket read
    Log2Hist theSoWrite; // bytes per socket write
    HitMissHistStat theBasicHist;
    TmSzHistStat theRediredReqHist;
    TmSzHistStat theRepToRedirHist;
    HitMissHistStat theImsHist; // status 200 replies, then status 304 ones
    TmSzHistStat theReloadHist;
    HitMissHistStat theIcpHist;
    OidGenStat theOidGen;
    ErrorStat theErrors;

protected:
    // what join and merge share once names, intervals and goals are done
    void mergePhaseParts(const PhaseStatsRec &s);
    void joinName(const PhaseStatsRec &s, const char *sep);
};

#endif
