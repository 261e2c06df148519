/*
 * Keeps the seconds last stored for private objects in a hash where an object can sit in one slot
 * only, so lookups need no probing. store() queues each slot it fills, and a full ring gives up
 * its oldest slot before the next insertion.
 */
#include "runtime/PrivCache.h"

#include "base/ObjId.h"
#include "xstd/Assert.h"

PrivCache::PrivCache(const int32_t aCapacity) {
    Assert(aCapacity >= 0);
    if (aCapacity > 0)
        capacity(aCapacity);
}

void PrivCache::capacity(const int32_t n) {
    Assert(theSlots.empty());
    Assert(0 <= n && n <= TheMaxCapacity);
    theSlots = Ring<uint32_t>(n);
    theHash = Array<Entry>();
    if (n > 0)
        theHash.stretch(4 * n + 3);
}

uint32_t PrivCache::slotOf(const ObjId &oid) const {
    // Callers leave first when the hash is empty, so the divisor is positive. With capacity 2
    // there are 11 entries, and hash 25 lands in slot 3.
    return static_cast<uint32_t>(oid.hash()) % static_cast<uint32_t>(theHash.count());
}

Time PrivCache::lookup(const ObjId &oid) const {
    if (theHash.empty() || oid.name() <= 0)
        return Time();
    const Entry &e = theHash[static_cast<int32_t>(slotOf(oid))];
    // Different objects can share a slot, so both name and world hash must agree.
    if (e.name != oid.name() || e.worldHash != oid.world().hash())
        return Time();
    return Time(e.value, 0);
}

void PrivCache::store(const ObjId &oid, const Time &t) {
    Assert(oid.name() > 0);
    if (theHash.empty())
        return;

    // eviction comes first, even when the new object finds its slot taken
    if (theSlots.full())
        theHash[static_cast<int32_t>(theSlots.dequeue())].name = -1;

    const uint32_t slot = slotOf(oid);
    Entry &e = theHash[static_cast<int32_t>(slot)];
    if (e.name != 0 && e.name != -1)
        return;
    e.name = oid.name();
    e.worldHash = oid.world().hash();
    e.value = t.tv_sec;
    // Queued only once the entry is filled: a slot queued twice would later evict an entry before
    // its turn.
    theSlots.enqueue(slot);
}
