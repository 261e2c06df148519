// The configuration language's rate value: a count per interval.
#ifndef TYXA_WKX_RATESYM_H
#define TYXA_WKX_RATESYM_H

#include "wkx/ExpressionSym.h"
#include "xstd/Time.h"

// Type "rate", printed as perSec() and "/sec".
class RateSym : public ExpressionSym {
public:
    RateSym(double aCount, const Time &anIntvl)
        : ExpressionSym("rate"), theCount(aCount), theIntvl(anIntvl) {}
    // aPerSec per one second
    explicit RateSym(double aPerSec) : RateSym(aPerSec, Time(1, 0)) {}
    RateSym(const RateSym &) = default;

    double count() const { return theCount; }
    const Time &interval() const { return theIntvl; }
    // the count per second; -1 when the interval is zero
    double perSec() const;

    bool isA(const String &type) const override;
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    std::unique_ptr<SynSym> dupe(const String &type) const override;
    std::unique_ptr<SynSym> unOper(const String &op) const override;
    std::unique_ptr<SynSym> bnOper(const String &op, const SynSym &arg) const override;

private:
    double theCount;
    Time theIntvl;
};

#endif
