// The "exp" distribution: exponential with a given mean.
#ifndef TYXA_XSTD_EXPDISTR_H
#define TYXA_XSTD_EXPDISTR_H

#include "xstd/RndDistr.h"

class ExpDistr : public RndDistr {
public:
    // For callers that read the mean from user text: false for a mean no constructor takes.
    static bool ValidParams(double aMean);

    ExpDistr(RndGen *aGen, double aMean);
    explicit ExpDistr(double aMean) : ExpDistr(nullptr, aMean) {}

    const char *pdfName() const override { return "exp"; }
    double trial() override;
    double mean() const override { return theMean; }
    double stdDev() const override { return theMean; }

private:
    double theMean;
};

#endif
