// The runtime's object life-cycle settings over an ObjLifeCycle record.
#ifndef TYXA_APP_LIFECYCLESYMCFG_H
#define TYXA_APP_LIFECYCLESYMCFG_H

#include "runtime/LifeCycleCfg.h"

class ObjLifeCycleSym;

// The record belongs to the caller and outlives this.
class LifeCycleSymCfg : public LifeCycleCfg {
public:
    explicit LifeCycleSymCfg(const ObjLifeCycleSym &aSym) : theSym(aSym) {}

    FileLoc loc() const override;
    RndDistr *birthday() const override;
    RndDistr *length() const override;
    bool variance(double &var) const override;
    bool withLmt(double &prob) const override;
    bool expires(Array<RndDistr *> &distrs, std::unique_ptr<RndDistr> &selector,
                 Array<Qualif> &qualifs) const override;

protected:
    const ObjLifeCycleSym &theSym;
};

#endif
