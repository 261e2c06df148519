/*
 * Draws log-normal values. Underlying turns a wanted mean and deviation into the mu and sigma that
 * an object keeps. trial raises e to a normal draw made with them, and mean and stdDev compute the
 * wanted figures back.
 */
#include "xstd/LognDistr.h"

#include "xstd/Assert.h"

#include <algorithm>
#include <cmath>
#include <ostream>

// For mean 1 and deviation 1, lnSq is ln 2, so mu is about -0.347 and sigma about 0.833; mean()
// and stdDev() then give 1 again.
void LognDistr::Underlying(double aMean, double aDev, double &mu, double &sigma) {
    const double lnSq = std::log(aMean * aMean + aDev * aDev);
    const double lnMean = std::log(aMean);
    // Rounding can make the variance of a zero deviation a hair below 0.
    const double sigma2 = std::max(0.0, lnSq - 2 * lnMean);
    mu = 2 * lnMean - 0.5 * lnSq;
    sigma = std::sqrt(sigma2);
}

bool LognDistr::ValidParams(double aMean, double aDev) {
    if (!(aMean > 0) || !std::isfinite(aMean) || !std::isfinite(aDev))
        return false;
    double mu = 0, sigma = 0;
    Underlying(aMean, aDev, mu, sigma);
    // A finite mean can still fail here: the square of 1e200 overflows, which makes mu infinite.
    return std::isfinite(mu) && std::isfinite(sigma);
}

std::unique_ptr<LognDistr> LognDistr::ViaMean(RndGen *aGen, double aMean, double aDev) {
    Assert(aMean > 0);
    double mu = 0, sigma = 0;
    Underlying(aMean, aDev, mu, sigma);
    return std::make_unique<LognDistr>(aGen, mu, sigma);
}

LognDistr::LognDistr(RndGen *aGen, double aMu, double aSigma)
    : RndDistr(aGen), theMu(aMu), theSigma(aSigma) {}

double LognDistr::trial() {
    return std::exp(normalTrial(theMu, theSigma));
}

double LognDistr::mean() const {
    return std::exp(theMu + theSigma * theSigma / 2);
}

double LognDistr::stdDev() const {
    const double sigma2 = theSigma * theSigma;
    return std::sqrt((std::exp(sigma2) - 1) * std::exp(2 * theMu + sigma2));
}

std::ostream &LognDistr::print(std::ostream &os) const {
    return os << pdfName() << '(' << theMu << ", " << theSigma << ')';
}
