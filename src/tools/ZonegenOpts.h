// The zone generator's options.
#ifndef TYXA_TOOLS_ZONEGENOPTS_H
#define TYXA_TOOLS_ZONEGENOPTS_H

#include "base/HelpOpt.h"
#include "base/OptGrp.h"
#include "base/StrOpt.h"

class ZonegenOpts : public OptGrp {
public:
    ZonegenOpts();

    // the domain and both lists must be given
    bool validate() const override;

    // registered in this order, which the usage text shows
    HelpOpt help;
    StrOpt domain;
    StrOpt addrs; // address-range text
    StrOpt names; // address-range text
};

#endif
