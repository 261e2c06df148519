// A pool of objects made with new and destroyed with delete.
#ifndef TYXA_BASE_PLAINFARM_H
#define TYXA_BASE_PLAINFARM_H

#include "base/Farm.h"

template <class Obj> class PlainFarm : public Farm<Obj> {
public:
    ~PlainFarm() override { this->clear(); }

protected:
    Obj *newObject() override { return new Obj(); }
    void deleteObject(Obj *obj) override { delete obj; }
};

#endif
