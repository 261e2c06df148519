#include "xstd/NormDistr.h"

#include <cmath>
#include <ostream>

bool NormDistr::ValidParams(double aMean, double aDev) {
    return std::isfinite(aMean) && std::isfinite(aDev);
}

NormDistr::NormDistr(RndGen *aGen, double aMean, double aDev)
    : RndDistr(aGen), theMean(aMean), theDev(aDev) {}

double NormDistr::trial() {
    double sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += unitTrial();
    return theMean + theDev * (sum - 6);
}

std::ostream &NormDistr::print(std::ostream &os) const {
    return os << pdfName() << '(' << theMean << ", " << theDev << ')';
}
