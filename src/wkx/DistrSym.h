// A random distribution as a configuration value, optionally qualified.
#ifndef TYXA_WKX_DISTRSYM_H
#define TYXA_WKX_DISTRSYM_H

#include "wkx/ExpressionSym.h"

class QualifSym;
class RndDistr;

// Its type name is the drawn values' type and "_distr" ("time_distr").
// The distribution is shared by every copy and outlives the symbols, so it is
// never deleted here; null stands for an empty distribution. The qualifier is
// owned and copied with the symbol.
class DistrSym : public ExpressionSym {
public:
    DistrSym(const String &aType, RndDistr *aDistr);
    DistrSym(const DistrSym &other);
    ~DistrSym() override;

    RndDistr *distr() const { return theDistr; }
    // null when not qualified
    const QualifSym *qualifier() const { return theQualif.get(); }
    const String &qualifOp() const { return theQualifOp; }
    // replaces the qualifier with a copy of q (none for null), joined by op
    void setQualif(const QualifSym *q, const String &op);

    // also true for "Distr"
    bool isA(const String &type) const override;
    // the qualifier and its operator, then the distribution or "<none>"
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    std::unique_ptr<SynSym> dupe(const String &type) const override;

private:
    RndDistr *theDistr;
    std::unique_ptr<QualifSym> theQualif;
    String theQualifOp;
};

#endif
