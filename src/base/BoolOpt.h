// An on/off option.
#ifndef TYXA_BASE_BOOLOPT_H
#define TYXA_BASE_BOOLOPT_H

#include "base/Opt.h"

class BoolOpt : public Opt {
public:
    BoolOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, bool aDefVal);

    bool parse(const String &name, const String &value) override;
    // "yes"/"no" for an option whose name begins with "d", else "on"/"off"
    std::ostream &report(std::ostream &os) const override;

    bool value() const { return theValue; }

protected:
    bool theValue;
};

#endif
