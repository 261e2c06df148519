/*
 * Evaluates the language's operators on a time. Sums, differences and negation are computed first
 * and then compared with an exact 64-bit microsecond count, while scaling by a number is checked
 * beforehand on the seconds as a double. Operand and operator pairs not handled here go to
 * ExpressionSym.
 */
#include "wkx/TimeSym.h"

#include "wkx/NumSym.h"
#include "xstd/gadgets.h"

#include <cstdint>
#include <ostream>

// the microseconds a time stands for, exactly
static int64_t totalUsec(const Time &t) {
    // The cast comes before the multiplication to make it 64-bit: 3000 s is already 3000000000
    // microseconds, beyond an int32.
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_usec;
}

bool TimeSym::isA(const String &type) const {
    return ExpressionSym::isA(type) || type == "Time";
}

std::ostream &TimeSym::print(std::ostream &os, const String &) const {
    return theVal.print(os);
}

std::unique_ptr<SynSym> TimeSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<TimeSym>(*this) : nullptr;
}

std::unique_ptr<SynSym> TimeSym::unOper(const String &op) const {
    if (op == "+")
        return std::make_unique<TimeSym>(*this);
    if (op == "-") {
        // Negating -2147483648 s would need 2147483648 s, one more than an int32 holds, so the
        // totals below then differ.
        Time neg(0, 0);
        neg -= theVal;
        // Time wraps its seconds; only a negated minimum can
        if (totalUsec(neg) != -totalUsec(theVal))
            overflow("time", op);
        return std::make_unique<TimeSym>(neg);
    }
    return ExpressionSym::unOper(op);
}

std::unique_ptr<SynSym> TimeSym::bnOper(const String &op, const SynSym &arg) const {
    if (op.len() != 1)
        return ExpressionSym::bnOper(op, arg);

    std::unique_ptr<SynSym> spare;
    const char c = op.cstr()[0];
    if (c == '+' || c == '-') {
        if (const TimeSym *right = View<TimeSym>(arg, "time", spare)) {
            Time r = theVal;
            // The int64 total cannot overflow for int32 seconds: 2147483647 s + 1 s gives
            // 2147483648000000, which r cannot match.
            const int64_t want = c == '+' ? totalUsec(theVal) + totalUsec(right->value())
                                          : totalUsec(theVal) - totalUsec(right->value());
            if (c == '+')
                r += right->value();
            else
                r -= right->value();
            // a sum beyond the int32 seconds wraps inside Time
            if (totalUsec(r) != want)
                overflow("time", op);
            return std::make_unique<TimeSym>(r);
        }
    } else if (c == '/') {
        // The kind of divisor decides the result: 6 s / 2 s is the number 3, while 6 s / 2 is a
        // time of 3 s.
        if (const TimeSym *right = View<TimeSym>(arg, "time", spare)) {
            checkDenominator(right->value() != Time(0, 0));
            return std::make_unique<NumSym>(theVal.secd() / right->value().secd());
        }
        if (const NumSym *right = View<NumSym>(arg, "float", spare)) {
            const double x = right->value();
            checkDenominator(x);
            // Checked before dividing, as a small divisor can push the seconds out of range: 3 s /
            // 1e-9 would be 3e9 s.
            if (!fitsInt32(theVal.secd() / x))
                overflow("time", op);
            Time r = theVal;
            r /= x;
            return std::make_unique<TimeSym>(r);
        }
    } else if (c == '*') {
        if (const NumSym *right = View<NumSym>(arg, "float", spare)) {
            // Works on fractional seconds: 1.5 s * 4 gives 6 s.
            const double dsec = theVal.secd() * right->value();
            if (!fitsInt32(dsec))
                overflow("time", op);
            return std::make_unique<TimeSym>(Time::Secd(dsec));
        }
    }
    return ExpressionSym::bnOper(op, arg);
}
