// Ring buffer of items over the slots of an Array: items are read oldest first.
#ifndef TYXA_XSTD_RING_H
#define TYXA_XSTD_RING_H

#include "xstd/Array.h"
#include "xstd/Assert.h"

#include <cstdint>
#include <utility>

// The slot of an offset is the offset modulo the capacity. Offsets are
// normalised on writes only, so between writes theOutOff may pass the capacity.
template <class Item> class Ring : protected Array<Item> {
public:
    explicit Ring(int aCap = 0) : Array<Item>(aCap) {}

    int capacity() const { return theCapacity; }
    int count() const { return theInOff - theOutOff; }
    bool empty() const { return count() == 0; }
    bool full() const { return count() >= theCapacity; }

    // writes at the in offset; a ring without slots is always full
    void enqueue(Item item);
    // reads the oldest item
    Item dequeue();
    // grows the storage, keeping the items and their order
    void resize(int newCap);

protected:
    using Array<Item>::theItems;
    using Array<Item>::theCapacity;

    void normalizeOffsets();

    int32_t theInOff = 0;  // where the next item is written
    int32_t theOutOff = 0; // where the next item is read
};

template <class Item> void Ring<Item>::enqueue(Item item) {
    Assert(!full());
    theItems[theInOff % theCapacity] = std::move(item);
    ++theInOff;
    normalizeOffsets();
}

template <class Item> Item Ring<Item>::dequeue() {
    // also keeps a ring without slots from a modulo by zero
    Assert(!empty());
    Item item = std::move(theItems[theOutOff % theCapacity]);
    ++theOutOff;
    return item;
}

template <class Item> void Ring<Item>::normalizeOffsets() {
    Assert(theInOff > theOutOff && count() <= theCapacity);
    if (theOutOff >= theCapacity) {
        theOutOff %= theCapacity;
        theInOff %= theCapacity;
        if (theOutOff >= theInOff)
            theInOff += theCapacity;
    }
}

template <class Item> void Ring<Item>::resize(int newCap) {
    Assert(newCap >= theCapacity);
    const int oldCap = theCapacity;
    if (newCap == oldCap)
        return;

    if (empty()) {
        theInOff = theOutOff = 0;
    } else if (theOutOff >= oldCap) {
        // reads since the last write may have left the offsets unnormalised
        const int32_t shift = theOutOff / oldCap * oldCap;
        theOutOff -= shift;
        theInOff -= shift;
    }

    // carry every old slot over to the same place in the new storage
    this->theCount = oldCap;
    Array<Item>::resize(newCap);
    this->theCount = 0;

    if (!empty()) {
        // the wrapped part stays at the front, the rest moves to the end
        const int room = newCap - oldCap;
        this->moveItems(theOutOff + room, theOutOff, oldCap - theOutOff);
        theOutOff += room;
        theInOff += room;
    }
}

#endif
