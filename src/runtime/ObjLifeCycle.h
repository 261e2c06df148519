// How the objects of one content kind are born, change and expire.
#ifndef TYXA_RUNTIME_OBJLIFECYCLE_H
#define TYXA_RUNTIME_OBJLIFECYCLE_H

#include "runtime/LifeCycleCfg.h"
#include "xstd/Array.h"
#include "xstd/Rnd.h"

#include <cstdint>
#include <memory>

class ObjTimes;
class RndDistr;

// Every draw comes from the life cycle's own generator, reseeded from the object, so
// that every process computes the same times for one object whatever came before.
class ObjLifeCycle {
public:
    // a record with a length but no birthday ends the program with exit code -1, an
    // unqualified expires item with exit code -2
    void configure(const LifeCycleCfg &cfg);

    // the times of the object whose reply seed this is, as of the clock's time
    void calcTimes(int32_t seed, ObjTimes &times);

private:
    // the modification time of cycle c of an object born at b with cycles of length len
    int64_t modTime(int64_t c, int32_t seed, int64_t b, int64_t len);

    RndGen theRng;
    RndDistr *theBday = nullptr;
    RndDistr *theLength = nullptr;
    Array<RndDistr *> theExpires; // null for an empty item
    Array<LifeCycleCfg::Qualif> theQualifs;
    std::unique_ptr<RndDistr> theExpSel; // null without expires items
    double theVariance = 0;
    double theWithLmt = 0;
};

#endif
