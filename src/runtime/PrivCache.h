// A robot's memory of the times it stored for its private objects, for If-Modified-Since
// requests: a fixed hash of 4 * capacity + 3 entries and a ring of the used ones, oldest first.
#ifndef TYXA_RUNTIME_PRIVCACHE_H
#define TYXA_RUNTIME_PRIVCACHE_H

#include "xstd/Array.h"
#include "xstd/Ring.h"
#include "xstd/Time.h"

#include <cstdint>

class ObjId;

// The first stored time of an object stays until the entry is evicted, and an object
// whose slot another one holds is not stored. A cache without capacity keeps nothing.
class PrivCache {
public:
    // keeps the hash size within int32
    static constexpr int32_t TheMaxCapacity = (INT32_MAX - 3) / 4;

    explicit PrivCache(int32_t aCapacity = 0);

    int32_t capacity() const { return theSlots.capacity(); }
    // sizes an empty cache; 0 <= n <= TheMaxCapacity
    void capacity(int32_t n);

    // the stored seconds, or the unset time
    Time lookup(const ObjId &oid) const;
    // the time's seconds for the object, whose name must be positive
    void store(const ObjId &oid, const Time &t);

private:
    struct Entry {
        int32_t name = 0; // 0 free, -1 evicted
        int32_t worldHash = 0;
        int32_t value = 0;
    };

    // never negative, whatever the object's hash
    uint32_t slotOf(const ObjId &oid) const;

    // slot numbers are as wide as the hash needs, for any capacity
    Ring<uint32_t> theSlots;
    Array<Entry> theHash;
};

#endif
