// What an object life cycle reads from its ObjLifeCycle record, without depending on the language.
#ifndef TYXA_RUNTIME_LIFECYCLECFG_H
#define TYXA_RUNTIME_LIFECYCLECFG_H

#include "xstd/Array.h"
#include "xstd/FileLoc.h"

#include <memory>

class RndDistr;

// The application implements it over the record. Distributions are shared with the
// record and outlive it; they are never deleted by their readers.
class LifeCycleCfg {
public:
    // what an expires time counts from
    enum Qualif { qfNone = 0, qfLmt = 1, qfNow = 2, qfNmt = 3 };

    virtual ~LifeCycleCfg();

    // where the record is written, for configuration messages
    virtual FileLoc loc() const = 0;
    // null when unset
    virtual RndDistr *birthday() const = 0;
    virtual RndDistr *length() const = 0;
    // false when unset
    virtual bool variance(double &var) const = 0;
    virtual bool withLmt(double &prob) const = 0;
    // Appends, in item order, each item's distribution (null for an empty item) and its
    // qualifier (qfNone without one), and gives the item selector; false when unset or empty.
    virtual bool expires(Array<RndDistr *> &distrs, std::unique_ptr<RndDistr> &selector,
                         Array<Qualif> &qualifs) const = 0;
};

#endif
