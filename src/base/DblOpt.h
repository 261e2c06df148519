// A double option: a number, or a ratio written with "%" or "p".
#ifndef TYXA_BASE_DBLOPT_H
#define TYXA_BASE_DBLOPT_H

#include "base/Opt.h"

class DblOpt : public Opt {
public:
    DblOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, double aDefVal);

    // "none" is -1; "23%" and "23p" are 0.23
    bool parse(const String &name, const String &value) override;
    std::ostream &report(std::ostream &os) const override;

    double value() const { return theValue; }

protected:
    double theValue;
};

#endif
