// One phase of a test schedule: the "Phase" record.
#ifndef TYXA_WKX_PHASESYM_H
#define TYXA_WKX_PHASESYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/Array.h"
#include "xstd/String.h"

#include <memory>

class GoalSym;
class RptmstatSym;
class StatsSampleSym;

// Members: name (string), goal (Goal, default an empty record), rptmstat
// (Rptmstat, default an empty record), the begin and end factors of recurrence,
// load and special messages (floats), stats_samples (StatsSample[]),
// log_stats (bool), wait_wss_freeze (bool).
class PhaseSym : public WkxRecSym {
public:
    PhaseSym();
    PhaseSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "Phase", besides what a record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    String name() const;
    // replaces the name's value
    void setName(const String &aName);
    // an undefined goal ends the run with a configuration error
    GoalSym *goal() const;
    // null unless configured (an undefined rptmstat asks for no load control)
    RptmstatSym *rptmstat() const;
    bool recurFactorBeg(double &factor) const;
    bool recurFactorEnd(double &factor) const;
    bool loadFactorBeg(double &factor) const;
    bool loadFactorEnd(double &factor) const;
    bool specialMsgFactorBeg(double &factor) const;
    bool specialMsgFactorEnd(double &factor) const;
    bool logStats(bool &on) const;
    bool waitWssFreeze(bool &on) const;
    // appends every sample; false when unset or empty
    bool statsSamples(Array<StatsSampleSym *> &samples) const;
};

#endif
