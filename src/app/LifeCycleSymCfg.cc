/*
 * Reads an object's life cycle from its record, forwarding plain settings and translating only the
 * qualifiers into the runtime's enumeration.
 */
#include "app/LifeCycleSymCfg.h"

#include "wkx/ObjLifeCycleSym.h"
#include "wkx/WkxQualifSym.h"

FileLoc LifeCycleSymCfg::loc() const {
    return theSym.loc();
}

RndDistr *LifeCycleSymCfg::birthday() const {
    return theSym.birthday();
}

RndDistr *LifeCycleSymCfg::length() const {
    return theSym.length();
}

bool LifeCycleSymCfg::variance(double &var) const {
    return theSym.variance(var);
}

bool LifeCycleSymCfg::withLmt(double &prob) const {
    return theSym.withLmt(prob);
}

bool LifeCycleSymCfg::expires(Array<RndDistr *> &distrs, std::unique_ptr<RndDistr> &selector,
                              Array<Qualif> &qualifs) const {
    Array<const QualifSym *> syms;
    if (!theSym.expires(distrs, selector, syms))
        return false;
    // A null entry becomes qfNone instead of being skipped, which keeps positions in step with
    // syms. The cast needs the record kinds and Qualif to share numbers.
    for (int i = 0; i < syms.count(); ++i)
        qualifs.append(syms[i] ? static_cast<Qualif>(syms[i]->kind()) : qfNone);
    return true;
}
