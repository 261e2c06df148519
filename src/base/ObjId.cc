/*
 * Derives a hash, request predicates and a flag listing from the identifier's fields, and logs
 * those fields as integers after the world id.
 */
#include "base/ObjId.h"

#include "base/OLog.h"
#include "xstd/Assert.h"
#include "xstd/gadgets.h"

#include <ostream>

// Unsigned arithmetic lets the product and the sum wrap, which signed integers may not do.
int32_t ObjId::hash() const {
    return wrappedAbs(static_cast<uint32_t>(theWorld.hash()) * static_cast<uint32_t>(theType) +
                      static_cast<uint32_t>(theName));
}

bool ObjId::oddWorldCnt() const {
    Assert(theWorld);
    return (theWorld.counter() % 2) != 0;
}

bool ObjId::basicCachableMiss() const {
    return chb() && !special() && !hit();
}

// An identifier with just chb set prints "basic,chb,": basic is listed whenever no ims, reload or
// redirection flag is set.
std::ostream &ObjId::printFlags(std::ostream &os) const {
    if (rpt())
        os << "rpt,";
    if (hot())
        os << "hot,";
    if (foreign())
        os << "foreign,";
    if (!special())
        os << "basic,";
    if (ims())
        os << "ims,";
    if (reload())
        os << "reload,";
    if (rediredReq())
        os << "rediredReq,";
    if (repToRedir())
        os << "repToRedir,";
    if (chb())
        os << "chb,";
    if (hit())
        os << "hit";
    return os;
}

void ObjId::store(OLog &log) const {
    theWorld.store(log);
    log.putInt(theViserv);
    // name goes before type in the log
    log.putInt(theName);
    log.putInt(theType);
    log.putInt(theTarget);
    log.putInt(theFlags);
}
