// What the proxy cache knows of one object: its identifier, its size, the origin's times and
// its distribution point.
#ifndef TYXA_PROXY_CACHEENTRY_H
#define TYXA_PROXY_CACHEENTRY_H

#include "base/ObjFarm.h"
#include "base/ObjId.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"
#include "xstd/QueueItem.h"
#include "xstd/Time.h"

#include <cstdint>
#include <memory>

class Cache;
class DistrPoint;

// The queue links place a stored entry in its cache's replacement queue.
class CacheEntry : public QueueItem {
public:
    CacheEntry();
    CacheEntry(const CacheEntry &) = delete;
    CacheEntry &operator=(const CacheEntry &) = delete;
    // only a free entry is destroyed: unqueued, unindexed, without a point
    ~CacheEntry();

    const ObjId &id() const { return theId; }
    void id(const ObjId &anId) { theId = anId; }
    // -1 while not yet known
    int32_t objSize() const { return theObjSize; }
    void objSize(int32_t aSize) { theObjSize = aSize; }
    // the origin's Last-Modified and Expires; unset when it sent none
    const Time &lmt() const { return theLmt; }
    const Time &expires() const { return theExpires; }
    void times(const Time &aLmt, const Time &anExpires) {
        theLmt = aLmt;
        theExpires = anExpires;
    }

    DistrPoint *distrPoint() const { return theDistrPoint.get(); }
    // makes the entry's point; it has none yet
    DistrPoint *distrPoint(Cache *cache);
    // Deletes the finished point; an entry that is not stored goes back to TheEntryFarm.
    void noteDistrPointDone(DistrPoint *dp);

    void reset();

    CacheEntry *nextInIdx = nullptr; // the next entry of the same index chain

private:
    std::unique_ptr<DistrPoint> theDistrPoint;
    ObjId theId;
    Time theLmt;
    Time theExpires;
    int32_t theObjSize = -1;
};

// the pool of entries; get resets the entry it gives
extern ObjFarm<CacheEntry> &TheEntryFarm;
extern GlobalLife &TheEntryFarmLife;
static GlobalUse TheEntryFarmUse(TheEntryFarmLife);

#endif
