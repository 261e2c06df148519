// The scanner's record of one descriptor number: its user, time-out and priority.
#ifndef TYXA_XSTD_FILESCANENTRY_H
#define TYXA_XSTD_FILESCANENTRY_H

#include "xstd/Time.h"

#include <cstdint>

class FileScanUser;

// A default-built entry is cleared: no user, no time-out, priority 3.
class FileScanEntry {
public:
    static constexpr int32_t ActivePriority = 3;

    // one more direction for the user, who must be the one already holding the entry
    void reserve(FileScanUser *aUser, const Time &now);
    // one direction fewer; the last release clears the entry
    void release(const Time &now);
    // found ready
    void markActive(const Time &now);

    FileScanUser *user() const { return theUser; }
    int32_t resCount() const { return theResCount; }
    const Time &timeout() const { return theTimeout; }
    const Time &lastActivity() const { return theLastActivity; }
    int32_t priority() const { return thePriority; }

    void timeout(const Time &tout) { theTimeout = tout; }
    void priority(int32_t level) { thePriority = level; }

private:
    FileScanUser *theUser = nullptr;
    Time theTimeout = Time(-1, -1);
    Time theLastActivity;
    int32_t theResCount = 0;
    int32_t thePriority = ActivePriority;
};

#endif
