// A pool of objects that are reset before each reuse; Kind is the class made, Obj or a
// class derived from it.
#ifndef TYXA_BASE_RESETFARM_H
#define TYXA_BASE_RESETFARM_H

#include "base/PlainFarm.h"

template <class Obj, class Kind = Obj> class ResetFarm : public PlainFarm<Obj, Kind> {
protected:
    Obj *prepare(Obj *obj) override {
        obj->reset();
        return obj;
    }
};

#endif
