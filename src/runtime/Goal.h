// When a phase ends: its duration, transactions, fill size or errors reach the goal's.
#ifndef TYXA_RUNTIME_GOAL_H
#define TYXA_RUNTIME_GOAL_H

#include "base/GoalRec.h"

class StatPhase;

class Goal : public GoalRec {
public:
    // the application fills cfg from the Goal record; unset parts are negative
    void configure(const GoalRec &cfg) { GoalRec::operator=(cfg); }

    // An empty goal is never reached; an error ratio counts only in goals of
    // at least 1000 transactions.
    bool reached(const StatPhase &phase) const;
};

#endif
