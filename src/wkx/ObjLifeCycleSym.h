// How objects of a content kind are born, change and expire: the "ObjLifeCycle" record.
#ifndef TYXA_WKX_OBJLIFECYCLESYM_H
#define TYXA_WKX_OBJLIFECYCLESYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/Array.h"
#include "xstd/RndDistr.h"
#include "xstd/String.h"

#include <memory>

class QualifSym;

// Members: birthday (time_distr), length (time_distr), variance (float),
// with_lmt (float), expires (time_distr[] whose items may carry a qualifier).
class ObjLifeCycleSym : public WkxRecSym {
public:
    ObjLifeCycleSym();
    ObjLifeCycleSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "ObjLifeCycle", besides what a record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    // distributions are shared with the symbols; null when unset
    RndDistr *birthday() const;
    RndDistr *length() const;
    bool variance(double &var) const;
    bool withLmt(double &prob) const;
    // Appends, in item order, each item's distribution and its qualifier (null
    // for an item without one, valid while the record lives) and gives the
    // "expires" item selector; false when unset or empty.
    bool expires(Array<RndDistr *> &distrs, std::unique_ptr<RndDistr> &selector,
                 Array<const QualifSym *> &qualifs) const;
};

#endif
