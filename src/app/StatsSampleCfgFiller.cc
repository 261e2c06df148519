/*
 * Turns sample records into runtime settings, one by one or as a list; a capacity is copied only
 * when the record sets it.
 */
#include "app/StatsSampleCfgFiller.h"

#include "wkx/StatsSampleSym.h"
#include "wkx/recordMembers.h"
#include "xstd/Array.h"

StatsSampleCfg StatsSampleCfgFiller::Fill(const StatsSampleSym &sym) {
    StatsSampleCfg cfg;
    cfg.name = sym.name();
    cfg.start = sym.start();
    int cap = -1;
    if (sym.capacity(cap))
        cfg.capacity = cap;
    return cfg;
}

std::vector<StatsSampleCfg>
StatsSampleCfgFiller::FillAll(const Array<std::unique_ptr<SynSym>> &syms) {
    std::vector<StatsSampleCfg> cfgs;
    // The cast result is dereferenced directly, so the list may hold only StatsSample records.
    for (int i = 0; i < syms.count(); ++i)
        cfgs.push_back(Fill(*symAs<StatsSampleSym>(syms[i].get(), "StatsSample")));
    return cfgs;
}
