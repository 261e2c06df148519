// The robots' start-up scan: each visible server is offered until some process has
// produced objects for it; then the phase that the first robot locked is unlocked.
#ifndef TYXA_RUNTIME_SERVERSCAN_H
#define TYXA_RUNTIME_SERVERSCAN_H

#include "xstd/Array.h"
#include "xstd/Ring.h"
#include "xstd/Time.h"

#include <cstdint>

class ServerScan {
public:
    // scan requests answered by every scan of the process
    static int32_t TheRequestCount;
    // every visible server was found ready, once per process
    static bool TheDone;

    // the viservs in an order shuffled by a process-wide generator with the default seed
    void init(const Array<int32_t> &viservs);
    // the next viserv whose public world has no objects yet; -1 once there is none
    int32_t next();

    // visible servers whose public world has objects
    int32_t readyCount() const;

private:
    // at level 5, every 45 seconds after the first call
    void reportProgress();
    // the completion line and the phase unlock, once every visible server is ready
    void checkDone();

    Ring<int32_t> theViservs;
    Time theReportTime; // when the next progress line is due; unset before the first call
};

#endif
