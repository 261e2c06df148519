// The time-stamp entry of the binary log: a time and two transaction counters.
#ifndef TYXA_BASE_OLOGTIMESTAMP_H
#define TYXA_BASE_OLOGTIMESTAMP_H

#include "xstd/Time.h"

#include <cstdint>
#include <iosfwd>

class ILog;
class OLog;

class OLogTimeStamp {
public:
    // stores the current clock time, not theTime
    void store(OLog &log) const;
    void load(ILog &log);

    // theTime, or the current clock time while theTime is unset
    Time time() const;

    // "<xacts>:<elapsed since start>:<errors>"
    std::ostream &print(std::ostream &os) const;

    Time theTime;
    int32_t theXactCount = 0; // transactions ended since the process started
    int32_t theErrCount = 0;  // transactions failed since the process started
};

inline std::ostream &operator<<(std::ostream &os, const OLogTimeStamp &ts) {
    return ts.print(os);
}

extern OLogTimeStamp TheOLogTimeStamp;

#endif
