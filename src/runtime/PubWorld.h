// The public world of one visible server: the world slices that robots of all processes
// produced for it, learned from the X-Loc-World and X-Rem-World fields.
#ifndef TYXA_RUNTIME_PUBWORLD_H
#define TYXA_RUNTIME_PUBWORLD_H

#include "runtime/ObjWorld.h"
#include "xstd/Array.h"

#include <cstdint>

class ObjId;
class OLog;
class PopModel;
class RndGen;

class PubWorld {
public:
    // the most slices one public world keeps; peers can name any number of worlds
    static constexpr int32_t TheSliceCap = 4096;

    // no slices, no local slice
    PubWorld() = default;

    // the only slice, a new world with the given (made) id, produced by this process
    void create(const UniqId &localId);

    int32_t count() const { return theSlices.count(); }

    // the index of the first slice with w's id
    bool find(const ObjWorld &w, int32_t &idx) const;
    // the slices in turn; null without slices
    const ObjWorld *nextSlice();
    // From start on, wrapping, each slice once: the first made slice with another id
    // than w's, or with w's id and newer than w; null when none.
    const ObjWorld *findSlice(const ObjWorld &w, int32_t start) const;
    // From a random start, wrapping: the first slice that passes the test, which one must.
    const ObjWorld &randomSlice(RndGen &gen, bool (ObjWorld::*test)() const) const;

    bool hasLocalSlice() const { return theLocalSlice >= 0; }
    const ObjWorld &localSlice() const;
    ObjWorld &slice(int32_t idx);
    const ObjWorld &slice(int32_t idx) const;

    // the sum of the positive wss values; -1 when none is positive
    int64_t totalWss() const;
    int64_t totalSize() const;
    bool canRepeat() const;
    bool localHasWss() const;

    // a name already produced, from a random slice that can repeat; gives that slice
    const ObjWorld &repeatOid(ObjId &oid, const PopModel *popModel, RndGen &gen) const;
    // the local slice's next new name; there must be a local slice
    void newOid(ObjId &oid);
    // freezes the local slice; nothing without one
    void freezeWss();

    // Appends a copy of w; false, and one warning per process, once TheSliceCap
    // slices are kept.
    bool addSlice(const ObjWorld &w);
    // a world a peer told of: its slice takes w when w is newer; a new id is added; the
    // local slice's id is ignored
    void learn(const ObjWorld &w);

    void storeLocal(OLog &log) const;

private:
    Array<ObjWorld> theSlices;
    int32_t theLocalSlice = -1;
    int32_t theNextSlice = 0;
};

#endif
