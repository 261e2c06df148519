// An object's modification and expiry times as its life-cycle model gives them.
#ifndef TYXA_BASE_OBJTIMES_H
#define TYXA_BASE_OBJTIMES_H

#include "xstd/Time.h"

class OLog;

class ObjTimes {
public:
    const Time &lmt() const { return theLmt; }
    const Time &exp() const { return theExp; }
    // Whether the reply shows the modification time.
    bool showLmt() const { return theShowLmt; }

    void lmt(const Time &aLmt) { theLmt = aLmt; }
    void exp(const Time &anExp) { theExp = anExp; }
    void showLmt(const bool on) { theShowLmt = on; }

    void reset() { *this = ObjTimes(); }

    void store(OLog &log) const;

private:
    Time theLmt;
    Time theExp;
    bool theShowLmt = false;
};

#endif
