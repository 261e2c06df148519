// The statistics cycle: every period, stores the interval records, prints the
// interval line and reports the interval to the status notifier.
#ifndef TYXA_RUNTIME_STATCYCLE_H
#define TYXA_RUNTIME_STATCYCLE_H

#include "base/StatIntvlRec.h"
#include "runtime/StatIntvl.h"
#include "xstd/Time.h"

class StatusNotifier;

// The next interval starts when the cycle wakes, so late wake-ups add up.
class StatCycle : public StatIntvl {
public:
    ~StatCycle() override;

    void period(const Time &aPeriod) { thePeriod = aPeriod; }
    // receives every closed interval; not owned
    void owner(StatusNotifier *anOwner) { theOwner = anOwner; }

    void start();
    // closes the interval: stores, prints, notifies and restarts the records
    void checkpoint();

    void wakeUp(const Alarm &alarm) override;
    const StatIntvlRec &rec(int cat) const override;
    StatIntvlRec &rec(int cat) override;

protected:
    // the console line of the interval
    void printLine(const StatIntvlRec &r) const;
    void notifyOwner(int cat) const;

    StatIntvlRec theRecs[lgcEnd];
    StatusNotifier *theOwner = nullptr;
    Time thePeriod;
};

#endif
