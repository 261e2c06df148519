// Pool of recycled objects of one class: a last-in first-out free list and creation hooks.
#ifndef TYXA_BASE_FARM_H
#define TYXA_BASE_FARM_H

#include "xstd/Array.h"
#include "xstd/Assert.h"

#include <cstdint>

// The free list keeps at most its capacity of idle objects (set by reserve);
// objects returned beyond it go to dispose(). Subclasses supply the hooks.
//
// A base destructor cannot reach the subclass hooks, so the idle objects are
// destroyed by clear(): ObjFarm calls it before deleting its farm, and a farm
// used on its own calls it from its own destructor.
template <class Obj> class Farm {
public:
    Farm() = default;
    Farm(const Farm &) = delete;
    Farm &operator=(const Farm &) = delete;
    virtual ~Farm() { Assert(theFreeList.empty()); }

    // keep room for n idle objects; creates none
    void reserve(int n);
    // the last idle object, or a new one, made ready by prepare()
    Obj *get();
    // keeps obj while the free list has room, else disposes of it
    void put(Obj *obj);
    // adds new idle objects, up to n, while the free list has room
    void stock(int n);
    // destroys every idle object
    void clear();

    int outLevel() const { return theOutLevel; }
    int idleCount() const { return theFreeList.count(); }
    int capacity() const { return theFreeList.capacity(); }

protected:
    virtual Obj *newObject() = 0;
    virtual Obj *prepare(Obj *obj) { return obj; }
    virtual void deleteObject(Obj *obj) = 0;
    virtual void dispose(Obj *obj) { deleteObject(obj); }

    bool isIdle(const Obj *obj) const;

    Array<Obj *> theFreeList;
    int32_t theOutLevel = 0; // objects handed out and not yet returned
};

template <class Obj> void Farm<Obj>::reserve(int n) {
    if (theFreeList.capacity() < n)
        theFreeList.resize(n);
}

template <class Obj> Obj *Farm<Obj>::get() {
    ++theOutLevel;
    Obj *const obj = theFreeList.empty() ? newObject() : theFreeList.pop();
    return prepare(obj);
}

template <class Obj> void Farm<Obj>::put(Obj *obj) {
    Assert(obj);
#ifndef NDEBUG
    // a second put of one object would hand it out twice later; the one assertion
    // that release builds drop, since its scan of the free list makes every put
    // cost as much as the list is long
    Assert(!isIdle(obj));
#endif
    --theOutLevel;
    if (theFreeList.count() >= theFreeList.capacity())
        dispose(obj);
    else
        theFreeList.append(obj);
}

template <class Obj> void Farm<Obj>::stock(const int n) {
    for (int i = 0; i < n && theFreeList.count() < theFreeList.capacity(); ++i)
        theFreeList.append(newObject());
}

template <class Obj> void Farm<Obj>::clear() {
    while (!theFreeList.empty())
        deleteObject(prepare(theFreeList.pop()));
    theFreeList.resize(0);
}

template <class Obj> bool Farm<Obj>::isIdle(const Obj *obj) const {
    for (int i = 0; i < theFreeList.count(); ++i) {
        if (theFreeList[i] == obj)
            return true;
    }
    return false;
}

#endif
