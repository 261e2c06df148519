// The "const" distribution: every trial gives the same value.
#ifndef TYXA_XSTD_CONSTDISTR_H
#define TYXA_XSTD_CONSTDISTR_H

#include "xstd/RndDistr.h"

class ConstDistr : public RndDistr {
public:
    // For callers that read the value from user text: false for a value no constructor takes.
    static bool ValidParams(double aValue);

    ConstDistr(RndGen *aGen, double aValue);
    explicit ConstDistr(double aValue) : ConstDistr(nullptr, aValue) {}

    const char *pdfName() const override { return "const"; }
    double trial() override { return theValue; }
    double mean() const override { return theValue; }
    double stdDev() const override { return 0; }

private:
    double theValue;
};

#endif
