// A phase factor that moves from its begin value to its end value over the phase's goal.
#ifndef TYXA_RUNTIME_TRANSFACTOR_H
#define TYXA_RUNTIME_TRANSFACTOR_H

#include "xstd/Time.h"

#include <cstdint>

class StatPhase;

// The change is per second when the goal has a duration, else per transaction.
class TransFactor {
public:
    explicit TransFactor(const StatPhase *aPhase);

    // A negative begin or end was not given: the begin continues from the
    // previous phase's end (or stays 1.0), the end stays at the begin.
    // Needs the phase's goal configured.
    void configure(double beg, double end, const TransFactor *prev);

    // the value at now, or after count transactions of the caller (duration goals use now)
    double current(const Time &now, int64_t count) const;
    // a changing factor changes faster by 1 + delta; a constant one is multiplied by it
    void scale(double delta);

    double beg() const { return theBeg; }
    double end() const { return theEnd; }
    double rate() const { return theRate; }

protected:
    const StatPhase *thePhase;
    double theBeg = 1.0;
    double theEnd = 1.0;
    double theRate = 0; // per second or per transaction
};

#endif
