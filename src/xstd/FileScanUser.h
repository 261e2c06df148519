// What an object that waits for descriptor readiness is told by the scanner.
#ifndef TYXA_XSTD_FILESCANUSER_H
#define TYXA_XSTD_FILESCANUSER_H

#include "xstd/Time.h"

// The base notices fail an assertion: a user overrides every notice it can get.
class FileScanUser {
public:
    virtual ~FileScanUser();

    virtual void noteReadReady(int fd);
    virtual void noteWriteReady(int fd);
    // the descriptor has been idle for at least its time-out
    virtual void noteTimeout(int fd, Time idle);
};

#endif
