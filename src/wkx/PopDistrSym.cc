/*
 * Wraps a pointer to a popularity model as an expression value; duplicating the value copies the
 * pointer and leaves the model itself alone.
 */
#include "wkx/PopDistrSym.h"

#include "base/PopDistr.h"

#include <ostream>

bool PopDistrSym::isA(const String &type) const {
    return ExpressionSym::isA(type) || type == "PopDistr";
}

std::ostream &PopDistrSym::print(std::ostream &os, const String &) const {
    if (theModel)
        return theModel->print(os);
    return os << "<none>";
}

std::unique_ptr<SynSym> PopDistrSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<PopDistrSym>(*this) : nullptr;
}
