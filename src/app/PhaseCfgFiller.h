// Fills the runtime's phase settings from a Phase record.
#ifndef TYXA_APP_PHASECFGFILLER_H
#define TYXA_APP_PHASECFGFILLER_H

#include "runtime/PhaseCfg.h"

class GoalSym;
class PhaseSym;
class RptmstatSym;

class PhaseCfgFiller {
public:
    static PhaseCfg Fill(const PhaseSym &sym);
    // an unset goal for a null record
    static GoalRec FillGoal(const GoalSym *sym);
    static RptmstatCfg FillRptmstat(const RptmstatSym &sym);
};

#endif
