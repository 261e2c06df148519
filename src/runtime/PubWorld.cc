/*
 * Keeps the slices in an array that only grows, with one index marking the slice this process
 * produces into, if there is one. Worlds heard of from peers enter through learn(), which updates
 * a known slice or appends a new one. New names come only from the local slice, while repeated
 * names may come from any slice able to repeat.
 */
#include "runtime/PubWorld.h"

#include "runtime/Comment.h"
#include "xstd/Assert.h"
#include "xstd/Rnd.h"

void PubWorld::create(const UniqId &localId) {
    Assert(localId);
    Assert(theSlices.empty());
    theSlices.append(ObjWorld(localId));
    theLocalSlice = 0;
}

bool PubWorld::find(const ObjWorld &w, int32_t &idx) const {
    for (int32_t i = 0; i < theSlices.count(); ++i) {
        if (theSlices[i].id() == w.id()) {
            idx = i;
            return true;
        }
    }
    return false;
}

const ObjWorld *PubWorld::nextSlice() {
    if (theSlices.empty())
        return nullptr;
    // The cursor is reduced at use, not when stored, so it follows a growing array: after the last
    // of 3 slices it is 3, which wraps to 0, or gives slice 3 if a fourth was added meanwhile.
    const int32_t idx = theNextSlice % theSlices.count();
    theNextSlice = idx + 1;
    return &theSlices[idx];
}

const ObjWorld *PubWorld::findSlice(const ObjWorld &w, const int32_t start) const {
    Assert(start >= 0);
    const int32_t n = theSlices.count();
    // With 5 slices, a start of 7 gives the order 2, 3, 4, 0, 1. The test of n avoids a modulo by
    // zero.
    const int32_t first = n ? start % n : 0;
    for (int32_t i = 0; i < n; ++i) {
        const ObjWorld &s = theSlices[(first + i) % n];
        if (!s.id())
            continue;
        if (s.id() != w.id() || s.newerThan(w))
            return &s;
    }
    return nullptr;
}

const ObjWorld &PubWorld::randomSlice(RndGen &gen, bool (ObjWorld::*test)() const) const {
    const int32_t n = theSlices.count();
    // Only the start is random, so a slice behind failing ones is picked more often: if just 0 and
    // 3 of four slices pass, starts 1, 2 and 3 all end at 3.
    const int32_t start = n > 0 ? gen.trial() % n : 0;
    for (int32_t i = 0; i < n; ++i) {
        const ObjWorld &s = theSlices[(start + i) % n];
        if ((s.*test)())
            return s;
    }
    assertFailed(__FILE__, __LINE__, "some slice passes the test");
}

const ObjWorld &PubWorld::localSlice() const {
    Assert(hasLocalSlice());
    return theSlices[theLocalSlice];
}

ObjWorld &PubWorld::slice(const int32_t idx) {
    Assert(0 <= idx && idx < theSlices.count());
    return theSlices[idx];
}

const ObjWorld &PubWorld::slice(const int32_t idx) const {
    Assert(0 <= idx && idx < theSlices.count());
    return theSlices[idx];
}

int64_t PubWorld::totalWss() const {
    // Slices with no positive wss are left out instead of lowering the sum: 100, -1 and 50 give
    // 150.
    int64_t total = 0;
    for (int32_t i = 0; i < theSlices.count(); ++i) {
        if (theSlices[i].wss() > 0)
            total += theSlices[i].wss();
    }
    return total > 0 ? total : -1;
}

int64_t PubWorld::totalSize() const {
    int64_t total = 0;
    for (int32_t i = 0; i < theSlices.count(); ++i)
        total += theSlices[i].size();
    return total;
}

bool PubWorld::canRepeat() const {
    for (int32_t i = 0; i < theSlices.count(); ++i) {
        if (theSlices[i].canRepeat())
            return true;
    }
    return false;
}

bool PubWorld::localHasWss() const {
    return hasLocalSlice() && theSlices[theLocalSlice].hasWss();
}

const ObjWorld &PubWorld::repeatOid(ObjId &oid, const PopModel *const popModel, RndGen &gen) const {
    // At least one slice must be able to repeat, or the search ends in a failed assertion;
    // canRepeat() tells beforehand.
    const ObjWorld &slice = randomSlice(gen, &ObjWorld::canRepeat);
    slice.repeatOid(oid, popModel, gen);
    return slice;
}

void PubWorld::newOid(ObjId &oid) {
    Assert(hasLocalSlice());
    theSlices[theLocalSlice].newOid(oid);
}

void PubWorld::freezeWss() {
    // a proxy's server side learns public worlds that its robots do not produce
    if (hasLocalSlice())
        theSlices[theLocalSlice].freezeWss();
}

bool PubWorld::addSlice(const ObjWorld &w) {
    if (theSlices.count() >= TheSliceCap) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Comment(0) << "warning: a public world holds " << TheSliceCap
                       << " slices; worlds learned from peers beyond that are ignored" << endc;
        }
        return false;
    }
    theSlices.append(w);
    return true;
}

void PubWorld::learn(const ObjWorld &w) {
    int32_t idx = -1;
    // what this process produced in its own world, no peer knows better
    if (hasLocalSlice() && w.id() == localSlice().id())
        return;
    // The local slice must be ruled out before this search, which would find it and let a peer's
    // copy be assigned to it. At the cap, known slices still take updates and only new ids are
    // dropped.
    if (find(w, idx))
        slice(idx).assign(w);
    else
        addSlice(w);
}

void PubWorld::storeLocal(OLog &log) const {
    localSlice().store(log);
}
