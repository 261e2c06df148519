/*
 * Pairs a shared distribution pointer with an owned qualifier. Both the copy constructor and
 * dupe() reach setQualif(), which replaces the qualifier and its operator together so that print()
 * can join them in front of the distribution.
 */
#include "wkx/DistrSym.h"

#include "wkx/WkxQualifSym.h"
#include "xstd/RndDistr.h"

#include <ostream>

DistrSym::DistrSym(const String &aType, RndDistr *aDistr)
    : ExpressionSym(aType), theDistr(aDistr) {}

DistrSym::DistrSym(const DistrSym &other)
    : ExpressionSym(other), theDistr(other.theDistr), theQualifOp(other.theQualifOp) {
    // The unique_ptr member starts out null and cannot be copied, so the new symbol gets a clone
    // of its own.
    setQualif(other.theQualif.get(), other.theQualifOp);
}

DistrSym::~DistrSym() = default;

void DistrSym::setQualif(const QualifSym *q, const String &op) {
    // copy first: q may be the qualifier being replaced
    std::unique_ptr<SynSym> copy = q ? q->clone(q->type()) : nullptr;
    theQualif.reset(static_cast<QualifSym *>(copy.release()));
    theQualifOp = op;
}

bool DistrSym::isA(const String &type) const {
    return ExpressionSym::isA(type) || type == "Distr";
}

std::ostream &DistrSym::print(std::ostream &os, const String &prefix) const {
    // The operator is printed only with a qualifier, because setQualif() stores op even when q is
    // null.
    if (theQualif) {
        theQualif->print(os, prefix);
        os << theQualifOp;
    }
    if (theDistr)
        return theDistr->print(os);
    return os << "<none>";
}

std::unique_ptr<SynSym> DistrSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<DistrSym>(*this) : nullptr;
}
