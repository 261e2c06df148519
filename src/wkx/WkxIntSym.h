// The configuration language's integer value.
#ifndef TYXA_WKX_WKXINTSYM_H
#define TYXA_WKX_WKXINTSYM_H

#include "wkx/ExpressionSym.h"

#include <cstdint>

// Type "int". Converts to float and bool; the value 0 also to time, size,
// rate, bwidth and every type name ending in "_distr" (an empty distribution).
class WkxIntSym : public ExpressionSym {
public:
    // the largest magnitude an operation may produce
    static constexpr double TheMax = 2147483647;
    // a range ".." holds at most this many items
    static constexpr int64_t TheRangeMax = 1000000;

    explicit WkxIntSym(int aVal) : ExpressionSym("int"), theVal(aVal) {}
    WkxIntSym(const WkxIntSym &) = default;

    // the result of op computed as the double x: an int of x truncated toward
    // zero, or, when |x| > 2147483647, the overflow message at loc
    static std::unique_ptr<WkxIntSym> checkedNew(const String &op, double x, const FileLoc &loc);

    int value() const { return theVal; }

    bool isA(const String &type) const override;
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    std::unique_ptr<SynSym> dupe(const String &type) const override;
    bool convertsTo(const String &type) const override;
    std::unique_ptr<SynSym> unOper(const String &op) const override;
    std::unique_ptr<SynSym> bnOper(const String &op, const SynSym &arg) const override;

private:
    // what dupe() makes of this value for a type name
    enum class Conversion {
        none,
        copy,
        toFloat,
        toBool,
        zeroTime,
        zeroSize,
        zeroRate,
        zeroBwidth,
        zeroDistr
    };
    Conversion conversionTo(const String &type) const;

    // v .. x: an int array from this value to x inclusive
    std::unique_ptr<SynSym> range(const String &op, int x) const;

    int theVal;
};

#endif
