/*
 * Declares the record of an object's life cycle and reads its members. Single values come straight
 * from the record's typed getters, with a null pointer or false for an unset one. The list of
 * expiry distributions takes more work, because its items are split into two arrays plus a
 * selector over the items.
 */
#include "wkx/ObjLifeCycleSym.h"

#include "wkx/DistrSym.h"
#include "wkx/WkxArraySym.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

ObjLifeCycleSym::ObjLifeCycleSym() : WkxRecSym("ObjLifeCycle") {
    theRec->add("time_distr", "birthday");
    theRec->add("time_distr", "length");
    theRec->add("float", "variance");
    theRec->add("float", "with_lmt");
    theRec->add("time_distr[]", "expires");
}

ObjLifeCycleSym::ObjLifeCycleSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool ObjLifeCycleSym::isA(const String &type) const {
    return type == "ObjLifeCycle" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> ObjLifeCycleSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

RndDistr *ObjLifeCycleSym::birthday() const {
    return getDistr("birthday");
}

RndDistr *ObjLifeCycleSym::length() const {
    return getDistr("length");
}

bool ObjLifeCycleSym::variance(double &var) const {
    return getDouble("variance", var);
}

bool ObjLifeCycleSym::withLmt(double &prob) const {
    return getDouble("with_lmt", prob);
}

bool ObjLifeCycleSym::expires(Array<RndDistr *> &distrs, std::unique_ptr<RndDistr> &selector,
                              Array<const QualifSym *> &qualifs) const {
    // a selector needs at least one item to choose
    WkxArraySym *const items = getArraySym("expires");
    // Returns before any output is touched, so the caller's arrays and selector keep what they
    // had.
    if (!items)
        return false;
    selector = items->makeSelector("expires");
    for (int i = 0; i < items->count(); ++i) {
        const DistrSym *const item = symAs<DistrSym>(items->item(i), "Distr");
        // Both arrays grow by one per item, with a null qualifier appended too. Arrays that start
        // at equal length therefore stay parallel: the qualifier at an index belongs to the
        // distribution at that index.
        distrs.append(item->distr());
        qualifs.append(item->qualifier());
    }
    return true;
}
