// A <count>/<interval> option, as in 5/sec.
#ifndef TYXA_BASE_RATEOPT_H
#define TYXA_BASE_RATEOPT_H

#include "base/Opt.h"
#include "xstd/Time.h"

class RateOpt : public Opt {
public:
    // count 0 and an unset interval
    RateOpt(OptGrp *aGroup, const String &aDef, const String &aHelp);

    // split at the first "/": a count of 0 or more, then a time value
    bool parse(const String &name, const String &value) override;
    // rate() and "/sec"
    std::ostream &report(std::ostream &os) const override;

    double count() const { return theCount; }
    const Time &interval() const { return theInterval; }
    // count per second; -1 when the interval is not positive
    double rate() const;
    // the interval per count; unset when the count is not positive
    Time interArrival() const;

protected:
    double theCount = 0;
    Time theInterval;
};

#endif
