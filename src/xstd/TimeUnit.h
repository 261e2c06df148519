// The units of relative times, and the values made of a number and one of them.
#ifndef TYXA_XSTD_TIMEUNIT_H
#define TYXA_XSTD_TIMEUNIT_H

#include <cstdint>

class Time;

// msec, ms, sec, s, min, hour, hr, day and year, as options and configurations spell them
struct TimeUnit {
    // null for a name that is no unit
    static const TimeUnit *Find(const char *name);

    const char *name;
    int32_t secs; // 0 for milliseconds
};

// A number and a unit ("1.5min", "250ms"); a unit alone is one of it, and "0" alone is
// the zero time. False for anything else and for a time beyond the 32-bit seconds.
bool ParseTimeValue(const char *text, Time &t);

#endif
