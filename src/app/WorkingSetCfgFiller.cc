#include "app/WorkingSetCfgFiller.h"

#include "wkx/WkxSemx.h"

WorkingSetCfg WorkingSetCfgFiller::Fill() {
    WorkingSetCfg cfg;
    cfg.length = WkxSemx::TheWorkingSetLength;
    cfg.cap = WkxSemx::TheWorkingSetCap;
    return cfg;
}
