// The robots' start-up scan: each visible server is offered until some process has
// produced objects for it; then the phase that the first robot locked is unlocked.
// Only the servers that some scan of the process was given count: robots without a
// public interest never scan, so their origins' public worlds may never grow.
#ifndef TYXA_RUNTIME_SERVERSCAN_H
#define TYXA_RUNTIME_SERVERSCAN_H

#include "xstd/Array.h"
#include "xstd/Ring.h"
#include "xstd/Time.h"

#include <cstdint>
#include <vector>

class ServerScan {
public:
    // scan requests answered by every scan of the process
    static int32_t TheRequestCount;
    // every scanned server was found ready, once per process
    static bool TheDone;

    // The viservs in an order shuffled by a process-wide generator with the default seed;
    // they join the servers that the process's scans wait for.
    void init(const Array<int32_t> &viservs);
    // the next viserv whose public world has no objects yet; -1 once there is none
    int32_t next();

    // scanned servers whose public world has objects
    int32_t readyCount() const;

private:
    // the servers some scan of the process was given
    static int32_t ScannedCount();
    // at level 5, every 45 seconds after the first call
    void reportProgress();
    // the completion line and the phase unlock, once every scanned server is ready
    void checkDone();

    // viserv indexes, each once, of every scan the process made
    static std::vector<int32_t> TheScanned;

    Ring<int32_t> theViservs;
    Time theReportTime; // when the next progress line is due; unset before the first call
};

#endif
