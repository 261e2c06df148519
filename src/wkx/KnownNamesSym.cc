/*
 * Overrides makeEmpty() so that arrays built through it keep this class and the requested item
 * type.
 */
#include "wkx/KnownNamesSym.h"

bool KnownNamesSym::isA(const String &type) const {
    return type == "KnownNames" || WkxArraySym::isA(type);
}

std::unique_ptr<WkxArraySym> KnownNamesSym::makeEmpty(const String &anItemType) const {
    return std::make_unique<KnownNamesSym>(anItemType);
}
