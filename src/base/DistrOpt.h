// A random-distribution option, as in exp(13KB), norm:3sec,1sec or table:/tmp/t,size.
#ifndef TYXA_BASE_DISTROPT_H
#define TYXA_BASE_DISTROPT_H

#include "base/Opt.h"
#include "xstd/Array.h"

class RndDistr;

// The distribution is shared: neither parsing nor the destructor deletes one.
class DistrOpt : public Opt {
public:
    DistrOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, RndDistr *aDefVal);

    // "none" gives no distribution
    bool parse(const String &name, const String &value) override;
    // the distribution's print, "<none>" without one
    std::ostream &report(std::ostream &os) const override;

    RndDistr *value() const { return theValue; }

    // "num", "time" or "size": how the parameters read; set by the option's owner
    const String &valType() const { return theValType; }
    void valType(const String &aValType) { theValType = aValType; }

protected:
    // null when the parameters do not read or make no distribution of that kind
    RndDistr *makeDistr(const String &kind, const String &params) const;
    // one parameter of unif, exp, norm, logn or const, read by theValType
    bool readParam(const String &text, double &v) const;
    // the parameters of a kind that RndDistr::Make builds
    bool readParams(const String &kind, const String &text, Array<double> &values) const;

    RndDistr *theValue;
    String theValType;
};

#endif
