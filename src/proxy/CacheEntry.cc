#include "proxy/CacheEntry.h"

#include "base/ResetFarm.h"
#include "proxy/Cache.h"
#include "proxy/DistrPoint.h"
#include "xstd/Assert.h"
#include "xstd/Global.h"

namespace {

ObjFarm<CacheEntry> MakeEntryFarm() {
    return ObjFarm<CacheEntry>(std::make_unique<ResetFarm<CacheEntry>>());
}

Global<ObjFarm<CacheEntry>> TheEntryFarmStore(&MakeEntryFarm);

} // namespace

GlobalLife &TheEntryFarmLife = TheEntryFarmStore;
ObjFarm<CacheEntry> &TheEntryFarm = TheEntryFarmStore.place();

CacheEntry::CacheEntry() = default;

CacheEntry::~CacheEntry() {
    Assert(isolated());
    Assert(!theDistrPoint);
    Assert(!nextInIdx);
}

DistrPoint *CacheEntry::distrPoint(Cache *const cache) {
    Assert(!theDistrPoint);
    theDistrPoint = std::make_unique<DistrPoint>(cache, this);
    return theDistrPoint.get();
}

void CacheEntry::noteDistrPointDone(DistrPoint *const dp) {
    Assert(dp == theDistrPoint.get());
    // Taken before the reset below, which deletes dp, because the release still needs the cache.
    Cache *const cache = dp->cache();
    Assert(cache);
    theDistrPoint.reset();
    // a stored entry stays in its cache; any other is free now
    if (isolated())
        cache->releaseEntry(this);
}

void CacheEntry::reset() {
    Assert(!theDistrPoint);
    nextInIdx = nullptr;
    theId.clear();
    theLmt = Time();
    theExpires = Time();
    theObjSize = -1;
}
