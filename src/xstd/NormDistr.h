// The "norm" distribution: approximately normal, from the sum of twelve uniform values.
#ifndef TYXA_XSTD_NORMDISTR_H
#define TYXA_XSTD_NORMDISTR_H

#include "xstd/RndDistr.h"

class NormDistr : public RndDistr {
public:
    // For callers that read the parameters from user text: false for values no constructor takes.
    static bool ValidParams(double aMean, double aDev);

    NormDistr(RndGen *aGen, double aMean, double aDev);

    const char *pdfName() const override { return "norm"; }
    double trial() override;
    double mean() const override { return theMean; }
    double stdDev() const override { return theDev; }
    std::ostream &print(std::ostream &os) const override;

private:
    double theMean;
    double theDev;
};

#endif
