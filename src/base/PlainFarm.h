// A pool of objects made with new and destroyed with delete; Kind is the class made, Obj or
// a class derived from it.
#ifndef TYXA_BASE_PLAINFARM_H
#define TYXA_BASE_PLAINFARM_H

#include "base/Farm.h"

template <class Obj, class Kind = Obj> class PlainFarm : public Farm<Obj> {
public:
    ~PlainFarm() override { this->clear(); }

protected:
    Obj *newObject() override { return new Kind(); }
    void deleteObject(Obj *obj) override { delete obj; }
};

#endif
