/*
 * Keeps one sender's latest relay records in a ring where add() overwrites the oldest and record()
 * counts back from the newest. Bucket() gives the key by which senders are grouped.
 */
#include "monitor/AgentHistory.h"

#include "xstd/Assert.h"

#include <arpa/inet.h>

AgentHistory::AgentHistory(const int32_t anAddrN, const int32_t aPort)
    : theAddrN(anAddrN), thePort(aPort) {}

bool AgentHistory::sameSender(const int32_t addrN, const int32_t port) const {
    return theAddrN == addrN && thePort == port;
}

int AgentHistory::Bucket(const int32_t addrN) {
    return static_cast<int>(ntohl(static_cast<uint32_t>(addrN)) >> 24);
}

int AgentHistory::bucket() const {
    return Bucket(theAddrN);
}

void AgentHistory::add(const StatusRelayRec &rec) {
    theRecords[theAddCount % TheCapacity] = rec;
    ++theAddCount;
}

int AgentHistory::count() const {
    return theAddCount < TheCapacity ? static_cast<int>(theAddCount) : TheCapacity;
}

const StatusRelayRec &AgentHistory::record(const int j) const {
    Assert(0 <= j && j < count());
    // After 61 adds the newest record is at (61 - 1 - 0) % 60 = 0 and the oldest, j = 59, at 1.
    return theRecords[(theAddCount - 1 - j) % TheCapacity];
}

Time AgentHistory::newestTime() const {
    const StatusRelayRec &rec = newest();
    return Time(rec.theRcvSec, rec.theRcvUsec);
}
