// When a phase ends: the "Goal" record.
#ifndef TYXA_WKX_GOALSYM_H
#define TYXA_WKX_GOALSYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/BigSize.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <memory>

// Members: duration (time), xactions (int), fill_size (size), errors (float).
class GoalSym : public WkxRecSym {
public:
    GoalSym();
    GoalSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "Goal", besides what a record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    Time duration() const;
    bool xactions(int &count) const;
    bool fillSize(BigSize &size) const;
    // A value below 1 is a ratio of the transactions (0.01 for one percent),
    // one of at least 1 a number of errors (truncated); only the matching
    // out-argument is written.
    bool errors(double &ratio, int &count) const;
};

#endif
