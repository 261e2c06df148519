// Fills the runtime's popularity-model settings from a PopModel record.
#ifndef TYXA_APP_POPMODELCFGFILLER_H
#define TYXA_APP_POPMODELCFGFILLER_H

#include "runtime/PopModelCfg.h"

class PopModelSym;

class PopModelCfgFiller {
public:
    // empty for a null record
    static PopModelCfg Fill(const PopModelSym *sym);
};

#endif
