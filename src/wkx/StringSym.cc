/*
 * Prints and copies a text value.
 */
#include "wkx/StringSym.h"

#include <ostream>

bool StringSym::isA(const String &type) const {
    return ExpressionSym::isA(type) || type == "String";
}

std::ostream &StringSym::print(std::ostream &os, const String &) const {
    os << '"';
    // A value that tests false is skipped, which leaves just the two quotes.
    if (theVal)
        os << theVal;
    return os << '"';
}

std::unique_ptr<SynSym> StringSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<StringSym>(*this) : nullptr;
}
