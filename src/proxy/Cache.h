// The proxy's object cache: which objects it holds and how large they are, never their bytes.
#ifndef TYXA_PROXY_CACHE_H
#define TYXA_PROXY_CACHE_H

#include "proxy/CacheEntry.h"
#include "runtime/AgentCache.h"
#include "runtime/IcpCache.h"
#include "xstd/BigSize.h"
#include "xstd/Queue.h"

#include <cstdint>
#include <memory>

class Agent;
class CacheEntryHash;
class CacheFetcher;
class DistrPoint;
class DistrPointReader;
class DistrPointUser;
class ObjId;
struct CacheCfg;

// Entries are replaced in the order they were stored; hits do not move them. An entry
// is indexed exactly when it is queued, and then its size is known.
class Cache : public IcpCache, public AgentCache {
public:
    // the cache of an agent of the proxy program, which attaches no other kind
    static Cache &Of(const Agent &agent);

    Cache();
    Cache(const Cache &) = delete;
    Cache &operator=(const Cache &) = delete;
    // stored entries that no transfer uses go back to TheEntryFarm; points end first
    ~Cache() override;

    // Takes the capacity and pre-allocates for capacity/10240 objects; once.
    void configure(const CacheCfg &cfg);
    // the robot that fetches missed objects; set once
    void client(CacheFetcher *aClient);
    CacheFetcher *client() const { return theClient; }

    const BigSize &capacity() const { return theCapacity; }
    const BigSize &usedSize() const { return theUsedSize; }
    BigSize space() const;
    const CacheEntryHash *index() const { return theIndex.get(); }

    bool cached(const ObjId &oid) const override;
    // the stored entry for the id, or null
    CacheEntry *cachedEntry(const ObjId &oid) const;
    // false for an id already stored or an object larger than the capacity
    bool store(CacheEntry *e);
    // false when the entry's id is not stored
    bool purgeEntry(CacheEntry *e);
    // drops the stored entry of the id, if any; one still in use goes back when its point finishes
    void purgeId(const ObjId &oid);
    // the point the reader is attached to
    DistrPoint *addReader(const ObjId &oid, DistrPointReader *r);
    // the point of a new entry the writer is attached to; callers purge a stored one first
    DistrPoint *addWriter(const ObjId &oid, DistrPointUser *w);
    void releaseEntry(CacheEntry *e);

private:
    DistrPoint *distrPoint(const ObjId &oid, bool create);
    // the point of an unstored copy of a stored entry, ready with the whole object
    DistrPoint *copyPoint(const CacheEntry &e);

    std::unique_ptr<CacheEntryHash> theIndex;
    Queue<CacheEntry, Cache> theQueue; // newest at the front
    CacheFetcher *theClient = nullptr;
    BigSize theCapacity;
    BigSize theUsedSize;
};

#endif
