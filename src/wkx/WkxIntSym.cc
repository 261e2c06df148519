#include "wkx/WkxIntSym.h"

#include "wkx/BoolSym.h"
#include "wkx/BwidthSym.h"
#include "wkx/DistrSym.h"
#include "wkx/NumSym.h"
#include "wkx/RateSym.h"
#include "wkx/SizeSym.h"
#include "wkx/TimeSym.h"
#include "wkx/WkxArraySym.h"
#include "xstd/cfgMessage.h"

#include <cmath>
#include <cstring>
#include <ostream>

// "time_distr" and the like, but not their arrays
static bool isDistrType(const String &type) {
    static const int SuffixLen = 6; // "_distr"
    // The length test keeps the pointer from starting before the text and turns down a bare
    // "_distr". For "time_distr", 10 characters long, the comparison starts at 4; "time_distr[]"
    // ends differently and fails.
    return type.len() > SuffixLen && !std::strcmp(type.cstr() + type.len() - SuffixLen, "_distr");
}

std::unique_ptr<WkxIntSym> WkxIntSym::checkedNew(const String &op, const double x,
                                                 const FileLoc &loc) {
    // NaN fails too
    if (!(std::fabs(x) <= TheMax)) {
        cfgMessage(loc) << "integer overflow as a result of `" << op << "' (|" << x << "| > "
                        << 2147483647 << ")";
        cfgExit();
    }
    // The check above keeps x within int, outside of which this cast would be undefined. The cast
    // drops the fraction: 7 / 2 arrives as 3.5 and becomes 3, and -3.5 becomes -3.
    return std::make_unique<WkxIntSym>(static_cast<int>(x));
}

bool WkxIntSym::isA(const String &type) const {
    return ExpressionSym::isA(type) || type == "Int";
}

std::ostream &WkxIntSym::print(std::ostream &os, const String &) const {
    return os << theVal;
}

WkxIntSym::Conversion WkxIntSym::conversionTo(const String &type) const {
    if (isA(type))
        return Conversion::copy;
    if (type == "float")
        return Conversion::toFloat;
    if (type == "bool")
        return Conversion::toBool;
    // Conversions above this test suit any value; those below lose nothing only for 0, so 0 can
    // become a time but 5 cannot.
    if (theVal != 0)
        return Conversion::none;
    if (type == "time")
        return Conversion::zeroTime;
    if (type == "size")
        return Conversion::zeroSize;
    if (type == "rate")
        return Conversion::zeroRate;
    if (type == "bwidth")
        return Conversion::zeroBwidth;
    if (isDistrType(type))
        return Conversion::zeroDistr;
    return Conversion::none;
}

std::unique_ptr<SynSym> WkxIntSym::dupe(const String &type) const {
    switch (conversionTo(type)) {
    case Conversion::none:
        return nullptr;
    case Conversion::copy:
        return std::make_unique<WkxIntSym>(*this);
    case Conversion::toFloat:
        return std::make_unique<NumSym>(theVal);
    case Conversion::toBool:
        return std::make_unique<BoolSym>(theVal != 0);
    case Conversion::zeroTime:
        return std::make_unique<TimeSym>(0, 0);
    case Conversion::zeroSize:
        return std::make_unique<SizeSym>(BigSize(0));
    case Conversion::zeroRate:
        return std::make_unique<RateSym>(0.0);
    case Conversion::zeroBwidth:
        return std::make_unique<BwidthSym>(0.0);
    case Conversion::zeroDistr:
        return std::make_unique<DistrSym>(type, nullptr);
    }
    return nullptr;
}

bool WkxIntSym::convertsTo(const String &type) const {
    return conversionTo(type) != Conversion::none;
}

std::unique_ptr<SynSym> WkxIntSym::unOper(const String &op) const {
    if (op == "+")
        return std::make_unique<WkxIntSym>(*this);
    // Negated as a double because the lowest int has no positive counterpart: -2147483648 gives
    // 2147483648, which checkedNew() rejects instead of overflowing.
    if (op == "-")
        return checkedNew(op, -static_cast<double>(theVal), loc());
    if (op == "!")
        return std::make_unique<BoolSym>(theVal == 0);
    return ExpressionSym::unOper(op);
}

std::unique_ptr<SynSym> WkxIntSym::bnOper(const String &op, const SynSym &arg) const {
    std::unique_ptr<SynSym> spare;
    if (const WkxIntSym *right = View<WkxIntSym>(arg, "int", spare)) {
        if (op == "..")
            return range(op, right->value());
        // The switch looks at one character only, so without this test "**" would be taken for
        // "*".
        if (op.len() == 1) {
            const double v = theVal;
            const double x = right->value();
            switch (op.cstr()[0]) {
            case '*':
                return checkedNew(op, v * x, loc());
            case '+':
                return checkedNew(op, v + x, loc());
            case '-':
                return checkedNew(op, v - x, loc());
            case '/':
                // Must come before the division: in double, a zero divisor gives infinity or NaN,
                // which checkedNew() would report as an overflow.
                checkDenominator(x != 0);
                return checkedNew(op, v / x, loc());
            case '^':
                // A negative exponent gives a fraction that truncates: 2 ^ -1 is 0.5, hence 0. 2 ^
                // 31 is one above the limit and ends in the overflow message.
                return checkedNew(op, std::pow(v, x), loc());
            }
        }
    }
    return ExpressionSym::bnOper(op, arg);
}

std::unique_ptr<SynSym> WkxIntSym::range(const String &op, const int x) const {
    const int64_t step = theVal <= x ? 1 : -1;
    // Counts both ends, in either direction: 5 .. 3 has step -1 and (3 - 5) * -1 + 1 = 3 items.
    // The distance between two ints may not fit an int, hence 64 bits.
    const int64_t count = (x - static_cast<int64_t>(theVal)) * step + 1;
    // each item is a symbol of its own: a typo must not exhaust memory
    if (count > TheRangeMax) {
        cfgMessage(loc()) << "range `" << theVal << ' ' << op << ' ' << x << "' would hold "
                          << count << " items; at most " << TheRangeMax << " are allowed";
        cfgExit();
    }
    auto items = std::make_unique<WkxArraySym>("int");
    // Stops one step past x, so x itself is included. With a 64-bit i that end value exists even
    // when x is the largest int.
    for (int64_t i = theVal; i != x + step; i += step)
        items->addSym(std::make_unique<WkxIntSym>(static_cast<int>(i)));
    return items;
}
