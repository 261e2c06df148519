/*
 * Copies a phase record and its nested goal, response-time and sample records into plain values
 * that the runtime can keep. Members the record leaves unset stay unset in the result, so zero and
 * "not given" remain distinct. Fill() is the entry point and calls the other fillers for the
 * nested records.
 */
#include "app/PhaseCfgFiller.h"

#include "app/StatsSampleCfgFiller.h"
#include "wkx/GoalSym.h"
#include "wkx/PhaseSym.h"
#include "wkx/RptmstatSym.h"
#include "wkx/StatsSampleSym.h"
#include "xstd/Array.h"

// copies a member that a record may leave unset
template <class Value, class Getter>
static void fillOptional(std::optional<Value> &dest, const PhaseSym &sym, Getter getter) {
    // The getter's result says whether the record sets the member; on false the value it may have
    // written is dropped and dest is not touched.
    Value v{};
    if ((sym.*getter)(v))
        dest = v;
}

PhaseCfg PhaseCfgFiller::Fill(const PhaseSym &sym) {
    PhaseCfg cfg;
    cfg.name = sym.name();
    cfg.goal = FillGoal(sym.goal());
    // A record that exists but is not configured counts as absent.
    if (const RptmstatSym *rptm = sym.rptmstat(); rptm && rptm->configured())
        cfg.rptmstat = FillRptmstat(*rptm);
    fillOptional(cfg.loadFactorBeg, sym, &PhaseSym::loadFactorBeg);
    fillOptional(cfg.loadFactorEnd, sym, &PhaseSym::loadFactorEnd);
    fillOptional(cfg.recurFactorBeg, sym, &PhaseSym::recurFactorBeg);
    fillOptional(cfg.recurFactorEnd, sym, &PhaseSym::recurFactorEnd);
    fillOptional(cfg.specialMsgFactorBeg, sym, &PhaseSym::specialMsgFactorBeg);
    fillOptional(cfg.specialMsgFactorEnd, sym, &PhaseSym::specialMsgFactorEnd);
    fillOptional(cfg.logStats, sym, &PhaseSym::logStats);
    fillOptional(cfg.waitWssFreeze, sym, &PhaseSym::waitWssFreeze);
    Array<StatsSampleSym *> samples;
    // An absent list and an empty one both leave cfg.statsSamples empty.
    if (sym.statsSamples(samples)) {
        for (int i = 0; i < samples.count(); ++i)
            cfg.statsSamples.push_back(StatsSampleCfgFiller::Fill(*samples[i]));
    }
    return cfg;
}

GoalRec PhaseCfgFiller::FillGoal(const GoalSym *sym) {
    GoalRec goal;
    if (!sym)
        return goal;
    goal.theDuration = sym->duration();
    int count = -1;
    if (sym->xactions(count))
        goal.theXactCount = count;
    BigSize size;
    if (sym->fillSize(size))
        goal.theFillSize = size;
    double ratio = -1;
    int errCount = -1;
    // Ratio and count come from one call and are copied together, so a half that the getter leaves
    // alone arrives as -1.
    if (sym->errors(ratio, errCount)) {
        goal.theErrors.theRatio = ratio;
        goal.theErrors.theCount = errCount;
    }
    return goal;
}

RptmstatCfg PhaseCfgFiller::FillRptmstat(const RptmstatSym &sym) {
    RptmstatCfg cfg;
    cfg.loc = sym.loc();
    cfg.sampleDur = sym.sampleDur();
    double delta = 0;
    if (sym.loadDelta(delta))
        cfg.loadDelta = delta;
    cfg.rptmMin = sym.rptmMin();
    cfg.rptmMax = sym.rptmMax();
    return cfg;
}
