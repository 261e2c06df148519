// The handle through which programs use a pool of objects: owns and drives one Farm.
#ifndef TYXA_BASE_OBJFARM_H
#define TYXA_BASE_OBJFARM_H

#include "base/Farm.h"
#include "xstd/Assert.h"

#include <memory>
#include <utility>

template <class Obj> class ObjFarm {
public:
    explicit ObjFarm(std::unique_ptr<Farm<Obj>> aFarm) : theFarm(std::move(aFarm)) {
        Assert(theFarm);
    }
    ObjFarm(const ObjFarm &) = delete;
    ObjFarm &operator=(const ObjFarm &) = delete;
    // idle objects are destroyed while the farm's hooks are still there
    ~ObjFarm() { theFarm->clear(); }

    // sets how many idle objects the pool keeps; creates none
    void reserve(int n) { theFarm->reserve(n); }
    Obj *get() { return theFarm->get(); }
    void put(Obj *obj) { theFarm->put(obj); }

    Farm<Obj> &farm() { return *theFarm; }
    const Farm<Obj> &farm() const { return *theFarm; }

private:
    std::unique_ptr<Farm<Obj>> theFarm;
};

#endif
