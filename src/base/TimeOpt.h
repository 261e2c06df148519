// A time option.
#ifndef TYXA_BASE_TIMEOPT_H
#define TYXA_BASE_TIMEOPT_H

#include "base/Opt.h"
#include "xstd/Time.h"

class TimeOpt : public Opt {
public:
    TimeOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, const Time &aDefVal);

    // "none" is the unset time; "inf" is 2147483647 seconds
    bool parse(const String &name, const String &value) override;
    std::ostream &report(std::ostream &os) const override;

    const Time &value() const { return theValue; }
    void set(const Time &t) { theValue = t; }

protected:
    Time theValue;
};

#endif
