/*
 * Evaluates the language's operators on a byte count. bnOper() views the right operand as a size,
 * time, rate, bandwidth or number, in that order, and the first match fixes the kind of result.
 * Results that could leave their range are checked in double before the result symbol is built.
 * Operators that the matched type does not handle end in the ExpressionSym call, and the operands
 * stay unchanged.
 */
#include "wkx/SizeSym.h"

#include "wkx/BwidthSym.h"
#include "wkx/NumSym.h"
#include "wkx/RateSym.h"
#include "wkx/TimeSym.h"
#include "xstd/gadgets.h"

#include <cmath>
#include <cstdint>
#include <ostream>

// NaN and infinity are refused too, so callers can pass a raw quotient or product. The limit is
// about 4.6e18 bytes in either direction, 647 chunks below the int32 maximum of 2147483647.
bool SizeSym::Fits(const double b) {
    // BigSize::MBd counts 2047 MB (2146435072 bytes) per chunk and asserts that
    // the chunk count fits an int32; *= counts 2147483647 bytes, a looser bound
    return std::isfinite(b) && std::fabs(b) < 2146435072.0 * 2147483000.0;
}

bool SizeSym::isA(const String &type) const {
    return ExpressionSym::isA(type) || type == "Size";
}

std::ostream &SizeSym::print(std::ostream &os, const String &) const {
    return theVal.print(os);
}

std::unique_ptr<SynSym> SizeSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<SizeSym>(*this) : nullptr;
}

std::unique_ptr<SynSym> SizeSym::unOper(const String &op) const {
    if (op == "+")
        return std::make_unique<SizeSym>(*this);
    if (op == "-") {
        if (!Fits(-theVal.byted()))
            overflow("size", op);
        // Negates by subtracting from zero: 5 bytes give 0 - 5 = -5.
        BigSize neg(0);
        neg -= theVal;
        return std::make_unique<SizeSym>(neg);
    }
    return ExpressionSym::unOper(op);
}

std::unique_ptr<SynSym> SizeSym::bnOper(const String &op, const SynSym &arg) const {
    if (op.len() != 1)
        return ExpressionSym::bnOper(op, arg);

    // the first type that the right operand converts to decides
    const char c = op.cstr()[0];
    const double bytes = theVal.byted();
    // Declared outside the chain so that a converted operand held here outlives the use of right.
    std::unique_ptr<SynSym> spare;
    // A size operand with another operator, such as '*', skips the later branches and goes
    // straight to the base class.
    if (const SizeSym *right = View<SizeSym>(arg, "size", spare)) {
        const BigSize &s = right->value();
        if (c == '+' || c == '-') {
            if (!Fits(c == '+' ? bytes + s.byted() : bytes - s.byted()))
                overflow("size", op);
            return std::make_unique<SizeSym>(c == '+' ? theVal + s : theVal - s);
        }
        if (c == '/') {
            checkDenominator(s != BigSize(0));
            // Size over size is a plain ratio: 3000 / 2000 bytes gives 1.5.
            return std::make_unique<NumSym>(bytes / s.byted());
        }
    } else if (const TimeSym *right = View<TimeSym>(arg, "time", spare)) {
        if (c == '/') {
            // a zero time would make an infinite bandwidth
            checkDenominator(right->value().secd() != 0);
            // Bytes over seconds: 3000 bytes / 2 s gives a bandwidth of 1500 bytes per second.
            const double bw = bytes / right->value().secd();
            if (!Fits(bw))
                overflow("bandwidth", op);
            return std::make_unique<BwidthSym>(bw);
        }
    } else if (const RateSym *right = View<RateSym>(arg, "rate", spare)) {
        if (c == '*') {
            const double k = right->perSec();
            if (!Fits(bytes * k))
                overflow("bandwidth", op);
            BigSize s = theVal;
            s *= k;
            return std::make_unique<BwidthSym>(s.byted());
        }
    } else if (const BwidthSym *right = View<BwidthSym>(arg, "bwidth", spare)) {
        if (c == '/') {
            checkDenominator(right->value());
            // The quotient is in seconds, hence the int32 check instead of Fits(): 3000 bytes /
            // 1500 bytes per second is 2 s.
            const double dsec = bytes / right->value();
            if (!fitsInt32(dsec))
                overflow("time", op);
            return std::make_unique<TimeSym>(Time::Secd(dsec));
        }
    } else if (const NumSym *right = View<NumSym>(arg, "float", spare)) {
        const double x = right->value();
        if (c == '*' || c == '/') {
            // Division becomes multiplication by the reciprocal, so one check and one scaling
            // serve both operators: x = 4 gives k = 0.25 and turns 1000 bytes into 250. If a tiny
            // x makes k infinite, Fits() refuses the product.
            double k = x;
            if (c == '/') {
                checkDenominator(x);
                k = 1 / x;
            }
            if (!Fits(bytes * k))
                overflow("size", op);
            BigSize s = theVal;
            s *= k;
            return std::make_unique<SizeSym>(s);
        }
    }
    return ExpressionSym::bnOper(op, arg);
}
