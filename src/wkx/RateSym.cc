/*
 * Implements rate arithmetic, where the type of the right operand decides the type of the result.
 * Another rate gives a rate or a plain ratio, a time gives a count, a size gives a bandwidth, and
 * a number scales the rate. The count and its interval are stored separately and are reduced to a
 * per-second figure where an operation needs one. Combinations without a meaning here go on to
 * ExpressionSym.
 */
#include "wkx/RateSym.h"

#include "wkx/BwidthSym.h"
#include "wkx/NumSym.h"
#include "wkx/SizeSym.h"
#include "wkx/TimeSym.h"

#include <ostream>

double RateSym::perSec() const {
    const double secs = theIntvl.secd();
    // A count of 30 over 60 seconds gives 0.5. The zero test keeps the division from producing
    // infinity or NaN.
    return secs == 0 ? -1 : theCount / secs;
}

bool RateSym::isA(const String &type) const {
    return ExpressionSym::isA(type) || type == "Rate";
}

std::ostream &RateSym::print(std::ostream &os, const String &) const {
    return os << perSec() << "/sec";
}

std::unique_ptr<SynSym> RateSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<RateSym>(*this) : nullptr;
}

std::unique_ptr<SynSym> RateSym::unOper(const String &op) const {
    if (op == "+")
        return std::make_unique<RateSym>(*this);
    if (op == "-")
        return std::make_unique<RateSym>(-theCount, theIntvl);
    return ExpressionSym::unOper(op);
}

std::unique_ptr<SynSym> RateSym::bnOper(const String &op, const SynSym &arg) const {
    if (op.len() != 1)
        return ExpressionSym::bnOper(op, arg);

    // the first type that the right operand converts to decides
    const char c = op.cstr()[0];
    const double secs = theIntvl.secd();
    std::unique_ptr<SynSym> spare;
    if (const RateSym *right = View<RateSym>(arg, "rate", spare)) {
        const double x = right->perSec();
        // The intervals may differ, so both sides are reduced to one second first: 60 per minute
        // plus 2 per second gives 3 per second.
        if (c == '+')
            return std::make_unique<RateSym>(perSec() + x);
        if (c == '-')
            return std::make_unique<RateSym>(perSec() - x);
        if (c == '/') {
            checkDenominator(x);
            return std::make_unique<NumSym>(perSec() / x);
        }
    } else if (const TimeSym *right = View<TimeSym>(arg, "time", spare)) {
        if (c == '*') {
            // The seconds cancel out, leaving a plain number: 10 per second times 60 seconds is
            // 600.
            const double ratio = secs == 0 ? -1 : right->value().secd() / secs;
            return std::make_unique<NumSym>(theCount * ratio);
        }
    } else if (const SizeSym *right = View<SizeSym>(arg, "size", spare)) {
        if (c == '*') {
            // a zero interval would make an infinite bandwidth
            checkDenominator(secs != 0);
            // The size is tested as a double before the BigSize is multiplied, both for the
            // product and for the quotient, since an interval below one second makes the quotient
            // the larger. With 1000 bytes, a count of 5 and 2 seconds, they are 5000 and 2500.
            const double bytes = right->value().byted();
            if (!SizeSym::Fits(bytes * theCount) || !SizeSym::Fits(bytes * theCount / secs))
                overflow("bandwidth", op);
            BigSize s = right->value();
            s *= theCount;
            return std::make_unique<BwidthSym>(s.byted() / secs);
        }
    } else if (const NumSym *right = View<NumSym>(arg, "float", spare)) {
        const double x = right->value();
        // Scaling changes the count and keeps the interval as it was written.
        if (c == '*')
            return std::make_unique<RateSym>(theCount * x, theIntvl);
        if (c == '/') {
            checkDenominator(x);
            return std::make_unique<RateSym>(theCount / x, theIntvl);
        }
    }
    // A right operand that matched a branch with an unsupported operator, such as a rate times a
    // rate, ends up here without being tried as a later type.
    return ExpressionSym::bnOper(op, arg);
}
