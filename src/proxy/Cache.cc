#include "proxy/Cache.h"

#include "proxy/CacheEntryHash.h"
#include "proxy/DistrPoint.h"
#include "proxy/DistrPointReader.h"
#include "runtime/Agent.h"
#include "runtime/CacheCfg.h"
#include "runtime/Comment.h"
#include "xstd/Array.h"
#include "xstd/Assert.h"

#include <cmath>
#include <ostream>

// the most objects whose index buckets an int32 still counts
static constexpr double TheMaxObjects = 1610612730;

Cache &Cache::Of(const Agent &agent) {
    AgentCache *const cache = agent.cache();
    Assert(cache);
    return *static_cast<Cache *>(cache);
}

Cache::Cache() : theQueue(this) {}

Cache::~Cache() {
    while (CacheEntry *const e = theQueue.back()) {
        const bool purged = purgeEntry(e);
        Assert(purged);
        if (!e->distrPoint())
            releaseEntry(e);
    }
}

void Cache::configure(const CacheCfg &cfg) {
    Assert(theCapacity == 0 && !theIndex);
    theCapacity = cfg.capacity;
    const double objects = std::floor(theCapacity.byted() / 10240);
    const int32_t n = static_cast<int32_t>(std::fmax(0, std::fmin(objects, TheMaxObjects)));
    Comment(5) << "pre-allocating cache structures for at least " << n << " objects" << endc;
    TheEntryFarm.reserve(n);
    TheEntryFarm.farm().stock(n);
    theIndex = std::make_unique<CacheEntryHash>(n);
}

void Cache::client(CacheFetcher *const aClient) {
    Assert(!theClient);
    theClient = aClient;
}

BigSize Cache::space() const {
    return theUsedSize < theCapacity ? theCapacity - theUsedSize : BigSize(0);
}

bool Cache::cached(const ObjId &oid) const {
    return cachedEntry(oid) != nullptr;
}

CacheEntry *Cache::cachedEntry(const ObjId &oid) const {
    CacheEntryHash::Loc loc = nullptr;
    return theIndex && theIndex->find(oid, loc) ? *loc : nullptr;
}

bool Cache::store(CacheEntry *const e) {
    Assert(e);
    Assert(theIndex);
    if (cachedEntry(e->id()))
        return false;
    const int32_t sz = e->objSize();
    Assert(sz >= 0);
    if (BigSize(sz) > theCapacity)
        return false;
    while (space() < BigSize(sz)) {
        CacheEntry *const v = theQueue.back();
        Assert(v);
        const bool purged = purgeEntry(v);
        Assert(purged);
        // an entry still being distributed goes back when its point finishes
        if (!v->distrPoint())
            releaseEntry(v);
    }
    // evictions may have relinked the chain, so the position is searched afresh
    theIndex->add(e);
    theUsedSize += BigSize(sz);
    Assert(e->isolated());
    theQueue.enqueue(e);
    return true;
}

bool Cache::purgeEntry(CacheEntry *const e) {
    Assert(e);
    Assert(theIndex);
    CacheEntryHash::Loc loc = nullptr;
    if (!theIndex->find(e->id(), loc))
        return false;
    Assert(*loc == e);
    theIndex->del(loc);
    const int32_t sz = e->objSize();
    Assert(sz >= 0);
    // This must be the size that store added, so objSize may not change while an entry is stored.
    // DistrPoint::addWriter sets it to -1, hence the purge before a stored object gets a writer.
    theUsedSize -= BigSize(sz);
    theQueue.dequeue(e);
    return true;
}

void Cache::purgeId(const ObjId &oid) {
    CacheEntry *const e = cachedEntry(oid);
    if (!e)
        return;
    const bool purged = purgeEntry(e);
    Assert(purged);
    if (!e->distrPoint())
        releaseEntry(e);
}

DistrPoint *Cache::addReader(const ObjId &oid, DistrPointReader *const r) {
    Assert(r);
    if (CacheEntry *const e = cachedEntry(oid)) {
        DistrPoint *dp = distrPoint(oid, false);
        // one entry serves one reader: a second one gets a point on a copy of the entry
        if (dp->reader())
            dp = copyPoint(*e);
        dp->addReader(r);
        Assert(!dp->writer());
        Assert(dp->readySize() >= 0);
        return dp;
    }
    DistrPoint *const dp = distrPoint(oid, true);
    dp->addReader(r);
    dp->noteMiss();
    return dp;
}

DistrPoint *Cache::addWriter(const ObjId &oid, DistrPointUser *const w) {
    Assert(w);
    DistrPoint *const dp = distrPoint(oid, true);
    dp->addWriter(w);
    return dp;
}

void Cache::releaseEntry(CacheEntry *const e) {
    TheEntryFarm.put(e);
}

DistrPoint *Cache::copyPoint(const CacheEntry &e) {
    CacheEntry *const copy = TheEntryFarm.get();
    copy->id(e.id());
    copy->times(e.lmt(), e.expires());
    copy->objSize(e.objSize());
    DistrPoint *const dp = copy->distrPoint(this);
    dp->noteReadySize(copy->objSize());
    return dp;
}

DistrPoint *Cache::distrPoint(const ObjId &oid, const bool create) {
    CacheEntry *e = cachedEntry(oid);
    if (!e && !create)
        return nullptr;
    if (!e) {
        e = TheEntryFarm.get();
        e->id(oid);
    }
    Assert(e);
    DistrPoint *dp = e->distrPoint();
    if (!dp) {
        dp = e->distrPoint(this);
        // A fresh entry has size -1 and is skipped, or its reader would be told of data before any
        // arrived.
        if (e->objSize() >= 0)
            dp->noteReadySize(e->objSize());
    }
    Assert(dp);
    return dp;
}
