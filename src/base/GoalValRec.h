// The error part of a phase goal: a ratio of transactions and a count.
#ifndef TYXA_BASE_GOALVALREC_H
#define TYXA_BASE_GOALVALREC_H

#include "base/LogStorable.h"
#include "xstd/String.h"

#include <cstdint>
#include <iosfwd>

// A negative value is unset; the ratio comes back from the log a little
// below -1, so it is never compared with -1 itself.
class GoalValRec : public LogStorable {
public:
    bool ratioSet() const { return theRatio >= 0; }
    bool countSet() const { return theCount >= 0; }
    bool set() const { return ratioSet() || countSet(); }

    GoalValRec &merge(const GoalValRec &g);

    void store(OLog &log) const override;
    void load(ILog &log) override;

    // a positive ratio in percent, else a positive count, else "<none>"
    std::ostream &print(std::ostream &os) const;
    std::ostream &report(std::ostream &os, const String &prefix) const;

    double theRatio = -1;  // of transactions
    int32_t theCount = -1; // of errors
};

inline std::ostream &operator<<(std::ostream &os, const GoalValRec &g) {
    return g.print(os);
}

#endif
