// The goal of a phase: a duration, a transaction count, a fill size and an error limit.
#ifndef TYXA_BASE_GOALREC_H
#define TYXA_BASE_GOALREC_H

#include "base/GoalValRec.h"
#include "base/LogStorable.h"
#include "xstd/BigSize.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <cstdint>
#include <iosfwd>

// Every part is unset while negative.
class GoalRec : public LogStorable {
public:
    bool durationSet() const { return theDuration >= Time(0, 0); }
    bool xactCountSet() const { return theXactCount >= 0; }
    bool fillSizeSet() const { return theFillSize >= BigSize(0); }
    // the error part does not count
    bool isSet() const { return durationSet() || xactCountSet() || fillSizeSet(); }

    // with the goal of the adjoining next period: durations add
    GoalRec &join(const GoalRec &g);
    // with a goal of the same period: this duration stays
    GoalRec &merge(const GoalRec &g);

    void store(OLog &log) const override;
    void load(ILog &log) override;

    // the set parts joined by ":", or "<none>"
    std::ostream &print(std::ostream &os) const;
    std::ostream &report(std::ostream &os, const String &prefix) const;

    Time theDuration;
    int32_t theXactCount = -1;
    BigSize theFillSize = BigSize(-1); // of cache-filling bytes
    GoalValRec theErrors;

protected:
    void commonMerge(const GoalRec &g);
};

inline std::ostream &operator<<(std::ostream &os, const GoalRec &g) {
    return g.print(os);
}

#endif
