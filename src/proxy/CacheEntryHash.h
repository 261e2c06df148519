// The proxy cache's index of stored entries: chained buckets, each chain ordered by key.
#ifndef TYXA_PROXY_CACHEENTRYHASH_H
#define TYXA_PROXY_CACHEENTRYHASH_H

#include "xstd/Array.h"

#include <cstdint>

class CacheEntry;
class ObjId;

// The key of an id is its name, viserv and world; type, target and flags take no part.
// The table never grows: more entries than it was made for lengthen the chains.
class CacheEntryHash {
public:
    // the link that points at the chain member where a search stopped
    using Loc = CacheEntry **;

    // N + N/3 + 7, made odd
    static int32_t BucketCount(int32_t capacity);

    explicit CacheEntryHash(int32_t capacity);
    CacheEntryHash(const CacheEntryHash &) = delete;
    CacheEntryHash &operator=(const CacheEntryHash &) = delete;

    int32_t bucketCount() const { return theBuckets.count(); }
    int32_t count() const { return theCount; }

    // whether an entry with the id's key is indexed; loc is where it is or would go
    bool find(const ObjId &id, Loc &loc);
    void add(Loc loc, CacheEntry *e);
    // e's key must not be indexed yet
    void add(CacheEntry *e);
    // unlinks the entry at loc and gives it
    CacheEntry *del(Loc loc);

private:
    Array<CacheEntry *> theBuckets;
    int32_t theCount = 0;
};

#endif
