// A bin of a table distribution: its weight, its probability and how to draw from it.
#ifndef TYXA_XSTD_DISTRBIN_H
#define TYXA_XSTD_DISTRBIN_H

#include "xstd/DistrBinBound.h"

#include <iosfwd>

class DistrBin {
public:
    DistrBin() = default;
    DistrBin(const DistrBin &) = delete;
    DistrBin &operator=(const DistrBin &) = delete;
    virtual ~DistrBin();

    virtual DistrBinBound minBound() const = 0;
    virtual DistrBinBound supBound() const = 0;
    virtual double trial() = 0;
    virtual std::ostream &print(std::ostream &os) const = 0;
    // whether minBound and supBound may be asked
    virtual bool bounded() const { return true; }

    bool contains(const DistrBinBound &b) const { return minBound() <= b && b <= supBound(); }

    double weight() const { return theWeight; }
    void weight(double aWeight) { theWeight = aWeight; }
    // Zero until the table is made.
    double probability() const { return theProbability; }
    void probability(double aProbability) { theProbability = aProbability; }

private:
    double theWeight = 0;
    double theProbability = 0;
};

#endif
