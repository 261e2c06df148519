// A statistics interval: one record per log category, kept up to date from the event channels.
#ifndef TYXA_RUNTIME_STATINTVL_H
#define TYXA_RUNTIME_STATINTVL_H

#include "runtime/BcastRcver.h"
#include "runtime/LogCat.h"
#include "xstd/AlarmUser.h"
#include "xstd/Time.h"

#include <cstdint>

class OLog;
class StatIntvlRec;

// Subclasses hold the records and start listening when they start.
class StatIntvl : public AlarmUser, public BcastRcver {
public:
    // marks the category as used by this process
    static void enableCat(int cat);

    StatIntvl();

    virtual const StatIntvlRec &rec(int cat) const = 0;
    virtual StatIntvlRec &rec(int cat) = 0;

    // the time since start (zero when the clock is behind it) for every used category
    void setDuration(const Time &start);
    // one entry per used category, in ascending order, tagged tag + (category << 16)
    void storeRecs(OLog &log, int32_t tag) const;

    void noteConnEvent(BcastChannel *ch, const Connection *c) override;
    void noteXactEvent(BcastChannel *ch, const Xaction *x) override;
    void noteIcpXactEvent(BcastChannel *ch, const IcpXaction *x) override;

protected:
    void noteXactEnd(StatIntvlRec &r, const Xaction &x);

    Time theIntvlStart; // unset until the interval starts
};

// the categories that this process uses; all clear until the program enables its sides
extern bool TheCatUsed[lgcEnd];
// the category whose lines the console shows; 0 shows none
extern int TheConsoleCat;

#endif
