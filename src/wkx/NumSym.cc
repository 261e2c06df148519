/*
 * Implements arithmetic on a floating-point configuration value. Each supported operator returns a
 * new symbol and leaves both operands unchanged. Whatever is not handled here goes on to
 * ExpressionSym.
 */
#include "wkx/NumSym.h"

#include <cmath>
#include <ostream>

bool NumSym::isA(const String &type) const {
    return ExpressionSym::isA(type) || type == "Num";
}

std::ostream &NumSym::print(std::ostream &os, const String &) const {
    return os << theVal;
}

std::unique_ptr<SynSym> NumSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<NumSym>(*this) : nullptr;
}

std::unique_ptr<SynSym> NumSym::unOper(const String &op) const {
    if (op == "+")
        return std::make_unique<NumSym>(*this);
    if (op == "-")
        return std::make_unique<NumSym>(-theVal);
    return ExpressionSym::unOper(op);
}

std::unique_ptr<SynSym> NumSym::bnOper(const String &op, const SynSym &arg) const {
    std::unique_ptr<SynSym> spare;
    // An operator that is not exactly one character long skips the conversion. spare is declared
    // outside the test so that an operand converted to float can live as long as right is used.
    const NumSym *right = op.len() == 1 ? View<NumSym>(arg, "float", spare) : nullptr;
    if (right) {
        const double x = right->value();
        switch (op.cstr()[0]) {
        case '*':
            return std::make_unique<NumSym>(theVal * x);
        case '+':
            return std::make_unique<NumSym>(theVal + x);
        case '-':
            return std::make_unique<NumSym>(theVal - x);
        case '/':
            // Has to come before the division, which would otherwise yield infinity or NaN for a
            // zero x.
            checkDenominator(x);
            return std::make_unique<NumSym>(theVal / x);
        case '^':
            return std::make_unique<NumSym>(std::pow(theVal, x));
        }
    }
    // Reached for an unlisted operator as well as for an operand that has no float view.
    return ExpressionSym::bnOper(op, arg);
}
