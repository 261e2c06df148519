// The configuration language's bandwidth value: bytes per second.
#ifndef TYXA_WKX_BWIDTHSYM_H
#define TYXA_WKX_BWIDTHSYM_H

#include "wkx/ExpressionSym.h"

class BigSize;
class Time;

// Type "bwidth", printed as a size and "/sec".
class BwidthSym : public ExpressionSym {
public:
    explicit BwidthSym(double aVal) : ExpressionSym("bwidth"), theVal(aVal) {}
    // the size's bytes over the time's seconds
    BwidthSym(const BigSize &size, const Time &time);
    BwidthSym(const BwidthSym &) = default;

    // bytes per second
    double value() const { return theVal; }

    bool isA(const String &type) const override;
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    std::unique_ptr<SynSym> dupe(const String &type) const override;
    std::unique_ptr<SynSym> unOper(const String &op) const override;
    std::unique_ptr<SynSym> bnOper(const String &op, const SynSym &arg) const override;

private:
    double theVal;
};

#endif
