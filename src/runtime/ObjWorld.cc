/*
 * Produces names by counting up theSize and picks old ones through the popularity model, which
 * sees the size, the working set and the hot position. Growing and freezing both pass the new
 * counters on to the hot set. Worlds travel between processes as the text that print writes and
 * parse checks, and assign then merges the counters of a newer copy.
 */
#include "runtime/ObjWorld.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "base/ObjId.h"
#include "runtime/PopModel.h"
#include "xstd/Assert.h"
#include "xstd/gadgets.h"

#include <ostream>

int64_t ThePrivObjsBeforeFreeze = 0;

namespace {

// A decimal int32 with an optional "-" at the start of [beg, end), or null.
const char *parseDecimal(const char *beg, const char *end, int32_t &v) {
    const char *p = beg;
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    const char *const digits = p;
    // one more than INT32_MAX for a negative number
    const int64_t limit = negative ? int64_t{INT32_MAX} + 1 : int64_t{INT32_MAX};
    int64_t magnitude = 0;
    for (; p < end && '0' <= *p && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        // Tested at each digit, so magnitude cannot overflow its 64 bits however long the number
        // is. "-2147483648" just passes, while "2147483648" gives null.
        if (magnitude > limit)
            return nullptr;
    }
    // Catches an empty range and a lone "-".
    if (p == digits)
        return nullptr;
    v = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return p;
}

bool onlySpace(const char *beg, const char *end) {
    for (const char *p = beg; p < end; ++p) {
        if (!isSpace(*p))
            return false;
    }
    return true;
}

} // namespace

ObjWorld::ObjWorld(const UniqId &anId) : theId(anId) {}

void ObjWorld::reset() {
    *this = ObjWorld();
}

bool ObjWorld::newerThan(const ObjWorld &w) const {
    Assert(theId == w.theId);
    // Freezing lifts wss from -1, so of two copies of equal size the frozen one is newer.
    return w.theSize < theSize || w.theWss < theWss;
}

bool ObjWorld::assign(const ObjWorld &w) {
    if (!w.newerThan(*this))
        return false;
    theSize = w.theSize;
    theWss = w.theWss;
    theHotSet = w.theHotSet;
    return true;
}

// Call it only while canRepeat holds: PopModel::choose asserts a positive size and a nonzero wss.
// A wss of -1 opens all names to the choice.
void ObjWorld::repeatOid(ObjId &oid, const PopModel *const popModel, RndGen &gen) const {
    Assert(popModel);
    oid.rpt(true);
    oid.world(theId);
    bool hot = false;
    oid.name(popModel->choose(gen, theSize, theWss, theHotSet.pos(), hot));
    oid.hot(hot);
}

void ObjWorld::newOid(ObjId &oid) {
    oid.rpt(false);
    oid.hot(false);
    oid.world(theId);
    // Growing comes first because the newest name equals the size; a fresh world thus starts with
    // name 1.
    grow();
    oid.name(theSize);
}

void ObjWorld::newPrivOid(ObjId &oid) {
    newOid(oid);
    if (theWss == -1)
        ++ThePrivObjsBeforeFreeze;
}

void ObjWorld::freezeWss() {
    theWss = theSize;
    // Freezing a world that has no names makes wss 0, and canRepeat is then false even after the
    // world grows.
    theHotSet.syncPos(theSize, theSize);
}

void ObjWorld::grow() {
    // a size that a peer claimed stays at the top rather than overflowing
    if (theSize < INT32_MAX)
        ++theSize;
    theHotSet.syncPos(theSize, theWss);
}

int32_t ObjWorld::countUnfrozen(int32_t &counter) const {
    if (theWss >= 0)
        return theWss;
    ++counter;
    return 0;
}

void ObjWorld::store(OLog &log) const {
    log.putInt(theSize);
    log.putInt(theWss);
}

void ObjWorld::load(ILog &log) {
    // Reads in the order that store writes: size, then wss.
    theSize = log.getInt();
    theWss = log.getInt();
}

std::ostream &ObjWorld::print(std::ostream &os) const {
    return os << theId << ' ' << theWss << '/' << theSize << ' ' << theHotSet.pos();
}

bool ObjWorld::parse(const char *const beg, const char *const end) {
    UniqId id;
    int32_t wss = 0, size = 0, hot = 0;
    const char *p = UniqId::Parse(beg, end, id);
    p = skipChar(p, end, ' ');
    if (p)
        p = parseDecimal(p, end, wss);
    p = skipChar(p, end, '/');
    if (p)
        p = parseDecimal(p, end, size);
    p = skipChar(p, end, ' ');
    if (p)
        p = parseDecimal(p, end, hot);
    if (!p || !onlySpace(p, end) || !id)
        return false;
    // a peer's counters are taken as they are, so they must not break the world's rules
    if (size < 0 || wss < -1 || wss > size || hot < 0 || hot > size)
        return false;
    // Members change only after every check: "50/120 95" gets here, "130/120 95" does not, as its
    // wss exceeds its size.
    theId = id;
    theSize = size;
    theWss = wss;
    theHotSet.pos(hot);
    return true;
}
