// The readiness scanner over select(), with descriptor sets of FdSet::Capacity entries.
#ifndef TYXA_XSTD_SELECTSCANNER_H
#define TYXA_XSTD_SELECTSCANNER_H

#include "xstd/FdSet.h"
#include "xstd/FileScanner.h"

// Watches every registered descriptor in every scan; the minimum priority of a scan
// only limits its time-out checks. Descriptors from FdSet::Capacity up are refused.
class SelectScanner : public FileScanner {
public:
    const char *name() const override { return "select"; }
    // at most FdSet::Capacity descriptors
    void configure(int fdLimit) override;
    FileScanReserv setFD(int fd, int dir, FileScanUser *u) override;
    void clearFD(int fd, int dir) override;

protected:
    // the descriptors of one direction
    struct DirSet {
        FdSet registered;
        FdSet ready;
        int maxFd = -1;
        int count = 0;
    };

    int sweep(const Time *tout) override;
    FileScanUser *readyUser(int idx, int dir, int &fd) override;

    DirSet theDirs[2];
    // filled for each wait from the write direction's ready set
    FdSet theExceptions;
};

#endif
