// Fills the runtime's statistics-sample settings from a StatsSample record.
#ifndef TYXA_APP_STATSSAMPLECFGFILLER_H
#define TYXA_APP_STATSSAMPLECFGFILLER_H

#include "runtime/StatsSampleCfg.h"

#include <memory>
#include <vector>

class StatsSampleSym;
class SynSym;
template <class Item> class Array;

class StatsSampleCfgFiller {
public:
    static StatsSampleCfg Fill(const StatsSampleSym &sym);
    // every StatsSample of the list, in order
    static std::vector<StatsSampleCfg> FillAll(const Array<std::unique_ptr<SynSym>> &syms);
};

#endif
