// The readiness scanner over poll(), which waits only on descriptors of the scan's priority.
#ifndef TYXA_XSTD_POLLSCANNER_H
#define TYXA_XSTD_POLLSCANNER_H

#include "xstd/Array.h"
#include "xstd/FileScanner.h"

#include <poll.h>

#include <cstdint>

// A scan waits on the reserved descriptors whose priority is at least the scan's
// minimum, so descriptors lowered below it are neither watched nor timed out.
class PollScanner : public FileScanner {
public:
    const char *name() const override { return "poll"; }
    void configure(int fdLimit) override;
    FileScanReserv setFD(int fd, int dir, FileScanUser *u) override;
    void clearFD(int fd, int dir) override;

protected:
    int sweep(const Time *tout) override;
    FileScanUser *readyUser(int idx, int dir, int &fd) override;

    // record i watches descriptor i
    Array<pollfd> thePollees;
    // the records of the wait in progress
    Array<pollfd> theWaitees;
    // negative descriptors poll() gave back
    int32_t theBadFdCount = 0;
};

#endif
