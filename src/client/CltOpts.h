// The command-line options of the robots.
#ifndef TYXA_CLIENT_CLTOPTS_H
#define TYXA_CLIENT_CLTOPTS_H

#include "base/BoolOpt.h"
#include "base/NetAddrOpt.h"
#include "base/OptGrp.h"
#include "base/RangeOpt.h"
#include "base/TimeOpt.h"
#include "xstd/Global.h"

// Members in usage order: options register themselves as they are built.
class CltOpts : public OptGrp {
public:
    CltOpts();

    NetAddrOpt proxy;
    RangeOpt ports;
    TimeOpt icpTout;
    BoolOpt ignFalseHits;
    BoolOpt ignBadContTags;
    BoolOpt prnFalseMisses;
};

extern Global<CltOpts> TheCltOpts;
static GlobalUse TheCltOptsUse(TheCltOpts);

#endif
