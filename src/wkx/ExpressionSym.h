// The base of every configuration value that can take part in an expression.
#ifndef TYXA_WKX_EXPRESSIONSYM_H
#define TYXA_WKX_EXPRESSIONSYM_H

#include "wkx/SynSym.h"

#include <memory>

class NetAddr;

// Operators make new symbols and leave both operands unchanged. The defaults
// report the operator as unsupported and end the run (exit code -1).
class ExpressionSym : public SynSym {
public:
    explicit ExpressionSym(const String &aType) : SynSym(aType) {}
    ExpressionSym(const String &aType, const FileLoc &aLoc) : SynSym(aType, aLoc) {}

    // also true for "Expression"
    bool isA(const String &type) const override;

    // the unary operator spelled op applied to this symbol
    virtual std::unique_ptr<SynSym> unOper(const String &op) const;
    // this symbol op arg, this symbol on the left
    virtual std::unique_ptr<SynSym> bnOper(const String &op, const SynSym &arg) const;
    // the host and port of an address; an internal error (abort) for other values
    virtual NetAddr netAddr() const;

    // fails with "denominator is zero" unless nonZero
    void checkDenominator(bool nonZero) const;
    // fails when |x| < 1e-8; the message says "[virtually]" unless x is exactly 0
    void checkDenominator(double x) const;

protected:
    ExpressionSym(const ExpressionSym &) = default;

    // arg as a T of the given type name: arg itself when it is one, else a
    // converted copy held by spare; null when arg cannot become one
    template <class T>
    static const T *View(const SynSym &arg, const String &type, std::unique_ptr<SynSym> &spare);

    // the defaults' messages, for subclasses that fall back to them
    [[noreturn]] void unsupportedUnary(const String &op) const;
    [[noreturn]] void unsupportedBinary(const String &op, const SynSym &arg) const;
    // "<what> overflow as a result of `<op>'" at this symbol's location
    [[noreturn]] void overflow(const char *what, const String &op) const;
};

template <class T>
const T *ExpressionSym::View(const SynSym &arg, const String &type,
                             std::unique_ptr<SynSym> &spare) {
    if (arg.isA(type))
        return &symAs<T>(arg, type);
    spare = arg.clone(type);
    return spare ? &symAs<T>(*spare, type) : nullptr;
}

#endif
