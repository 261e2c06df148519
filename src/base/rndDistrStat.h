// The aggregate of many trials of a distribution.
#ifndef TYXA_BASE_RNDDISTRSTAT_H
#define TYXA_BASE_RNDDISTRSTAT_H

#include "base/AggrStat.h"

class RndDistr;

// n trials, each times factor, clamped to the int32 range and truncated
AggrStat rndDistrStat(RndDistr *d, double factor, int n);

#endif
