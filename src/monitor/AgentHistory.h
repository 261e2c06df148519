// The last minute of relay records of one sender (IPv4 address and UDP port).
#ifndef TYXA_MONITOR_AGENTHISTORY_H
#define TYXA_MONITOR_AGENTHISTORY_H

#include "runtime/StatusRelayRec.h"
#include "xstd/Time.h"

#include <cstdint>

class AgentHistory {
public:
    static constexpr int TheCapacity = 60;

    // the oldest record gives way once the ring is full
    void add(const StatusRelayRec &rec);

    // records held, at most TheCapacity; never 0 once made by a record
    int count() const;
    // record j (from 0) is the j-th newest
    const StatusRelayRec &record(int j) const;
    const StatusRelayRec &newest() const { return record(0); }
    Time newestTime() const;

private:
    StatusRelayRec theRecords[TheCapacity];
    int64_t theAddCount = 0; // records ever added
};

#endif
