// The distribution tester's options.
#ifndef TYXA_TOOLS_RNDCHECKOPTS_H
#define TYXA_TOOLS_RNDCHECKOPTS_H

#include "base/DblOpt.h"
#include "base/DistrOpt.h"
#include "base/HelpOpt.h"
#include "base/IntOpt.h"
#include "base/OptGrp.h"
#include "base/StrOpt.h"

class RndcheckOpts : public OptGrp {
public:
    RndcheckOpts();

    // the distribution to test must be given
    bool validate() const override;

    // registered in this order, which the usage text shows
    HelpOpt help;
    StrOpt out;
    DistrOpt distr;  // parameters read as plain numbers
    DblOpt histStep; // accepted and reported only
    IntOpt count;
};

#endif
