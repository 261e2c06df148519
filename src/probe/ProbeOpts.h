// The probe program's options.
#ifndef TYXA_PROBE_PROBEOPTS_H
#define TYXA_PROBE_PROBEOPTS_H

#include "base/FileScanOpt.h"
#include "base/HelpOpt.h"
#include "base/OptGrp.h"
#include "base/StrArrOpt.h"
#include "base/StrOpt.h"
#include "base/TimeOpt.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"

// Two words after the options stand for the clients and servers options.
class ProbeOpts : public OptGrp {
public:
    ProbeOpts();

    std::ostream &printAnonym(std::ostream &os) const override;
    // none, or exactly two words
    bool parseAnonym(const Array<String *> &args) override;
    bool canParseAnonym() const override { return true; }
    // the server list must not be empty
    bool validate() const override;

    // registered in this order, which the usage text shows
    HelpOpt help;
    TimeOpt duration;
    TimeOpt contactTout;
    TimeOpt statsExchangeTout;
    StrArrOpt clients; // address ranges
    StrArrOpt servers; // address ranges with ports
    StrOpt console;
    FileScanOpt fileScan;
};

// Every source file that includes this header holds a use of the options.
extern GlobalLife &TheProbeOptsLife;
static GlobalUse TheProbeOptsUse(TheProbeOptsLife);

extern ProbeOpts &TheProbeOpts;

#endif
