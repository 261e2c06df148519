// Fills the runtime's working-set limits from the interpreted configuration.
#ifndef TYXA_APP_WORKINGSETCFGFILLER_H
#define TYXA_APP_WORKINGSETCFGFILLER_H

#include "runtime/WorkingSetCfg.h"

class WorkingSetCfgFiller {
public:
    static WorkingSetCfg Fill();
};

#endif
