// The Zipf popularity model: low object numbers are the most popular.
#ifndef TYXA_BASE_POPZIPF_H
#define TYXA_BASE_POPZIPF_H

#include "base/PopDistr.h"

class PopZipf : public PopDistr {
public:
    // whether the skew alpha is in the model's domain (finite and above 0);
    // callers check before building a model
    static bool ValidAlpha(double alpha);

    explicit PopZipf(double anAlpha);

    double alpha() const { return theAlpha; }

    int choose(RndGen &gen, int n) const override;
    // "popZipf(" alpha ")"
    std::ostream &print(std::ostream &os) const override;

private:
    double theAlpha;
};

#endif
