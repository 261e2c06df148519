// The configuration language's floating-point value.
#ifndef TYXA_WKX_NUMSYM_H
#define TYXA_WKX_NUMSYM_H

#include "wkx/ExpressionSym.h"

// Type "float"; converts to nothing else.
class NumSym : public ExpressionSym {
public:
    explicit NumSym(double aVal) : ExpressionSym("float"), theVal(aVal) {}
    NumSym(const NumSym &) = default;

    double value() const { return theVal; }

    bool isA(const String &type) const override;
    // in the stream's floating format
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    std::unique_ptr<SynSym> dupe(const String &type) const override;
    std::unique_ptr<SynSym> unOper(const String &op) const override;
    std::unique_ptr<SynSym> bnOper(const String &op, const SynSym &arg) const override;

private:
    double theVal;
};

#endif
