/*
 * Implements arithmetic on bandwidths, where the right operand settles the unit of the result.
 * Another bandwidth can be added, subtracted or divided by, a time turns the value into a size,
 * and a plain number scales it. Results that are a size or a bandwidth must pass SizeSym::Fits()
 * before they are wrapped. Combinations without a rule go to ExpressionSym.
 */
#include "wkx/BwidthSym.h"

#include "wkx/NumSym.h"
#include "wkx/SizeSym.h"
#include "wkx/TimeSym.h"
#include "xstd/BigSize.h"
#include "xstd/Time.h"

#include <ostream>

// A size of 10000 bytes over 4 seconds gives 2500.
BwidthSym::BwidthSym(const BigSize &size, const Time &time)
    : BwidthSym(size.byted() / time.secd()) {}

bool BwidthSym::isA(const String &type) const {
    return ExpressionSym::isA(type) || type == "Bwidth";
}

std::ostream &BwidthSym::print(std::ostream &os, const String &) const {
    // the operators keep values in the size range; a value built otherwise
    // prints as a plain byte count rather than reach BigSize's assertion
    if (SizeSym::Fits(theVal))
        BigSize::Byd(theVal).print(os);
    else
        os << theVal << "Byte";
    return os << "/sec";
}

std::unique_ptr<SynSym> BwidthSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<BwidthSym>(*this) : nullptr;
}

std::unique_ptr<SynSym> BwidthSym::unOper(const String &op) const {
    if (op == "+")
        return std::make_unique<BwidthSym>(*this);
    if (op == "-")
        return std::make_unique<BwidthSym>(-theVal);
    return ExpressionSym::unOper(op);
}

std::unique_ptr<SynSym> BwidthSym::bnOper(const String &op, const SynSym &arg) const {
    // The rules below look at one character only, so longer operators must leave here.
    if (op.len() != 1)
        return ExpressionSym::bnOper(op, arg);

    // the first type that the right operand converts to decides
    const char c = op.cstr()[0];
    // The three conversions share this holder in turn. A later one runs only after the earlier
    // ones gave null, so no pointer still in use refers to its old content.
    std::unique_ptr<SynSym> spare;
    if (const BwidthSym *right = View<BwidthSym>(arg, "bwidth", spare)) {
        const double x = right->value();
        if (c == '+' || c == '-') {
            const double bw = c == '+' ? theVal + x : theVal - x;
            if (!SizeSym::Fits(bw))
                overflow("bandwidth", op);
            return std::make_unique<BwidthSym>(bw);
        }
        if (c == '/') {
            checkDenominator(x);
            // The units cancel: 3000 over 1500 is the plain number 2, which needs no size range
            // check.
            return std::make_unique<NumSym>(theVal / x);
        }
    } else if (const TimeSym *right = View<TimeSym>(arg, "time", spare)) {
        if (c == '*') {
            const double bytes = theVal * right->value().secd();
            // This has to precede BigSize::Byd(), which asserts on a value out of range. For 2000
            // bytes per second over 3 seconds, bytes is 6000.
            if (!SizeSym::Fits(bytes))
                overflow("size", op);
            return std::make_unique<SizeSym>(BigSize::Byd(bytes));
        }
    } else if (const NumSym *right = View<NumSym>(arg, "float", spare)) {
        const double x = right->value();
        if (c == '*' || c == '/') {
            // The divisor is checked before the quotient is formed; multiplying by zero is fine.
            if (c == '/')
                checkDenominator(x);
            const double bw = c == '*' ? theVal * x : theVal / x;
            if (!SizeSym::Fits(bw))
                overflow("bandwidth", op);
            return std::make_unique<BwidthSym>(bw);
        }
    }
    return ExpressionSym::bnOper(op, arg);
}
