// The "unif" distribution: uniform over [lo, hi).
#ifndef TYXA_XSTD_UNIFDISTR_H
#define TYXA_XSTD_UNIFDISTR_H

#include "xstd/RndDistr.h"

class UnifDistr : public RndDistr {
public:
    // For callers that read the bounds from user text: false where the constructor would abort.
    static bool ValidParams(double aLo, double aHi);

    UnifDistr(RndGen *aGen, double aLo, double aHi);
    UnifDistr(double aLo, double aHi) : UnifDistr(nullptr, aLo, aHi) {}

    const char *pdfName() const override { return "unif"; }
    double trial() override;
    double mean() const override;
    double stdDev() const override;
    std::ostream &print(std::ostream &os) const override;

private:
    double theLo;
    double theHi;
};

#endif
