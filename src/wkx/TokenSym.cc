/*
 * Prints a token as its bare spelling and answers every dupe() with null.
 */
#include "wkx/TokenSym.h"

#include <ostream>

std::ostream &TokenSym::print(std::ostream &os, const String &) const {
    return os << theSpelling;
}

std::unique_ptr<SynSym> TokenSym::dupe(const String &) const {
    return nullptr;
}
