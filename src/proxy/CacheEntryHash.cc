#include "proxy/CacheEntryHash.h"

#include "base/ObjId.h"
#include "proxy/CacheEntry.h"
#include "xstd/Assert.h"

// -1, 0 or 1 as a's key orders before, with or after b's
static int CompareKeys(const ObjId &a, const ObjId &b) {
    const int32_t as[] = {a.name(), a.viserv(), a.world().counter(), a.world().mix(),
                          a.world().secs()};
    const int32_t bs[] = {b.name(), b.viserv(), b.world().counter(), b.world().mix(),
                          b.world().secs()};
    for (int i = 0; i < 5; ++i) {
        if (as[i] != bs[i])
            return as[i] < bs[i] ? -1 : 1;
    }
    return 0;
}

int32_t CacheEntryHash::BucketCount(const int32_t capacity) {
    Assert(capacity >= 0);
    const int64_t n = capacity;
    // Summed in 64 bits so that the assertion can catch a count beyond int32. Capacity 10 gives 10
    // + 3 + 7 = 20, made 21; capacity 0 gives 7, so find never divides by zero.
    const int64_t count = (n + n / 3 + 7) | 1;
    Assert(count <= INT32_MAX);
    return static_cast<int32_t>(count);
}

CacheEntryHash::CacheEntryHash(const int32_t capacity) {
    theBuckets.stretch(BucketCount(capacity));
}

bool CacheEntryHash::find(const ObjId &id, Loc &loc) {
    // a hash of INT32_MIN stays INT32_MIN: take the remainder unsigned
    const uint32_t bucket = static_cast<uint32_t>(id.hash()) % static_cast<uint32_t>(bucketCount());
    loc = &theBuckets[static_cast<int>(bucket)];
    while (*loc && CompareKeys((*loc)->id(), id) < 0)
        loc = &(*loc)->nextInIdx;
    return *loc && CompareKeys((*loc)->id(), id) == 0;
}

void CacheEntryHash::add(const Loc loc, CacheEntry *const e) {
    Assert(loc && e);
    Assert(!e->nextInIdx);
    e->nextInIdx = *loc;
    *loc = e;
    ++theCount;
}

void CacheEntryHash::add(CacheEntry *const e) {
    Loc loc = nullptr;
    const bool found = find(e->id(), loc);
    Assert(!found);
    add(loc, e);
}

CacheEntry *CacheEntryHash::del(const Loc loc) {
    Assert(loc && *loc);
    CacheEntry *const e = *loc;
    *loc = e->nextInIdx;
    e->nextInIdx = nullptr;
    --theCount;
    return e;
}
