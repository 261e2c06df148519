#include "wkx/SynSym.h"

#include "xstd/cfgMessage.h"

#include <ostream>
#include <sstream>

bool SynSym::isA(const String &type) const {
    return theType.len() > 0 && type.len() > 0 && theType == type;
}

std::ostream &SynSym::print(std::ostream &os, const String &) const {
    return os << "<something " << theType << "-ish>";
}

std::unique_ptr<SynSym> SynSym::dupe(const String &) const {
    return nullptr;
}

bool SynSym::convertsTo(const String &type) const {
    return dupe(type) != nullptr;
}

bool SynSym::hasLoc() const {
    return theLoc.name().len() > 0;
}

SynSym &SynSym::cast(const String &type) {
    checkCast(type);
    return *this;
}

const SynSym &SynSym::cast(const String &type) const {
    checkCast(type);
    return *this;
}

void SynSym::checkCast(const String &type) const {
    if (!isA(type)) {
        cfgInternalMessage(__FILE__, __LINE__)
            << "incompatible symbol types: " << theType << " ? " << type;
        cfgAbort();
    }
}

std::unique_ptr<SynSym> SynSym::clone(const String &type) const {
    std::unique_ptr<SynSym> copy = dupe(type);
    // A dupe() that builds its result from a value alone would lack the location.
    if (copy)
        copy->setLoc(theLoc);
    return copy;
}

bool SynSym::canCast(const String &type) const {
    return isA(type) || convertsTo(type);
}

bool SynSym::equal(const SynSym &other) const {
    // Symbols that keep the default print() compare by type name alone.
    std::ostringstream mine;
    std::ostringstream theirs;
    print(mine, "");
    other.print(theirs, "");
    return mine.str() == theirs.str();
}
