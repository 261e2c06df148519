// Worlds made the way robots make them, for the world tests.
#ifndef TYXA_TESTS_RUNTIME_WORLDTESTUTIL_H
#define TYXA_TESTS_RUNTIME_WORLDTESTUTIL_H

#include "base/ObjId.h"
#include "base/UniqId.h"
#include "runtime/ObjWorld.h"

#include <cstdint>

const UniqId TheId(0x0c2f1a90, 0x5e3a0b71, 2);

// a world of TheId with size names, its working set frozen once frozenAt names exist
inline ObjWorld grown(const int32_t size, const int32_t frozenAt = -1) {
    ObjWorld w(TheId);
    ObjId oid;
    for (int32_t i = 0; i < size; ++i) {
        if (i == frozenAt)
            w.freezeWss();
        w.newOid(oid);
    }
    if (frozenAt == size)
        w.freezeWss();
    return w;
}

#endif
