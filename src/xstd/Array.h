// Growable array of items kept by value: 16 slots first, then doubling.
#ifndef TYXA_XSTD_ARRAY_H
#define TYXA_XSTD_ARRAY_H

#include "xstd/Assert.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

// Items must be default-constructible; new slots hold value-initialised items
// (zero bytes for scalars, pointers and plain records). Indexing is unchecked.
// The destructor frees the storage only: pointed-to objects belong to the owner.
template <class Item> class Array {
public:
    Array() = default;
    explicit Array(int aCap) {
        // nothing to allocate for 0, which also spares the compiler a null copy
        if (aCap != 0)
            resize(aCap);
    }
    Array(const Array &other) { copyFrom(other); }
    Array(Array &&other) noexcept { takeFrom(other); }
    Array &operator=(const Array &other);
    Array &operator=(Array &&other) noexcept;

    int count() const { return theCount; }
    int capacity() const { return theCapacity; }
    bool empty() const { return theCount == 0; }

    Item &operator[](int idx) { return theItems[idx]; }
    const Item &operator[](int idx) const { return theItems[idx]; }
    Item &last();
    const Item &last() const;
    Item *items() { return theItems.get(); }
    const Item *items() const { return theItems.get(); }

    // reallocates to newCap slots, keeping the items in use
    void resize(int newCap);
    // to 16 slots when there are none, else to twice as many
    void grow();
    void append(Item item);
    // gives the last item and drops it
    Item pop();
    // drops the last n items
    void pop(int n);
    // sets the number of items in use
    void count(int aCount);
    // like count(), resizing first when the capacity is smaller
    void stretch(int aCount);
    // fills the bytes of the slots from idx up to the capacity
    void memset(int byte, int idx = 0);
    // moves n items from slot from to slot to; the ranges may overlap
    void moveItems(int to, int from, int n);

protected:
    static constexpr bool ByteCopy = std::is_trivially_copyable<Item>::value;

    static void transfer(Item *to, Item *from, int n);
    void copyFrom(const Array &other);
    void takeFrom(Array &other);

    std::unique_ptr<Item[]> theItems;
    int32_t theCapacity = 0;
    int32_t theCount = 0;
};

template <class Item> Array<Item> &Array<Item>::operator=(const Array &other) {
    if (this != &other)
        copyFrom(other);
    return *this;
}

template <class Item> Array<Item> &Array<Item>::operator=(Array &&other) noexcept {
    if (this != &other)
        takeFrom(other);
    return *this;
}

template <class Item> Item &Array<Item>::last() {
    Assert(theCount > 0);
    return theItems[theCount - 1];
}

template <class Item> const Item &Array<Item>::last() const {
    Assert(theCount > 0);
    return theItems[theCount - 1];
}

template <class Item> void Array<Item>::resize(int newCap) {
    Assert(newCap >= theCount);
    // value-initialised, so the slots past the count read as zero
    std::unique_ptr<Item[]> newItems;
    if (newCap > 0) {
        newItems = std::make_unique<Item[]>(newCap);
        transfer(newItems.get(), theItems.get(), theCount);
    }
    theItems = std::move(newItems);
    theCapacity = newCap;
}

template <class Item> void Array<Item>::grow() {
    if (theCapacity <= 0) {
        resize(16);
    } else {
        Assert(theCapacity <= INT32_MAX / 2);
        resize(2 * theCapacity);
    }
}

template <class Item> void Array<Item>::append(Item item) {
    // item is a copy, so appending one of our own items survives the regrowth
    if (theCount >= theCapacity)
        grow();
    theItems[theCount++] = std::move(item);
}

template <class Item> Item Array<Item>::pop() {
    Assert(theCount > 0);
    return std::move(theItems[--theCount]);
}

template <class Item> void Array<Item>::pop(int n) {
    Assert(theCount >= n);
    Assert(n >= 0);
    theCount -= n;
}

template <class Item> void Array<Item>::count(int aCount) {
    Assert(aCount <= theCapacity);
    Assert(aCount >= 0);
    theCount = aCount;
}

template <class Item> void Array<Item>::stretch(int aCount) {
    if (theCapacity < aCount)
        resize(aCount);
    count(aCount);
}

template <class Item> void Array<Item>::memset(int byte, int idx) {
    static_assert(std::is_trivially_copyable<Item>::value, "memset needs plain items");
    Assert(0 <= idx && idx <= theCapacity);
    if (idx < theCapacity)
        std::memset(static_cast<void *>(theItems.get() + idx), byte,
                    sizeof(Item) * static_cast<size_t>(theCapacity - idx));
}

template <class Item> void Array<Item>::moveItems(int to, int from, int n) {
    Assert(n >= 0 && 0 <= to && to + n <= theCapacity && 0 <= from && from + n <= theCapacity);
    if (n == 0 || to == from)
        return;
    Item *const base = theItems.get();
    if constexpr (ByteCopy) {
        std::memmove(static_cast<void *>(base + to), base + from,
                     sizeof(Item) * static_cast<size_t>(n));
    } else if (to < from) {
        std::move(base + from, base + from + n, base + to);
    } else {
        std::move_backward(base + from, base + from + n, base + to + n);
    }
}

template <class Item> void Array<Item>::transfer(Item *to, Item *from, int n) {
    if (n <= 0)
        return;
    if constexpr (ByteCopy)
        std::memcpy(static_cast<void *>(to), from, sizeof(Item) * static_cast<size_t>(n));
    else
        std::move(from, from + n, to);
}

template <class Item> void Array<Item>::copyFrom(const Array &other) {
    std::unique_ptr<Item[]> newItems;
    if (other.theCapacity > 0)
        newItems = std::make_unique<Item[]>(other.theCapacity);
    std::copy(other.theItems.get(), other.theItems.get() + other.theCount, newItems.get());
    theItems = std::move(newItems);
    theCapacity = other.theCapacity;
    theCount = other.theCount;
}

template <class Item> void Array<Item>::takeFrom(Array &other) {
    theItems = std::move(other.theItems);
    theCapacity = other.theCapacity;
    theCount = other.theCount;
    other.theCapacity = 0;
    other.theCount = 0;
}

#endif
