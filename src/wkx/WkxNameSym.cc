/*
 * Builds name nodes that carry their source location and copy themselves as the same class.
 */
#include "wkx/WkxNameSym.h"

WkxNameSym::WkxNameSym(const String &aKind, const String &aSpelling, const FileLoc &aLoc)
    : TokenSym(aKind, aSpelling, -1) {
    setLoc(aLoc);
}

std::unique_ptr<SynSym> WkxNameSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<WkxNameSym>(*this) : nullptr;
}
