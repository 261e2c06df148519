#include "monitor/AgentHistory.h"

#include "xstd/Assert.h"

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
