// An object world: the names 1, 2, 3, ... produced under one identifier, with a working
// set that can be frozen and a hot set inside it.
#ifndef TYXA_RUNTIME_OBJWORLD_H
#define TYXA_RUNTIME_OBJWORLD_H

#include "base/UniqId.h"
#include "runtime/HotSet.h"

#include <cstdint>
#include <iosfwd>

class ILog;
class ObjId;
class OLog;
class PopModel;
class RndGen;

// A value type. The newest name equals the size; wss is -1 while the working set is open.
class ObjWorld {
public:
    ObjWorld() = default;
    explicit ObjWorld(const UniqId &anId);

    const UniqId &id() const { return theId; }
    int32_t size() const { return theSize; }
    int32_t wss() const { return theWss; }
    int32_t hotPos() const { return theHotSet.pos(); }

    void reset();

    // This world knows more than w, whose id must be the same.
    bool newerThan(const ObjWorld &w) const;
    // Takes w's counters when w is newer; true when taken.
    bool assign(const ObjWorld &w);

    bool canRepeat() const { return theSize > 0 && theWss != 0; }
    bool hasWss() const { return theWss != 0; }

    // fills oid with a name already produced, chosen by the model
    void repeatOid(ObjId &oid, const PopModel *popModel, RndGen &gen) const;
    // fills oid with the next new name
    void newOid(ObjId &oid);
    // newOid of a private world, counted in ThePrivObjsBeforeFreeze while the set is open
    void newPrivOid(ObjId &oid);
    void freezeWss();
    // the frozen wss; 0 after adding one to counter while the working set is open
    int32_t countUnfrozen(int32_t &counter) const;

    // size and wss; the id is not stored
    void store(OLog &log) const;
    void load(ILog &log);

    // the world text of the X-Loc-World and X-Rem-World fields: the id, a blank,
    // wss, "/", size, a blank and the hot position, as in
    // "0c2f1a90.5e3a0b71:00000002 50/120 95"
    std::ostream &print(std::ostream &os) const;
    // Reads the world text from [beg, end), never past end and without a terminating NUL;
    // only white space (the field's line end) may follow it. The id's counter must be
    // positive, and the counters consistent: size >= 0, wss -1 or within 0 .. size, the hot
    // position within 0 .. size. False leaves this world untouched.
    bool parse(const char *beg, const char *end);

private:
    void grow();

    UniqId theId;
    int32_t theSize = 0;
    int32_t theWss = -1;
    HotSet theHotSet;
};

// private objects that the process's robots produced while their working sets were open
extern int64_t ThePrivObjsBeforeFreeze;

inline std::ostream &operator<<(std::ostream &os, const ObjWorld &w) {
    return w.print(os);
}

#endif
