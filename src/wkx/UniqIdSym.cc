/*
 * dupe() hands out copies that share one UniqId through the pointer, which the constructor asserts
 * to be non-null, so print() can dereference it unchecked.
 */
#include "wkx/UniqIdSym.h"

#include "xstd/Assert.h"

#include <ostream>

UniqIdSym::UniqIdSym(std::shared_ptr<const UniqId> aVal)
    : ExpressionSym("uniq_id"), theVal(std::move(aVal)) {
    Assert(theVal);
}

bool UniqIdSym::isA(const String &type) const {
    return ExpressionSym::isA(type) || type == "UniqId";
}

std::ostream &UniqIdSym::print(std::ostream &os, const String &) const {
    return theVal->print(os);
}

std::unique_ptr<SynSym> UniqIdSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<UniqIdSym>(*this) : nullptr;
}
