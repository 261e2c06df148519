/*
 * Copies a popularity record into runtime settings, taking the hot set's numbers only where the
 * record sets them.
 */
#include "app/PopModelCfgFiller.h"

#include "wkx/PopModelSym.h"

PopModelCfg PopModelCfgFiller::Fill(const PopModelSym *sym) {
    PopModelCfg cfg;
    if (!sym)
        return cfg;
    cfg.loc = sym->loc();
    cfg.popDistr = sym->popDistr();
    double v = 0;
    if (sym->hotSetFrac(v))
        cfg.hotSetFrac = v;
    if (sym->hotSetProb(v))
        cfg.hotSetProb = v;
    return cfg;
}
