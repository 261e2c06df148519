// The configuration language's size value: a byte count.
#ifndef TYXA_WKX_SIZESYM_H
#define TYXA_WKX_SIZESYM_H

#include "wkx/ExpressionSym.h"
#include "xstd/BigSize.h"

// Type "size", printed as BigSize prints.
class SizeSym : public ExpressionSym {
public:
    explicit SizeSym(const BigSize &aVal) : ExpressionSym("size"), theVal(aVal) {}
    SizeSym(const SizeSym &) = default;

    // whether a BigSize can hold the byte count b (finite, chunk count in range)
    static bool Fits(double b);

    const BigSize &value() const { return theVal; }

    bool isA(const String &type) const override;
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    std::unique_ptr<SynSym> dupe(const String &type) const override;
    std::unique_ptr<SynSym> unOper(const String &op) const override;
    std::unique_ptr<SynSym> bnOper(const String &op, const SynSym &arg) const override;

private:
    BigSize theVal;
};

#endif
