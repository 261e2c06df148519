// The "logn" distribution: e raised to a "norm" trial; made from the wanted mean and deviation.
#ifndef TYXA_XSTD_LOGNDISTR_H
#define TYXA_XSTD_LOGNDISTR_H

#include "xstd/RndDistr.h"

#include <memory>

class LognDistr : public RndDistr {
public:
    // For callers that read the mean and deviation from user text: false where ViaMean would
    // abort (a mean of 0 or less) or give a distribution without finite parameters.
    static bool ValidParams(double aMean, double aDev);
    // The distribution whose mean is aMean and whose deviation is aDev.
    static std::unique_ptr<LognDistr> ViaMean(RndGen *aGen, double aMean, double aDev);

    // aMu and aSigma are those of the underlying normal distribution.
    LognDistr(RndGen *aGen, double aMu, double aSigma);

    const char *pdfName() const override { return "logn"; }
    double trial() override;
    double mean() const override;
    double stdDev() const override;
    std::ostream &print(std::ostream &os) const override;

private:
    static void Underlying(double aMean, double aDev, double &mu, double &sigma);

    double theMu;
    double theSigma;
};

#endif
