/*
 * Turns list items into bit masks, one for each message kind, with theAny as the union of all bits
 * set through set(). Items accumulate, since set() only adds bits. A caller can save the masks
 * with flags(), switch to dumping everything with reset(), and restore them afterwards.
 */
#include "base/DumpFlagsOpt.h"

#include <iostream>

DumpFlagsOpt::DumpFlagsOpt(OptGrp *aGroup, const String &aDef, const String &aHelp)
    : ListOpt(aGroup, aDef, aHelp, ',') {}

void DumpFlagsOpt::reset() {
    theAny = theReq = theRep = theErr = -1;
}

void DumpFlagsOpt::flags(const Flags &f) {
    theAny = f.any;
    theReq = f.req;
    theRep = f.rep;
    theErr = f.err;
}

void DumpFlagsOpt::set(int32_t &flag, const int32_t part) {
    flag |= part;
    theAny |= part;
}

bool DumpFlagsOpt::addItem(const String &item) {
    // "req-hdr" sets the header bit of requests alone, and "req" sets all their bits. "body" names
    // no kind, so it falls to the last branch and sets the body bit of all three.
    const int32_t part = item.find("hdr") ? dpHeader : item.find("body") ? dpBody : dpAll;
    if (item.find("req")) {
        set(theReq, part);
    } else if (item.find("rep")) {
        set(theRep, part);
    } else if (item.find("err")) {
        set(theErr, part);
    } else if (part == dpAll && item != "All") {
        std::cerr << "unknown flag `" << item << "' for the `" << theName << "' option"
                  << std::endl;
        return false;
    } else {
        set(theReq, part);
        set(theRep, part);
        set(theErr, part);
    }
    return true;
}

static const char *partSuffix(const int32_t flag) {
    // Header and body together make 3, which prints without a suffix just as dpAll does.
    return flag == DumpFlagsOpt::dpHeader ? "-hdr" : flag == DumpFlagsOpt::dpBody ? "-body" : "";
}

std::ostream &DumpFlagsOpt::report(std::ostream &os) const {
    if (!theAny)
        return os << "<none>";
    if (theReq)
        os << "req," << partSuffix(theReq);
    if (theRep)
        os << "rep," << partSuffix(theRep);
    if (theErr)
        os << "err" << partSuffix(theErr);
    return os;
}
