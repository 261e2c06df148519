// A time option, and the time values that rates and distributions share.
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

protected:
    Time theValue;
};

// A number and a unit (msec, ms, sec, s, min, hour, hr, day, year); a unit alone is
// one of it, and "0" alone is the zero time. False for anything else and for a time
// beyond the 32-bit seconds.
bool ParseTimeValue(const char *text, Time &t);

#endif
