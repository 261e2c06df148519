// Object ids with chosen keys and caches with chosen capacities, for the proxy cache tests.
#ifndef TYXA_TESTS_PROXY_CACHETESTUTIL_H
#define TYXA_TESTS_PROXY_CACHETESTUTIL_H

#include "base/ObjId.h"
#include "base/UniqId.h"
#include "proxy/Cache.h"
#include "proxy/CacheEntry.h"
#include "runtime/CacheCfg.h"
#include "xstd/BigSize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

// Type 0 keeps the world out of the hash: the bucket of a positive name is name % buckets.
inline ObjId keyId(const int32_t name, const int32_t viserv = 0, const UniqId &world = UniqId()) {
    ObjId oid;
    oid.type(0);
    oid.name(name);
    oid.viserv(viserv);
    oid.world(world);
    return oid;
}

// a cache of that capacity; an unset capacity without one
inline void configureCache(Cache &cache, const BigSize *capacity) {
    CacheCfg cfg;
    if (capacity)
        cfg.capacity = *capacity;
    cache.configure(cfg);
}

inline void configureCache(Cache &cache, const BigSize &capacity) {
    configureCache(cache, &capacity);
}

// a free entry for the object, of a known size
inline CacheEntry *sizedEntry(const ObjId &oid, const int32_t size) {
    CacheEntry *const e = TheEntryFarm.get();
    e->id(oid);
    e->objSize(size);
    return e;
}

#endif
