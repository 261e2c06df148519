/*
 * Declares two boolean members on a fresh record and adds no accessors for them; dupe() leaves the
 * copying to copyRecord(), as the other records do.
 */
#include "wkx/DumperSym.h"

#include "wkx/recordMembers.h"

DumperSym::DumperSym() : WkxRecSym("Dumper") {
    theRec->add("bool", "req_hdrs");
    theRec->add("bool", "rep_hdrs");
}

DumperSym::DumperSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool DumperSym::isA(const String &type) const {
    return type == "Dumper" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> DumperSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}
