// The process's CPU times, maximum resident size and page faults.
#ifndef TYXA_XSTD_RESOURCEUSAGE_H
#define TYXA_XSTD_RESOURCEUSAGE_H

#include "xstd/Time.h"

#include <cstdint>
#include <iosfwd>

class String;

class ResourceUsage {
public:
    static ResourceUsage Current();

    ResourceUsage() = default;
    ResourceUsage(const Time &aSysTime, const Time &aUsrTime, int32_t aMaxResSize,
                  int32_t aPageFaults)
        : theSysTime(aSysTime), theUsrTime(aUsrTime), theMaxResSize(aMaxResSize),
          thePageFaults(aPageFaults) {}

    const Time &sysTime() const { return theSysTime; }
    const Time &usrTime() const { return theUsrTime; }
    // in kilobytes
    int32_t maxResSize() const { return theMaxResSize; }
    // faults that needed physical input or output
    int32_t pageFaults() const { return thePageFaults; }

    // one line per item, each beginning with the prefix
    std::ostream &print(std::ostream &os, const String &prefix) const;

private:
    Time theSysTime{0, 0};
    Time theUsrTime{0, 0};
    int32_t theMaxResSize = 0;
    int32_t thePageFaults = 0;
};

#endif
